#include "game/arena/units/UnitTemplates.h"

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/UnitBattleParts.h"
#include "game/arena/units/UnitLooks.h"
#include "game/core/EnumTable.h"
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

struct SUnitRecord {
  EUnitType type = EUnitType::Tank;
  std::string graphics;  // the model asset
};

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

void RegisterUnit(const std::string& path, const SUnitRecord& record) {
  // The look is read now; the model's meshes are built for the first unit made from the template.
  const SUnitLook look = UnitLooks::Of(record.graphics, record.type);
  auto parts = std::make_shared<platform::Model>();
  platform::Resources::RegisterTemplate(path, [record, path, look, parts](platform::GameObject& root) {
    root.SetLayer(CLayer::Unit);
    root.AddComponent<CUnitBase>();
    const bool helicopter = record.type == EUnitType::Helicopter;
    const bool boss = record.type == EUnitType::Boss;
    auto* collider = root.AddComponent<platform::BoxCollider>();
    collider->size = boss ? glm::vec3(2.2f, 1.8f, 2.9f) : glm::vec3(1.2f, 1.0f, 1.6f);
    collider->center = {0.0f, helicopter ? kHoverHeight : collider->size.y * 0.5f, 0.0f};

    platform::GameObject* model = platform::GameObject::Create("Model", &root.transform());
    if (helicopter) model->transform().SetLocalPosition({0.0f, kHoverHeight, 0.0f});
    if (boss) model->transform().SetLocalScale(glm::vec3(kBossScale));
    if (parts->empty()) {
      *parts = look.isHelicopter ? platform::Models::Helicopter(look.helicopter) : platform::Models::Tank(look.tank);
    }
    // Each model asset is its own set of meshes, named after it.
    BuildModel(*model, "Unit." + (record.graphics.empty() ? path : record.graphics), *parts, UnitMaterial(path, look.tint));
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
    SUnitRecord unit;
    const auto type = record.find("type");
    if (type != record.end() && type->is_string()) {
      unit.type = EnumFromName<EUnitType>(type->get<std::string>()).value_or(EUnitType::Tank);
    }
    const auto graphics = record.find("graphics");
    if (graphics != record.end() && graphics->is_string()) unit.graphics = graphics->get<std::string>();
    RegisterUnit(path, unit);
  }
}

}  // namespace Cobaltfern
