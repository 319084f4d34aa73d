/*
 * Models the supply crate from simple shapes and runs its show and hide animations. Build nests
 * three objects: the root carries the collider and the scale tweens, the model below it falls, and
 * the parachute hangs on the model. Show and TryHide flip isActive before they start tweens, and
 * the scale callbacks that finish later check it, so a crate shown or hidden again in the meantime
 * is not disturbed. Init has to hand over the controller before taps do anything.
 */
#include "game/arena/unitforfree/CArenaUnitForFreeAirdrop.h"

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "game/arena/unitforfree/CArenaUnitForFreeController.h"
#include "game/core/CLayer.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/tween/Tween.h"

namespace Cobaltfern {
namespace {

constexpr float kCrate = 1.1f;
constexpr platform::Color kWood{0.66f, 0.45f, 0.24f, 1.0f};
constexpr platform::Color kPlank{0.45f, 0.29f, 0.14f, 1.0f};
constexpr platform::Color kMark{1.0f, 0.541f, 0.122f, 1.0f};  // the accent orange
constexpr platform::Color kCanopy{0.95f, 0.95f, 0.92f, 1.0f};
constexpr platform::Color kCord{0.3f, 0.3f, 0.3f, 1.0f};

glm::mat4 At(glm::vec3 position) { return glm::translate(glm::mat4(1.0f), position); }

// A wooden crate standing on y = 0: a box with darker planks along its edges, an orange band
// round its middle and an orange cross on its lid, so it reads as a supply drop from above.
platform::MeshData CrateMesh() {
  platform::MeshBuilder b;
  const float h = kCrate * 0.5f;
  b.Box(glm::vec3(kCrate * 0.96f), kWood, At({0.0f, h, 0.0f}));
  const float t = 0.12f;
  // Centre line of the edge planks: 0.55 - 0.06 + 0.02 = 0.51, which puts their outer faces at
  // 0.57, clear of the box's sides at 0.528.
  const float e = h - t * 0.5f + 0.02f;
  for (const float x : {-e, e}) {
    for (const float z : {-e, e}) b.Box({t, kCrate, t}, kPlank, At({x, h, z}));
  }
  for (const float y : {t * 0.5f, kCrate - t * 0.5f}) {
    for (const float z : {-e, e}) b.Box({kCrate, t, t}, kPlank, At({0.0f, y, z}));
    for (const float x : {-e, e}) b.Box({t, t, kCrate}, kPlank, At({x, y, 0.0f}));
  }
  // The band reaches 0.565 from the middle, between the box sides at 0.528 and the plank faces at
  // 0.57, so these faces do not share a plane and flicker.
  b.Box({kCrate + 0.03f, 0.2f, kCrate + 0.03f}, kMark, At({0.0f, h, 0.0f}));
  // An orange cross on the lid, the side the game's camera sees most.
  const float lid = kCrate + 0.01f;
  // Bars 0.03 thick around y = 1.11 span 1.095 to 1.125, so they show above the top planks, which
  // end at 1.1.
  b.Box({kCrate * 0.8f, 0.03f, 0.2f}, kMark, At({0.0f, lid, 0.0f}));
  b.Box({0.2f, 0.03f, kCrate * 0.8f}, kMark, At({0.0f, lid, 0.0f}));
  return b.Build();
}

// The parachute over the falling crate: a flat dome and four cords.
platform::MeshData ParachuteMesh() {
  platform::MeshBuilder b;
  b.Cone(1.5f, 0.7f, 12, kCanopy, At({0.0f, 2.5f, 0.0f}));
  b.Cylinder(1.5f, 0.08f, 12, kMark, At({0.0f, 2.5f, 0.0f}));
  for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
    const glm::vec3 top(corner.x * 1.0f, 2.5f, corner.y * 1.0f);
    const glm::vec3 bottom(corner.x * 0.55f, kCrate, corner.y * 0.55f);
    const glm::vec3 mid = (top + bottom) * 0.5f;
    const glm::vec3 dir = top - bottom;
    glm::mat4 m = At(mid);
    // Lean the cord from the crate's corner to the canopy's rim.
    const float lean = std::atan2(glm::length(glm::vec2(dir.x, dir.z)), dir.y);
    // The axis is up x dir, so the box's long y axis turns onto the cord's direction. A vertical
    // cord would normalize a zero vector; here top and bottom differ by 0.45 on both ground axes,
    // a lean of about 24 degrees.
    m = glm::rotate(m, lean, glm::normalize(glm::vec3(dir.z, 0.0f, -dir.x)));
    b.Box({0.04f, glm::length(dir), 0.04f}, kCord, m);
  }
  return b.Build();
}

// The builder runs just when no mesh has that name, so later crates reuse the first one's mesh; a
// different shape needs a different name.
platform::MeshId SharedMesh(const std::string& name, platform::MeshData (*make)()) {
  if (const platform::MeshId id = platform::Meshes::Find(name)) return id;
  return platform::Meshes::Create(make(), name);
}

std::shared_ptr<platform::Material> CrateMaterial() {
  // The weak pointer does not keep the material alive: it goes with its last holder, and the next
  // crate makes a new one.
  static std::weak_ptr<platform::Material> shared;
  if (auto material = shared.lock()) return material;
  auto material = std::make_shared<platform::Material>("Standard", "Airdrop");
  shared = material;
  return material;
}

}  // namespace

