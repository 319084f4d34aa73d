#pragma once
// Compile-time names of C++ types, read from the compiler's signature of a function template.
// Used for log texts that name a type and for deriving asset file names from class names.

#include <string_view>

namespace ZuvoEngine {

namespace detail {
template <class T>
constexpr std::string_view RawTypeSignature() {
  return __PRETTY_FUNCTION__;
}
}  // namespace detail

// The type's full name with its namespaces: "ZuvoEngine::CTranslation".
template <class T>
constexpr std::string_view TypeFullName() {
  // g++: "... RawTypeSignature() [with T = ZuvoEngine::CTranslation; std::string_view = ...]"
  // clang: "... RawTypeSignature() [T = ZuvoEngine::CTranslation]"
  constexpr std::string_view signature = detail::RawTypeSignature<T>();
  constexpr std::string_view marker = "T = ";
  constexpr auto start = signature.find(marker) + marker.size();
  constexpr auto end = signature.find_first_of(";]", start);
  return signature.substr(start, end - start);
}

// The last part of a qualified name, outside any template arguments: "a::b::C<x::Y>" -> "C<x::Y>".
constexpr std::string_view SimpleTypeName(std::string_view fullName) {
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < fullName.size(); ++i) {
    const char c = fullName[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') start = i + 2;
  }
  return fullName.substr(start);
}

// The type's name without its namespaces: "CTranslation".
template <class T>
constexpr std::string_view TypeSimpleName() {
  return SimpleTypeName(TypeFullName<T>());
}

}  // namespace ZuvoEngine
