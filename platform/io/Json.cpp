/*
 * Measures the size and bracket depth of JSON text in one pass, without recursion or building
 * values, so hostile nesting cannot exhaust the stack here. CheckLimits returns an empty string
 * when the text is within both limits, else the reason.
 */
#include "platform/io/Json.h"

#include <fmt/format.h>

namespace platform::Json {

std::size_t NestingDepth(std::string_view text, std::size_t stopAbove) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    // Brackets inside strings do not count: {"a":["]"]} has depth 2.
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > deepest) {
          deepest = depth;
          // Stops at the first level past the limit, so the result may be less than the true
          // depth.
          if (deepest > stopAbove) return deepest;
        }
        break;
      case ']':
      case '}':
        // A stray closing bracket must not wrap the unsigned depth below zero.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return deepest;
}

std::string CheckLimits(std::string_view text, const Limits& limits) {
  if (text.size() > limits.maxBytes) return fmt::format("larger than {} bytes", limits.maxBytes);
  if (NestingDepth(text, limits.maxDepth) > limits.maxDepth) {
    return fmt::format("nested deeper than {} levels", limits.maxDepth);
  }
  return {};
}

}  // namespace platform::Json
