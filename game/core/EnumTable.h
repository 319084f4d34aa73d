#pragma once
// Name tables for the game's enumerations. Every enumeration declared with COBALTFERN_ENUM gets
// its member list as data, so log texts, analytics parameters and localisation keys can use a
// member's name, and configuration files can name members instead of giving their numbers.

#include <fmt/format.h>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Cobaltfern {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// Specialised by COBALTFERN_ENUM: kTypeName and kMembers (in declaration order).
template <class E>
struct EnumTraits;

template <class E>
concept GameEnum = std::is_enum_v<E> && requires {
  EnumTraits<E>::kTypeName;
  EnumTraits<E>::kMembers;
};

template <GameEnum E>
constexpr std::span<const EnumEntry<E>> EnumMembers() {
  return EnumTraits<E>::kMembers;
}

template <GameEnum E>
constexpr std::string_view EnumTypeName() {
  return EnumTraits<E>::kTypeName;
}

// The member's name, or an empty view when the value is no member.
template <GameEnum E>
constexpr std::string_view EnumName(E value) {
  for (const EnumEntry<E>& entry : EnumTraits<E>::kMembers) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

template <GameEnum E>
constexpr bool IsDefined(E value) {
  return !EnumName(value).empty();
}

// The text form: the member's name, or the number for a value that is no member (a level
// record keyed by an unnamed level number prints as "12").
template <GameEnum E>
std::string ToString(E value) {
  const std::string_view name = EnumName(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The member with exactly this name (case-sensitive), or nothing.
template <GameEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const EnumEntry<E>& entry : EnumTraits<E>::kMembers) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

}  // namespace Cobaltfern

// fmt::format("{}", ETeam::Player) prints "Player"; values that are no member print their number.
template <class E>
  requires Cobaltfern::GameEnum<E>
struct fmt::formatter<E, char> : fmt::formatter<std::string_view, char> {
  template <class FormatContext>
  auto format(E value, FormatContext& ctx) const {
    const std::string_view name = Cobaltfern::EnumName(value);
    if (!name.empty()) return fmt::formatter<std::string_view, char>::format(name, ctx);
    const std::string number = std::to_string(static_cast<std::underlying_type_t<E>>(value));
    return fmt::formatter<std::string_view, char>::format(number, ctx);
  }
};

#define COBALTFERN_ENUM_MEMBER_(name, value) name = value,
#define COBALTFERN_ENUM_ENTRY_(name, value) EnumEntry<Enum>{Enum::name, #name},

// Declares `enum class Type : int32_t` from LIST (a macro taking X(name, value) per member), its
// name table, and its JSON conversion (defined in Enums.cpp): written as the number, read from
// either the number or the member's name.
#define COBALTFERN_ENUM(Type, LIST)                                          \
  enum class Type : std::int32_t { LIST(COBALTFERN_ENUM_MEMBER_) };           \
  template <>                                                               \
  struct EnumTraits<Type> {                                                 \
    using Enum = Type;                                                      \
    static constexpr std::string_view kTypeName = #Type;                    \
    static constexpr EnumEntry<Type> kMembers[] = {LIST(COBALTFERN_ENUM_ENTRY_)}; \
  };                                                                        \
  void to_json(nlohmann::json& j, Type value);                           \
  void from_json(const nlohmann::json& j, Type& value);
