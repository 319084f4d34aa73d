#pragma once
// Parsing JSON that comes from outside the program (files in the data folder, service answers,
// content, the decrypted save record) within limits: a document nested deeper than `maxDepth`
// or longer than `maxBytes` is refused before it is parsed, so no file can exhaust the stack or
// the memory of the code that walks the parsed value.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::Json {

struct Limits {
  std::size_t maxDepth = 64;
  std::size_t maxBytes = 8u * 1024u * 1024u;
};

// The deepest nesting of arrays and objects in `text`, not counting brackets inside strings;
// stops counting once `stopAbove` is passed.
std::size_t NestingDepth(std::string_view text, std::size_t stopAbove);

// Empty when `text` is within the limits, else the reason it is not ("nested deeper than 64
// levels", "larger than 8388608 bytes").
std::string CheckLimits(std::string_view text, const Limits& limits = {});

// Parses `text` when it is within the limits and is valid JSON; otherwise nullopt with the
// reason in `error`. Never throws.
template <class JsonT = nlohmann::json>
std::optional<JsonT> Parse(std::string_view text, std::string& error, const Limits& limits = {}) {
  error = CheckLimits(text, limits);
  if (!error.empty()) return std::nullopt;
  JsonT doc = JsonT::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  return doc;
}

}  // namespace platform::Json
