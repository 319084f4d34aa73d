#pragma once
// A random range: each read of Value draws a uniform float in [minValue, maxValue] from the
// global random generator, one draw per read (even when both ends are equal), so seeded runs
// stay in step.

namespace ZuvoEngine {

struct RangedFloat {
  float minValue = 0.0f;
  float maxValue = 0.0f;

  float Value() const;
};

}  // namespace ZuvoEngine
