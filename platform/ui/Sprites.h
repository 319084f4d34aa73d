#pragma once
// Sprites the UI draws in code: white shapes meant to be tinted by an image's colour.

#include "platform/render/Texture.h"

namespace platform::ui::Sprites {

// A white rounded rectangle with `radius`-pixel corners, sliced so it stretches to any size
// (draw it with ImageType::Sliced). Made once per radius.
const Sprite& RoundedRect(int radius = 16);
// A white disc with a soft edge, `diameter` pixels across. Made once per diameter.
const Sprite& Circle(int diameter = 128);

}  // namespace platform::ui::Sprites