CArenaUnitForFreeAirdrop& CArenaUnitForFreeAirdrop::Build(platform::Transform& parent) {
  platform::GameObject* root = platform::GameObject::Create("Airdrop", &parent);
  root->SetLayer(CLayer::Grid);
  auto* airdrop = root->AddComponent<CArenaUnitForFreeAirdrop>();
  auto* collider = root->AddComponent<platform::BoxCollider>();
  // The box is 1.32 units wide and spans y from -0.11 to 1.21. It sits on the root, so it stays at
  // the landing spot while the model is still falling.
  collider->size = glm::vec3(kCrate * 1.2f, kCrate * 1.2f, kCrate * 1.2f);
  collider->center = {0.0f, kCrate * 0.5f, 0.0f};
  airdrop->airdropCollider = collider;
  platform::GameObject* model = platform::GameObject::Create("Model", &root->transform());
  model->AddComponent<platform::MeshRenderer>(SharedMesh("Airdrop.Crate", &CrateMesh), CrateMaterial());
  // Hangs below the model so that it falls along; Show looks it up by this name.
  platform::GameObject* parachute = platform::GameObject::Create("Parachute", &model->transform());
  parachute->AddComponent<platform::MeshRenderer>(SharedMesh("Airdrop.Parachute", &ParachuteMesh), CrateMaterial())
      ->castShadows = false;
  airdrop->model = model;
  return *airdrop;
}

void CArenaUnitForFreeAirdrop::Init(CArenaUnitForFreeController* pController) {
  controller = pController;
  isActive = false;
  if (platform::BoxCollider* collider = airdropCollider.Get()) collider->SetEnabled(false);
  gameObject().SetActive(false);
}

void CArenaUnitForFreeAirdrop::Show() {
  if (isActive) return;
  isActive = true;
  if (platform::BoxCollider* collider = airdropCollider.Get()) collider->SetEnabled(true);
  gameObject().SetActive(true);
  platform::Transform& root = transform();
  // A hide may still be shrinking the root, and its tween would fight the pop over the same scale.
  platform::Tweens::Kill(&gameObject());
  root.SetLocalScale(glm::vec3(0.0f));
  platform::TweenHandle pop = platform::Tweens::Scale(root, 1.0f, ShowDuration);
  const platform::Ref<CArenaUnitForFreeAirdrop> self(this);
  pop.OnComplete([self] {
    CArenaUnitForFreeAirdrop* crate = self.Get();
    if (crate == nullptr || !crate->isActive) return;
    // Breathing waits for the pop to end because both scale the root. 10000 loops of 0.5 seconds
    // last 5000 seconds.
    platform::Tweens::Scale(crate->transform(), BreathScale, BreathDuration)
        .SetLoops(BreathLoops, platform::LoopType::Yoyo)
        .SetEase(platform::Ease::InOutQuad);
  });
  // The fall: the model drops onto the board and bounces; the parachute goes once it has landed.
  if (platform::GameObject* modelObject = model.Get()) {
    platform::Transform* fall = &modelObject->transform();
    platform::Tweens::Kill(modelObject);
    fall->SetLocalPosition({0.0f, DropHeight, 0.0f});
    // An earlier landing may have switched it off, so each show switches it on again.
    if (platform::Transform* parachute = fall->Find("Parachute")) parachute->gameObject().SetActive(true);
    platform::Tweens::LocalMove(*fall, glm::vec3(0.0f), ShowDuration * 1.6f)
        .SetEase(platform::Ease::OutBounce)
        .OnComplete([self] {
          CArenaUnitForFreeAirdrop* crate = self.Get();
          platform::GameObject* landed = crate != nullptr ? crate->model.Get() : nullptr;
          if (platform::Transform* parachute = landed != nullptr ? landed->transform().Find("Parachute") : nullptr) {
            parachute->gameObject().SetActive(false);
          }
        });
  }
}

bool CArenaUnitForFreeAirdrop::TryHide() {
  if (!isActive) return false;
  isActive = false;
  if (platform::BoxCollider* collider = airdropCollider.Get()) collider->SetEnabled(false);
  platform::Tweens::Kill(&gameObject());
  if (platform::GameObject* modelObject = model.Get()) platform::Tweens::Kill(modelObject, true);
  const platform::Ref<CArenaUnitForFreeAirdrop> self(this);
  platform::Tweens::Scale(transform(), 0.0f, HideDuration).OnComplete([self] {
    // A Show during the shrinking sets isActive again, and the crate then has to stay on.
    CArenaUnitForFreeAirdrop* crate = self.Get();
    if (crate != nullptr && !crate->isActive) crate->gameObject().SetActive(false);
  });
  return true;
}

void CArenaUnitForFreeAirdrop::OnPointerClick() {
  if (controller != nullptr && isActive) controller->TryOpenMenu();
}

}  // namespace Cobaltfern
