/*
 * Makes random 128-bit identifiers and writes them as hex, with all bytes zero counting as empty.
 */
#include "platform/core/Guid.h"

#include "platform/core/Random.h"

namespace platform {

Guid Guid::NewGuid() {
  Guid g;
  Random::FillSecure(g.bytes.data(), g.bytes.size());
  // Keeps the low four bits and sets the high four to 4: 0xAB becomes 0x4B, so a new Guid is never
  // empty.
  g.bytes[6] = static_cast<std::uint8_t>((g.bytes[6] & 0x0F) | 0x40);  // version 4
  g.bytes[8] = static_cast<std::uint8_t>((g.bytes[8] & 0x3F) | 0x80);  // variant
  return g;
}

bool Guid::IsEmpty() const {
  for (auto b : bytes) {
    if (b != 0) return false;
  }
  return true;
}

std::string Guid::ToString() const {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (auto b : bytes) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 0xF]);
  }
  return out;
}

}  // namespace platform
