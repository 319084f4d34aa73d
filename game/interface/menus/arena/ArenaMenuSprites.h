#pragma once
// Pictures of the arena menu drawn in code once and kept: the video icon of a purchase by
// rewarded video, and the sword of the fight button.

#include "platform/render/Texture.h"

namespace Cobaltfern::ArenaMenuSprites {

// A red screen with a white play triangle, 48 canvas units across at its native size.
const platform::Sprite& Video();
// Two crossed swords in white, 64 canvas units across at its native size.
const platform::Sprite& Swords();

}  // namespace Cobaltfern::ArenaMenuSprites
