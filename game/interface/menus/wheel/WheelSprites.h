#pragma once
// The reward wheel's pictures, drawn in code once and kept: the wheel's face with its six
// segments, the pointer that runs round its rim (one frame per 5 degrees, since the interface
// draws its pictures upright), the video icon of the claim button, the star of the highest
// multiplier and the ring of a segment's win burst.

#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"

namespace Cobaltfern::WheelSprites {

// The two colours the segments alternate between (segment 0 has the first).
inline constexpr platform::Color SegmentEven{1.0f, 0.541f, 0.122f, 1.0f};  // accent orange
inline constexpr platform::Color SegmentOdd{0.169f, 0.247f, 0.420f, 1.0f};  // deep blue
inline constexpr platform::Color Gold{1.0f, 0.784f, 0.239f, 1.0f};          // #FFC83D

// Angles of the pointer frames: frame k shows the pointer at k x PointerStep degrees.
inline constexpr int PointerFrames = 72;
inline constexpr float PointerStep = 360.0f / static_cast<float>(PointerFrames);

// The face: six segments, segment i centred i x 60 degrees clockwise from the top, a gold rim
// with studs at the segments' edges and middles, and a gold hub.
const platform::Sprite& Face();
// The hub's share of the face's diameter (the reward is written on it).
inline constexpr float HubShare = 0.36f;

// The pointer on the rim at `angle` degrees clockwise from the top, pointing at the centre.
const platform::Sprite& Pointer(float angle);
// The frame index of `angle` (any angle; wrapped).
int PointerFrame(float angle);

// A white play symbol on a rounded screen, for the claim button.
const platform::Sprite& VideoIcon();
// A gold five-pointed star.
const platform::Sprite& Star();
// A white ring with a soft inner edge.
const platform::Sprite& Ring();

}  // namespace Cobaltfern::WheelSprites
