/*
 * Registers the builders of the board tiles, the surrounding land and the flying decorations under
 * path names. A builder runs later, once for each copy that Resources::Instantiate makes, and
 * hangs its renderers under the root through AddMesh or AddStone. SharedMesh and Tinted look
 * meshes and materials up by name, so the copies share them. The components put on the roots are
 * what CArenaGenerator and CArenaEnvironment look for on the finished objects.
 */
#include "game/arena/scenery/ArenaTemplates.h"

#include <map>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "game/arena/scenery/CArenaEnvironment.h"
#include "game/arena/scenery/CArenaGenerator.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Models.h"
#include "platform/scene/MeshRenderer.h"

namespace Cobaltfern {
namespace {

constexpr float kTile = CArenaGenerator::TileSize;

struct SArenaLook {
  // Part of the template paths, as in Arenas/Desert/Outskirt, and the prefix of the look's
  // material names, as in Desert.Stone.
  const char* name;
  platform::Color tint;     // walls and corners
  platform::Color ground;   // ground tint
  platform::Color outskirt; // the land around the board
};

constexpr SArenaLook kLooks[] = {
    {"Normandy", {1.0f, 1.0f, 1.0f, 1.0f}, {0.78f, 1.0f, 0.72f, 1.0f}, {0.42f, 0.58f, 0.36f, 1.0f}},
    {"Desert", {1.0f, 0.92f, 0.78f, 1.0f}, {1.45f, 1.2f, 0.85f, 1.0f}, {0.86f, 0.74f, 0.52f, 1.0f}},
};

// The name alone decides the match: make runs only when no mesh of that name exists, so two shapes
// must not share a name.
platform::MeshId SharedMesh(const std::string& name, platform::MeshData (*make)()) {
  if (const platform::MeshId id = platform::Meshes::Find(name)) return id;
  return platform::Meshes::Create(make(), name);
}

// One material per name, shared by every copy of the templates, so a board's tiles batch together.
std::shared_ptr<platform::Material> Tinted(const std::string& name, platform::Color tint) {
  static std::map<std::string, std::weak_ptr<platform::Material>> made;
  // A material still alive under the name is returned whatever tint is passed, so a name must go
  // with one tint. The map holds weak pointers, and an entry whose material has died leads to a
  // new one below.
  if (std::shared_ptr<platform::Material> existing = made[name].lock()) return existing;
  auto material = std::make_shared<platform::Material>("Standard", name);
  material->SetColor("_TintColor", tint);
  made[name] = material;
  return material;
}

platform::MeshRenderer* AddMesh(platform::GameObject& parent, const char* name, platform::MeshId mesh,
                                std::shared_ptr<platform::Material> material, glm::vec3 position = {},
                                float yaw = 0.0f) {
  platform::GameObject* object = platform::GameObject::Create(name, &parent.transform());
  object->transform().SetLocalPosition(position);
  object->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
  return object->AddComponent<platform::MeshRenderer>(mesh, std::move(material));
}

// A drawn piece that does not cast, with a shadow-only twin that casts its shadow: the tile's
// batch component puts the twin in its shadow list.
void AddStone(platform::GameObject& parent, const char* name, platform::MeshId mesh,
              std::shared_ptr<platform::Material> material, glm::vec3 position, float yaw = 0.0f) {
  // The material is copied into this call and moved only in the next; moving it here would leave
  // the twin without one.
  AddMesh(parent, name, mesh, material, position, yaw)->castShadows = false;
  platform::MeshRenderer* shadow = AddMesh(parent, name, mesh, std::move(material), position, yaw);
  shadow->shadowsOnly = true;
}

platform::MeshData GroundMesh() { return platform::Models::GroundTile(kTile); }
platform::MeshData WallMesh() { return platform::Models::WallTile(kTile); }
platform::MeshData CornerMesh() { return platform::Models::CornerTile(kTile); }
platform::MeshData OutskirtMesh() {
  // A wide ring of land around the board with a hole for the 12 x 18 board itself.
  platform::MeshBuilder b;
  // Four planes make a 60 x 60 square around the hole. The two beyond the board's ends are 30 - 9
  // = 21 deep and centred at 9 + 10.5 = 19.5, so they run from 9 to 30 in z; the two at its sides
  // are 30 - 6 = 24 wide, centred at 18, and run from 6 to 30 in x. The drop of 0.02 keeps the
  // land just below y = 0, where the tiles are placed.
  const float outer = 60.0f;
  b.Plane({outer, outer / 2 - 9.0f}, platform::Colors::White, glm::translate(glm::mat4(1.0f), {0, -0.02f, 9.0f + (outer / 2 - 9.0f) / 2}))
      .Plane({outer, outer / 2 - 9.0f}, platform::Colors::White, glm::translate(glm::mat4(1.0f), {0, -0.02f, -9.0f - (outer / 2 - 9.0f) / 2}))
      .Plane({outer / 2 - 6.0f, 18.0f}, platform::Colors::White, glm::translate(glm::mat4(1.0f), {6.0f + (outer / 2 - 6.0f) / 2, -0.02f, 0}))
      .Plane({outer / 2 - 6.0f, 18.0f}, platform::Colors::White, glm::translate(glm::mat4(1.0f), {-6.0f - (outer / 2 - 6.0f) / 2, -0.02f, 0}));
  return b.Build();
}

void RegisterTile(const SArenaLook& look, EArenaPart type, int index) {
  const std::string path = std::string("Arenas/") + look.name + "/" + std::string(EnumName(type));
  platform::Resources::RegisterTemplate(path, [look, type, index, path](platform::GameObject& root) {
    auto* part = root.AddComponent<CArenaPart>();
    part->type = type;
    // The thousands carry the kind and the rest the variant, so tiles of different kinds never
    // share an id while index stays below 1000. CArenaGenerator::GetArenaPart compares these ids
    // to avoid repeating a tile nearby.
    part->id = index + static_cast<int>(type) * 1000;
    root.AddComponent<CBatchComponent>();
    auto ground = Tinted(std::string(look.name) + ".Ground", look.ground);
    auto stone = Tinted(std::string(look.name) + ".Stone", look.tint);
    // The ground only receives shadows: flat on the board, it would cast onto nothing.
    AddMesh(root, "Ground", SharedMesh("Arena.GroundTile", &GroundMesh), ground)->castShadows = false;
    // At angle 0 a wall tile is the board's left edge and a corner its top-left corner: the wall
    // runs along z on the tile's -x side, the pillar stands at (-x, +z).
    const float edge = -0.35f * kTile;
    if (type == EArenaPart::Wall) AddStone(root, "Wall", SharedMesh("Arena.WallTile", &WallMesh), stone, {edge, 0, 0}, 90.0f);
    if (type == EArenaPart::Corner) {
      // With edge negative, -edge is the +z offset. WallA runs along z on the -x side and WallB
      // along x on the +z side, so the two meet at the pillar.
      AddStone(root, "Pillar", SharedMesh("Arena.CornerTile", &CornerMesh), stone, {edge, 0, -edge});
      AddStone(root, "WallA", SharedMesh("Arena.WallTile", &WallMesh), stone, {edge, 0, 0}, 90.0f);
      AddStone(root, "WallB", SharedMesh("Arena.WallTile", &WallMesh), stone, {0, 0, -edge}, 0.0f);
    }
  });
}

void RegisterOutskirt(const SArenaLook& look) {
  const std::string path = std::string("Arenas/") + look.name + "/Outskirt";
  platform::Resources::RegisterTemplate(path, [look](platform::GameObject& root) {
    auto* outskirt = root.AddComponent<CArenaOutskirt>();
    platform::GameObject* land = platform::GameObject::Create("Land", &root.transform());
    outskirt->batchComponents.reserve(100);
    // Listed by hand because CArenaOutskirt::Init and the batching go through batchComponents and
    // do not search the children; a piece left out would not be batched.
    outskirt->batchComponents.push_back(land->AddComponent<CBatchComponent>());
    AddMesh(*land, "Mesh", SharedMesh("Arena.Outskirt", &OutskirtMesh), Tinted(std::string(look.name) + ".Outskirt", look.outskirt))
        ->castShadows = false;
  });
}

void RegisterDecoration(const char* path, const char* meshName, platform::MeshData (*make)()) {
  // Only the pointer meshName is captured, so its text must outlive the registration; the callers
  // pass literals. It names both the mesh and the material.
  platform::Resources::RegisterTemplate(path, [meshName, make](platform::GameObject& root) {
    root.AddComponent<CDynamicObject>();
    auto* renderer = AddMesh(root, "Model", SharedMesh(meshName, make), Tinted(meshName, {0.85f, 0.87f, 0.9f, 1.0f}));
    renderer->castShadows = true;
  });
}

}  // namespace

void RegisterArenaTemplates() {
  for (const SArenaLook& look : kLooks) {
    RegisterTile(look, EArenaPart::Wall, 0);
    RegisterTile(look, EArenaPart::Corner, 0);
    RegisterTile(look, EArenaPart::Ground, 0);
    RegisterOutskirt(look);
  }
  RegisterDecoration("DynamicObjects/B29", "Decoration.B29", &platform::Models::BomberPlane);
  RegisterDecoration("DynamicObjects/Concept", "Decoration.Concept", &platform::Models::FighterPlane);
}

}  // namespace Cobaltfern
