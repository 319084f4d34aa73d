#include "game/arena/units/UnitTemplates.h"

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/UnitBattleParts.h"
#include "game/core/CLayer.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Models.h"
#include "platform/scene/MeshRenderer.h"

namespace Cobaltfern {
namespace {

// Where the unit records live; every record's template is registered from it.
constexpr const char* kUnitTable = "Content/Units";
// A helicopter's body sits this high over its root: on the board it waits just above its cell,
// and in battle the hover lifts the root, so the body is where the shots aimed at it arrive
// (the root's height plus the helicopter's aim offset).
constexpr float kHoverHeight = CUnitBase::PositionOffsetHelicopter;
constexpr float kBossScale = 1.8f;

struct SUnitLook {
  std::string type;  // "Tank", "Helicopter", "Boss"
  int rank = 1;
};

// A shade per rank, from olive to a bright gold, so a merged unit looks different at once.
platform::Color RankColor(int rank) {
  const float t = static_cast<float>(std::clamp(rank, 1, 10) - 1) / 9.0f;
  return {0.55f + 0.45f * t, 0.62f + 0.2f * t, 0.38f - 0.2f * t, 1.0f};
}

std::shared_ptr<platform::Material> UnitMaterial(const std::string& name, platform::Color tint) {
  static std::map<std::string, std::shared_ptr<platform::Material>> materials;
  std::shared_ptr<platform::Material>& material = materials[name];
  if (!material) {
    material = std::make_shared<platform::Material>("Standard", name);
    material->SetColor("_TintColor", tint);
  }
  return material;
}

platform::MeshId PartMesh(const std::string& name, const platform::MeshData& data) {
  if (const platform::MeshId id = platform::Meshes::Find(name)) return id;
  return platform::Meshes::Create(data, name);
}

// The model's parts as a hierarchy of objects under `parent`, each drawn with `material`.
void BuildModel(platform::GameObject& parent, const std::string& modelName, const platform::Model& model,
                const std::shared_ptr<platform::Material>& material) {
  std::map<std::string, platform::GameObject*> made;
  for (const platform::ModelPart& part : model) {
    platform::GameObject* owner = part.parent.empty() ? &parent : made[part.parent];
    if (owner == nullptr) owner = &parent;
    platform::GameObject* object = platform::GameObject::Create(part.name, &owner->transform());
    object->transform().SetLocalPosition(part.localPosition);
    object->AddComponent<platform::MeshRenderer>(PartMesh(modelName + "." + part.name, part.mesh), material);
    made[part.name] = object;
  }
}

void RegisterUnit(const std::string& path, const SUnitLook& look) {
  platform::Resources::RegisterTemplate(path, [look, path](platform::GameObject& root) {
    root.SetLayer(CLayer::Unit);
    root.AddComponent<CUnitBase>();
    const bool helicopter = look.type == "Helicopter";
    const bool boss = look.type == "Boss";
    auto* collider = root.AddComponent<platform::BoxCollider>();
    collider->size = boss ? glm::vec3(2.2f, 1.8f, 2.9f) : glm::vec3(1.2f, 1.0f, 1.6f);
    collider->center = {0.0f, helicopter ? kHoverHeight : collider->size.y * 0.5f, 0.0f};

    platform::GameObject* model = platform::GameObject::Create("Model", &root.transform());
    if (helicopter) model->transform().SetLocalPosition({0.0f, kHoverHeight, 0.0f});
    if (boss) model->transform().SetLocalScale(glm::vec3(kBossScale));
    const std::string modelName = helicopter ? "Unit.Helicopter" : "Unit.Tank";
    const platform::Color tint = boss ? platform::Color{0.45f, 0.4f, 0.42f, 1.0f} : RankColor(look.rank);
    BuildModel(*model, modelName, helicopter ? platform::Models::Helicopter() : platform::Models::Tank(),
               UnitMaterial(path, tint));
    AddUnitBattleParts(root, *model, helicopter, boss);
  });
}

}  // namespace

void RegisterUnitTemplates() {
  const std::shared_ptr<const nlohmann::json> table = platform::Resources::LoadJson(kUnitTable);
  if (!table || !table->contains("ConfigAssetsByType")) {
    platform::Log::Error("Unit templates: no unit records in '{}'", kUnitTable);
    return;
  }
  for (const nlohmann::json& record : (*table)["ConfigAssetsByType"]) {
    const std::string path = record.value("template", std::string());
    if (path.empty() || platform::Resources::HasTemplate(path)) continue;
    SUnitLook look;
    look.type = record.value("type", std::string("Tank"));
    const std::string rank = record.value("rank", std::string("Rank01"));
    if (rank.size() > 4) look.rank = std::atoi(rank.c_str() + 4);
    RegisterUnit(path, look);
  }
}

}  // namespace Cobaltfern
