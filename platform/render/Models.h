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

// What sets one tank model apart from another. Only the meshes change: the parts' pivots (the
// turret on the hull at y 0.5, the barrel at the turret's front) stay where they are, so the
// points hung on them (muzzles, aim) do not move between looks.
struct TankLook {
  float length = 1.6f;         // of the tracks; the hull is a little shorter
  float width = 1.2f;          // over the tracks
  float hullHeight = 0.3f;     // the hull's body, up to its top at y 0.5
  float turretRadius = 0.38f;
  float turretHeight = 0.28f;
  int turretSides = 16;        // 16 reads round, 6 or 8 faceted, 4 a box
  int barrels = 1;             // side by side
  float barrelLength = 0.8f;
  float barrelRadius = 0.07f;
  bool muzzleBrake = true;
  int wheels = 0;              // road wheels on each side's track (0: plain tracks; at most 12)
  bool skirts = false;         // armour plates over the upper tracks
  int rocketPods = 0;          // launcher boxes on the turret's sides (0, 1 or 2)
  bool antenna = false;
};

// What sets one helicopter model apart from another; as for tanks, the pivots stay.
struct HelicopterLook {
  float length = 1.26f;        // of the body
  float width = 0.9f;
  float height = 0.81f;
  int blades = 4;              // of the main rotor
  float rotorDiameter = 2.2f;
  bool coaxial = false;        // a second rotor stacked over the first
  float tailLength = 1.1f;
  int pods = 0;                // weapon pods on stub wings (0, 2 or 4)
  bool wheels = false;         // wheels in place of skids
};

namespace Models {

// Parts "Hull" (tracks and body), "Turret" (on the hull, turns) and "Barrel" (on the turret,
// pointing +z, pitches). The default look is about 1.2 wide, 1.6 long, 1.0 high.
Model Tank(const TankLook& look = {});
// Parts "Body", "Tail" (boom and fin on the body's back) and "Rotor" (on top, turns about y).
Model Helicopter(const HelicopterLook& look = {});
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
