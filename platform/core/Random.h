#pragma once
// Random numbers. `Rng` is a small xorshift128 generator; `Random` is the one global
// generator the game shares (reseeded with InitState, later draws continue from that seed).

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

namespace platform {

class Rng {
 public:
  explicit Rng(std::uint32_t seed = 0x2545F491u) { Seed(seed); }
  void Seed(std::uint32_t seed);

  std::uint32_t NextU32();
  // [0, 1], both ends included.
  float Value();
  // [min, max], both ends included.
  float Range(float min, float max);
  // [min, max); min when max <= min.
  int Range(int min, int max);
  // A point inside the unit circle.
  glm::vec2 InsideUnitCircle();
  // [0, 1), as a double.
  double NextDouble();

  std::array<std::uint32_t, 4> State() const { return s_; }
  void SetState(const std::array<std::uint32_t, 4>& s) { s_ = s; }

 private:
  std::array<std::uint32_t, 4> s_{};
};

namespace Random {
Rng& Global();
inline void InitState(int seed) { Global().Seed(static_cast<std::uint32_t>(seed)); }
inline float Value() { return Global().Value(); }
inline float Range(float min, float max) { return Global().Range(min, max); }
inline int Range(int min, int max) { return Global().Range(min, max); }
inline glm::vec2 InsideUnitCircle() { return Global().InsideUnitCircle(); }
// Bytes from the operating system's generator (not the global generator).
void FillSecure(std::uint8_t* data, std::size_t size);
}  // namespace Random

}  // namespace platform
