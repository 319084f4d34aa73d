#include "platform/io/Base64.h"

#include <openssl/evp.h>

#include <climits>
#include <stdexcept>

namespace platform::Base64 {
namespace {

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

std::string Encode(std::span<const std::uint8_t> data) {
  if (data.empty()) return {};
  // EVP_EncodeBlock takes an int length and writes 4 characters per 3 bytes plus a NUL.
  if (data.size() > static_cast<std::size_t>(INT_MAX / 4 * 3 - 3)) {
    throw std::length_error("Base64: input too large");
  }
  const std::size_t outLength = (data.size() + 2) / 3 * 4;
  std::string out(outLength + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                      static_cast<int>(data.size()));
  out.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
  return out;
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
  if (text.empty()) return std::vector<std::uint8_t>{};
  if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;

  // Check the text strictly here: EVP_DecodeBlock trims whitespace and does not report how
  // much of its output is padding.
  std::size_t padding = 0;
  if (text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') {
    if (padding == 0) return std::nullopt;  // "...=X"
    ++padding;
  }
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!IsAlphabet(text[i])) return std::nullopt;
  }

  std::vector<std::uint8_t> out(text.size() / 4 * 3);
  const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0 || static_cast<std::size_t>(written) != out.size()) return std::nullopt;
  out.resize(out.size() - padding);
  return out;
}

}  // namespace platform::Base64
