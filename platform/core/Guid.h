#pragma once
// 128-bit identifiers with the 32-hex-digit text form.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct Guid {
  std::array<std::uint8_t, 16> bytes{};

  static Guid NewGuid();
  bool IsEmpty() const;
  // 32 lower-case hex digits, no separators.
  std::string ToString() const;

  friend bool operator==(const Guid&, const Guid&) = default;
  friend auto operator<=>(const Guid&, const Guid&) = default;
};

}  // namespace platform

template <>
struct std::hash<platform::Guid> {
  std::size_t operator()(const platform::Guid& g) const noexcept {
    std::size_t h = 1469598103934665603ull;
    for (auto b : g.bytes) h = (h ^ b) * 1099511628211ull;
    return h;
  }
};
