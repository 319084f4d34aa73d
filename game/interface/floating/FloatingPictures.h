#pragma once
// The pictures of the floating canvases, drawn in code once and kept while their texture lives.

#include "platform/render/Texture.h"

namespace Cobaltfern::FloatingPictures {

// A white-cuffed hand pointing down and to the left; its fingertip lies at HandTip pixels from
// the lower-left corner of a HandSize square.
inline constexpr int HandSize = 128;
inline constexpr float HandTip = 12.0f;
const platform::Sprite& Hand();

// A rounded bar (white, for tinting) with a border of BarRadius pixels, for the health bar's
// track and fill, sliced so it stretches to any length.
inline constexpr int BarRadius = 6;
const platform::Sprite& Bar();

}  // namespace Cobaltfern::FloatingPictures
