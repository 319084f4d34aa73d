#pragma once
// Two-dimensional gradient noise (classic Perlin): smooth, repeatable, 0.5 at every integer
// lattice point, and always within 0..1.

namespace platform::Noise {

float Perlin(float x, float y);

}  // namespace platform::Noise
