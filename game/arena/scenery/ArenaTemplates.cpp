#include "game/arena/scenery/ArenaTemplates.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "game/arena/scenery/CArenaEnvironment.h"
#include "game/arena/scenery/CArenaGenerator.h"
#include "game/core/CQualityBasedDisabler.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Models.h"
#include "platform/scene/Light.h"
#include "platform/scene/MeshRenderer.h"

namespace Cobaltfern {
namespace {

constexpr float kTile = CArenaGenerator::TileSize;
constexpr int kGroundKinds = 4;

// The colours of one arena. The scenery's meshes carry them as vertex colours, so every tile,
// wall and the outskirt of an arena share one material.
struct SArenaLook {
  const char* name;
  platform::Color groundLight;
  platform::Color groundDark;
  platform::Color path;
  platform::Color stone;
  platform::Color wallSide;
  platform::Color wallTop;
  platform::Color land;      // the outskirt around the board
  platform::Color landEdge;  // the strip along the walls' outer side
  platform::Color foliage;   // trees, or cacti in the desert
  platform::Color trunk;
  bool cacti;
  // The sun: colour, and the sky's light on every surface.
  platform::Color sun;
  platform::Color ambient;
};

constexpr SArenaLook kLooks[] = {
    {"Normandy",
     {0.50f, 0.68f, 0.34f, 1},
     {0.36f, 0.54f, 0.26f, 1},
     {0.64f, 0.54f, 0.38f, 1},
     {0.58f, 0.58f, 0.56f, 1},
     {0.38f, 0.37f, 0.35f, 1},
     {0.62f, 0.60f, 0.55f, 1},
     {0.33f, 0.47f, 0.25f, 1},
     {0.27f, 0.37f, 0.21f, 1},
     {0.20f, 0.40f, 0.19f, 1},
     {0.40f, 0.29f, 0.19f, 1},
     false,
     {1.0f, 0.97f, 0.9f, 1},
     {0.45f, 0.47f, 0.52f, 1}},
    {"Desert",
     {0.76f, 0.64f, 0.43f, 1},
     {0.64f, 0.52f, 0.34f, 1},
     {0.54f, 0.41f, 0.28f, 1},
     {0.58f, 0.50f, 0.42f, 1},
     {0.50f, 0.40f, 0.28f, 1},
     {0.72f, 0.62f, 0.46f, 1},
     {0.70f, 0.58f, 0.39f, 1},
     {0.58f, 0.47f, 0.31f, 1},
     {0.33f, 0.50f, 0.29f, 1},
     {0.55f, 0.47f, 0.38f, 1},
     true,
     {1.0f, 0.92f, 0.80f, 1},
     {0.50f, 0.47f, 0.44f, 1}},
};

glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }
glm::mat4 AtYaw(glm::vec3 p, float degrees) {
  return glm::rotate(At(p), glm::radians(degrees), glm::vec3(0, 1, 0));
}

// A fixed sequence for the placement of details, so the scenery is the same in every run and
// draws nothing from the game's shared random generator.
struct SDetailRandom {
  std::uint32_t state;
  float Next(float min, float max) {
    state = state * 1664525u + 1013904223u;
    return min + (max - min) * static_cast<float>(state >> 8) / 16777216.0f;
  }
};

platform::Color Shade(platform::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Flat flecks lying on a tile's ground, a little lighter or darker than it.
void Flecks(platform::MeshBuilder& b, platform::Color color, std::uint32_t seed, int count, float size) {
  SDetailRandom random{seed};
  for (int i = 0; i < count; ++i) {
    const float x = random.Next(-0.75f, 0.75f);
    const float z = random.Next(-0.75f, 0.75f);
    const float yaw = random.Next(0.0f, 90.0f);
    const float s = size * random.Next(0.7f, 1.3f);
    b.Plane({s, s * 0.7f}, color, AtYaw({x, 0.003f, z}, yaw));
  }
}

// The four kinds of ground: light, dark, a path across the tile, and stones.
platform::MeshData GroundMesh(const SArenaLook& look, int kind) {
  platform::MeshBuilder b;
  switch (kind) {
    case 0:
      b.Plane({kTile, kTile}, look.groundLight);
      Flecks(b, Shade(look.groundLight, 1.12f), 11u, 4, 0.35f);
      break;
    case 1:
      b.Plane({kTile, kTile}, look.groundDark);
      Flecks(b, Shade(look.groundDark, 0.88f), 23u, 3, 0.4f);
      break;
    case 2: {
      // Side by side, not laid over each other: every pixel of the tile is drawn once.
      const float path = 0.62f;
      const float edge = 0.09f;
      const float side = (kTile - path) * 0.5f - edge;
      const float sideAt = (path * 0.5f + edge + side * 0.5f);
      const float edgeAt = (path + edge) * 0.5f;
      b.Plane({side, kTile}, look.groundLight, At({-sideAt, 0, 0}))
          .Plane({side, kTile}, look.groundLight, At({sideAt, 0, 0}))
          .Plane({edge, kTile}, Shade(look.path, 0.88f), At({-edgeAt, 0, 0}))
          .Plane({edge, kTile}, Shade(look.path, 0.88f), At({edgeAt, 0, 0}))
          .Plane({path, kTile}, look.path);
      break;
    }
    default: {
      b.Plane({kTile, kTile}, Shade(look.groundLight, 0.93f));
      SDetailRandom random{37u};
      for (int i = 0; i < 4; ++i) {
        const float x = random.Next(-0.7f, 0.7f);
        const float z = random.Next(-0.7f, 0.7f);
        const glm::vec3 size{random.Next(0.14f, 0.26f), random.Next(0.05f, 0.1f), random.Next(0.12f, 0.22f)};
        b.Box(size, Shade(look.stone, random.Next(0.9f, 1.1f)), AtYaw({x, size.y * 0.5f, z}, random.Next(0.0f, 90.0f)));
      }
      break;
    }
  }
  return b.Build();
}

// At angle 0 a wall tile is the board's left edge: the wall runs along z on the tile's -x side.
// Its sides are darker than its top, so the ring reads from the camera above.
void Wall(platform::MeshBuilder& b, const SArenaLook& look, const glm::mat4& place) {
  const float h = 0.8f;
  b.Box({0.66f, 0.16f, kTile}, Shade(look.wallSide, 0.8f), place * At({0, 0.08f, 0}))
      .Box({0.56f, h, kTile}, look.wallSide, place * At({0, h * 0.5f, 0}))
      .Box({0.66f, 0.1f, kTile}, look.wallTop, place * At({0, h + 0.05f, 0}));
}

platform::MeshData WallMesh(const SArenaLook& look) {
  platform::MeshBuilder b;
  b.Plane({kTile, kTile}, look.groundDark);
  Wall(b, look, At({-0.7f, 0, 0}));
  return b.Build();
}

// At angle 0 a corner tile is the board's top-left corner: the pillar stands at (-x, +z).
platform::MeshData CornerMesh(const SArenaLook& look) {
  platform::MeshBuilder b;
  b.Plane({kTile, kTile}, look.groundDark);
  Wall(b, look, At({-0.7f, 0, 0}));
  Wall(b, look, AtYaw({0, 0, 0.7f}, 90.0f));
  const float h = 1.2f;
  b.Box({0.84f, h, 0.84f}, look.wallSide, At({-0.7f, h * 0.5f, 0.7f}))
      .Box({0.96f, 0.14f, 0.96f}, look.wallTop, At({-0.7f, h + 0.07f, 0.7f}));
  return b.Build();
}

// A wide ring of land around the 12 x 18 board, with a darker strip along the walls.
platform::MeshData LandMesh(const SArenaLook& look) {
  platform::MeshBuilder b;
  const float outer = 60.0f;
  const float side = outer / 2 - 9.0f;
  const float wide = outer / 2 - 6.0f;
  const float y = -0.02f;
  const float strip = 1.2f;
  // The strip first, the land beyond it: nothing is drawn twice.
  b.Plane({12.0f + 2 * strip, strip}, look.landEdge, At({0, y, 9.0f + strip / 2}))
      .Plane({12.0f + 2 * strip, strip}, look.landEdge, At({0, y, -9.0f - strip / 2}))
      .Plane({strip, 18.0f}, look.landEdge, At({6.0f + strip / 2, y, 0}))
      .Plane({strip, 18.0f}, look.landEdge, At({-6.0f - strip / 2, y, 0}));
  const float far = side - strip;
  const float across = wide - strip;
  b.Plane({outer, far}, look.land, At({0, y, 9.0f + strip + far / 2}))
      .Plane({outer, far}, look.land, At({0, y, -9.0f - strip - far / 2}))
      .Plane({across, 18.0f + 2 * strip}, look.land, At({6.0f + strip + across / 2, y, 0}))
      .Plane({across, 18.0f + 2 * strip}, look.land, At({-6.0f - strip - across / 2, y, 0}));
  return b.Build();
}

// Trees (or cacti) and rocks scattered over the land beside and behind the board, in one mesh.
platform::MeshData DetailsMesh(const SArenaLook& look) {
  platform::MeshBuilder b;
  SDetailRandom random{look.cacti ? 97u : 71u};
  for (int i = 0; i < 36; ++i) {
    // Beside the board (|x| from 8 to 16) over its length, and a band behind it.
    float x = 0.0f;
    float z = 0.0f;
    if (i < 28) {
      x = random.Next(8.0f, 16.0f) * (i % 2 == 0 ? 1.0f : -1.0f);
      z = random.Next(-12.0f, 16.0f);
    } else {
      x = random.Next(-8.0f, 8.0f);
      z = random.Next(11.5f, 16.0f);
    }
    const float s = random.Next(0.8f, 1.3f);
    if (i % 5 == 4) {
      const glm::vec3 size{random.Next(0.6f, 1.1f) * s, random.Next(0.3f, 0.6f) * s, random.Next(0.5f, 0.9f) * s};
      b.Box(size, look.stone, AtYaw({x, size.y * 0.5f - 0.05f, z}, random.Next(0.0f, 90.0f)));
    } else if (look.cacti) {
      const float h = 1.4f * s;
      b.Cylinder(0.18f * s, h, 8, look.foliage, At({x, h * 0.5f, z}))
          .Cylinder(0.12f * s, 0.55f * s, 6, Shade(look.foliage, 0.9f), At({x + 0.3f * s, h * 0.55f, z}))
          .Cylinder(0.12f * s, 0.45f * s, 6, Shade(look.foliage, 0.9f), At({x - 0.28f * s, h * 0.7f, z}));
    } else {
      b.Cylinder(0.12f * s, 0.7f * s, 6, look.trunk, At({x, 0.35f * s, z}))
          .Cone(0.75f * s, 1.6f * s, 8, look.foliage, At({x, 0.7f * s + 0.8f * s, z}))
          .Cone(0.55f * s, 1.1f * s, 8, Shade(look.foliage, 1.15f), At({x, 1.5f * s + 0.55f * s, z}));
    }
  }
  return b.Build();
}

std::string MeshName(const SArenaLook& look, const char* what) { return std::string("Arena.") + look.name + "." + what; }

platform::MeshId SharedMesh(const std::string& name, const std::function<platform::MeshData()>& make) {
  if (const platform::MeshId id = platform::Meshes::Find(name)) return id;
  return platform::Meshes::Create(make(), name);
}

// One material for all of an arena's scenery (its meshes carry the colours).
std::shared_ptr<platform::Material> SceneryMaterial(const SArenaLook& look) {
  static std::array<std::shared_ptr<platform::Material>, std::size(kLooks)> materials;
  const std::size_t index = static_cast<std::size_t>(&look - kLooks);
  if (!materials[index]) materials[index] = std::make_shared<platform::Material>("Standard", MeshName(look, "Scenery"));
  return materials[index];
}

platform::MeshRenderer* AddMesh(platform::GameObject& parent, const char* name, platform::MeshId mesh,
                                std::shared_ptr<platform::Material> material) {
  platform::GameObject* object = platform::GameObject::Create(name, &parent.transform());
  return object->AddComponent<platform::MeshRenderer>(mesh, std::move(material));
}

void RegisterTile(const SArenaLook& look, EArenaPart type, int index, const std::string& path,
                  std::function<platform::MeshData()> make, const std::string& meshName) {
  platform::Resources::RegisterTemplate(path, [&look, type, index, make, meshName](platform::GameObject& root) {
    auto* part = root.AddComponent<CArenaPart>();
    part->type = type;
    part->id = index + static_cast<int>(type) * 1000;
    root.AddComponent<CBatchComponent>();
    const platform::MeshId mesh = SharedMesh(meshName, make);
    platform::MeshRenderer* drawn = AddMesh(root, EnumName(type).data(), mesh, SceneryMaterial(look));
    // The ground only takes shadows. A wall or corner is drawn without casting, and a shadow-only
    // twin casts for it: the tile's batch component files the twin in its shadow list.
    drawn->castShadows = false;
    if (type != EArenaPart::Ground) AddMesh(root, EnumName(type).data(), mesh, SceneryMaterial(look))->shadowsOnly = true;
  });
}

void RegisterTiles(const SArenaLook& look) {
  const std::string base = std::string("Arenas/") + look.name + "/";
  RegisterTile(look, EArenaPart::Wall, 0, base + "Wall", [&look] { return WallMesh(look); }, MeshName(look, "Wall"));
  RegisterTile(look, EArenaPart::Corner, 0, base + "Corner", [&look] { return CornerMesh(look); },
               MeshName(look, "Corner"));
  for (int kind = 0; kind < kGroundKinds; ++kind) {
    const std::string suffix = kind == 0 ? std::string() : "_" + std::to_string(kind);
    RegisterTile(look, EArenaPart::Ground, kind, base + "Ground" + suffix, [&look, kind] { return GroundMesh(look, kind); },
                 MeshName(look, ("Ground" + suffix).c_str()));
  }
}

void RegisterOutskirt(const SArenaLook& look) {
  const std::string path = std::string("Arenas/") + look.name + "/Outskirt";
  platform::Resources::RegisterTemplate(path, [&look](platform::GameObject& root) {
    auto* outskirt = root.AddComponent<CArenaOutskirt>();
    outskirt->batchComponents.reserve(100);
    platform::GameObject* land = platform::GameObject::Create("Land", &root.transform());
    outskirt->batchComponents.push_back(land->AddComponent<CBatchComponent>());
    AddMesh(*land, "Mesh", SharedMesh(MeshName(look, "Land"), [&look] { return LandMesh(look); }), SceneryMaterial(look))
        ->castShadows = false;

    // Trees and rocks from Medium quality up: on Low the land stays bare.
    platform::GameObject* details = platform::GameObject::Create("Details", &root.transform());
    AddMesh(*details, "Mesh", SharedMesh(MeshName(look, "Details"), [&look] { return DetailsMesh(look); }),
            SceneryMaterial(look));
    auto* disabler = root.AddComponent<CQualityBasedDisabler>();
    disabler->minimumQualityLevel = ESettingsQuality::Medium;
    disabler->maximumQualityLevel = ESettingsQuality::None;
    disabler->objects = {details};

    // The arena's sun, high behind the player's side.
    platform::GameObject* sun = platform::GameObject::Create("DirectionalLight", &root.transform());
    sun->transform().SetLocalEulerAngles({55.0f, 150.0f, 0.0f});
    auto* light = sun->AddComponent<platform::Light>();
    light->color = look.sun;
    light->ambient = look.ambient;
  });
}

// Decorations read against the sky: darker than it, and larger than a unit.
void RegisterDecoration(const char* path, const char* meshName, platform::MeshData (*make)(), platform::Color tint) {
  platform::Resources::RegisterTemplate(path, [meshName, make, tint](platform::GameObject& root) {
    root.AddComponent<CDynamicObject>();
    auto material = std::make_shared<platform::Material>("Standard", meshName);
    material->SetColor("_TintColor", tint);
    auto* renderer = AddMesh(root, "Model", SharedMesh(meshName, make), std::move(material));
    renderer->transform().SetLocalScale(glm::vec3(1.6f));
    renderer->castShadows = true;
  });
}

}  // namespace

void RegisterArenaTemplates() {
  for (const SArenaLook& look : kLooks) {
    RegisterTiles(look);
    RegisterOutskirt(look);
  }
  RegisterDecoration("DynamicObjects/B29", "Decoration.B29", &platform::Models::BomberPlane, {0.62f, 0.64f, 0.6f, 1.0f});
  RegisterDecoration("DynamicObjects/Concept", "Decoration.Concept", &platform::Models::FighterPlane,
                     {0.42f, 0.46f, 0.52f, 1.0f});
}

}  // namespace Cobaltfern
