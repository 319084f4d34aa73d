/*
 * Joins the exception's demangled dynamic type and its message, falling back to the raw type name
 * when demangling fails.
 */
#include "engine/services/ExceptionText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace ZuvoEngine {

std::string ExceptionText(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  // The demangled buffer comes from malloc, so free releases it.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  const std::string type = (status == 0 && readable) ? readable.get() : mangled;
  return type + ": " + e.what();
}

}  // namespace ZuvoEngine
