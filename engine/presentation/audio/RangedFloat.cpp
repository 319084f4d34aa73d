/*
 * Draws through the global generator, which the header need not include.
 */
#include "engine/presentation/audio/RangedFloat.h"

#include "platform/core/Random.h"

namespace ZuvoEngine {

float RangedFloat::Value() const { return platform::Random::Range(minValue, maxValue); }

}  // namespace ZuvoEngine
