#pragma once
// The pictures of the unit records, drawn in code: a tank seen from the side in olive, a
// helicopter in steel, a boss in rust red, each growing in size and detail with its rank (more
// barrels, a bigger turret, rotors with more blades). A record's picture is made once, on first
// use, and kept under the record's picture path.

#include "game/core/Enums.h"
#include "platform/render/Texture.h"

namespace Cobaltfern {

class CConfigUnit;

namespace UnitPictures {

// Pixels across and down of every picture.
inline constexpr int Size = 128;

// The picture of a record; the plain picture of its type for a record without a picture path.
const platform::Sprite& Of(const CConfigUnit& record);
// The picture of a type and rank (rank clamped to 1..10).
const platform::Sprite& Of(EUnitType type, int rank);

}  // namespace UnitPictures
}  // namespace Cobaltfern
