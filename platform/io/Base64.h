#pragma once
// Base64 (RFC 4648, standard alphabet, '=' padding) for binary data stored as text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::Base64 {

// The Base64 text of `data`. Throws std::length_error for inputs too large to encode.
std::string Encode(std::span<const std::uint8_t> data);

// The bytes of a padded Base64 text, or nothing when the text is not strict Base64: length a
// multiple of 4, only alphabet characters, and at most two '=' at the very end. Whitespace is
// not accepted.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace platform::Base64
