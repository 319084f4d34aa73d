#pragma once
// The game's simple models, built from primitives in code. Forward is +z, up is +y, and each
// model stands on y = 0 (flying ones are centred on their own pivot). Colours are light neutral
// shades per part so a material tint gives the team or state colour.

#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

// One movable part of a model: its mesh is built around its own pivot, which sits at
// `localPosition` in the parent part (empty `parent` = the model's root).
struct ModelPart {
  std::string name;
  std::string parent;
  glm::vec3 localPosition{0.0f};
  MeshData mesh;
};
using Model = std::vector<ModelPart>;

// The part named `name`, null when there is none.
const ModelPart* FindPart(const Model& model, const std::string& name);

namespace Models {

// Parts "Hull" (tracks and body), "Turret" (on the hull, turns) and "Barrel" (on the turret,
// pointing +z, pitches). About 1.2 wide, 1.6 long, 1.0 high.
Model Tank();
// Parts "Body", "Tail" (boom and fin on the body's back) and "Rotor" (on top, turns about y).
Model Helicopter();
// A small capsule along z, 0.3 long.
MeshData Projectile();
// Arena tiles of `size` x `size` on the ground: a flat ground tile, a wall segment along x on the
// tile and a corner pillar.
MeshData GroundTile(float size = 1.0f);
MeshData WallTile(float size = 1.0f);
MeshData CornerTile(float size = 1.0f);
// Decorations flying over the arena.
MeshData BomberPlane();
MeshData FighterPlane();
// A board cell: a flat quad filled with `fill` and framed by a border `border` wide (a fraction of
// `size`), raised a little above the ground to avoid fighting with it.
MeshData GridCell(float size = 1.0f, float border = 0.06f, Color fill = {1, 1, 1, 0.35f},
                  Color borderColor = Colors::White);

}  // namespace Models
}  // namespace platform
