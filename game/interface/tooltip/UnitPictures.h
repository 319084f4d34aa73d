#pragma once
// The pictures of the unit records, drawn in code from the look of the record's model (its
// `graphics` asset): a tank or a helicopter seen from the side in the model's tint, at one scale
// for every rank, so a picture grows and gains detail as the model does (more barrels, a bigger
// turret, rotors with more blades). A boss wears the enemies' rust red. A record's picture is made
// once, on first use, and kept under the record's picture path.

#include "game/core/Enums.h"
#include "platform/render/Texture.h"

namespace Cobaltfern {

class CConfigUnit;

namespace UnitPictures {

// Pixels across and down of every picture.
inline constexpr int Size = 128;

// The picture of a record; the plain picture of its type for a record without a picture path.
const platform::Sprite& Of(const CConfigUnit& record);
// The picture of a type and rank (rank clamped to 1..10), from the unit table's record of them.
const platform::Sprite& Of(EUnitType type, int rank);

}  // namespace UnitPictures
}  // namespace Cobaltfern
