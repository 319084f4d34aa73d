/*
 * Assembles unit preview models from mesh parts and runs the merge scene with them. Process clears
 * the previous scene, puts two models of the rank below and one of the new unit under three roots,
 * then starts the clip. The clip writes only to the roots, so the showcase offset and scale on
 * each model beneath them survive. OnUpdate follows the clip's time and switches the result's
 * state once. Hide shrinks the result but keeps the models, which live until Release or the next
 * Process.
 */
#include "game/interface/renderer/CUiRendererContent.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/arena/units/CUnitComponents.h"
#include "game/arena/units/UnitLooks.h"
#include "game/core/CConfigUnit.h"
#include "game/core/CLayer.h"
#include "game/interface/widgets/WidgetRecords.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Models.h"
#include "platform/scene/MeshRenderer.h"

namespace Cobaltfern {
namespace {

// Materials are shared per graphics name and stay alive in the static map. The tint is applied
// only when an entry is first made, so callers using the same name must agree on the colour.
std::shared_ptr<platform::Material> PreviewMaterial(const std::string& graphics, platform::Color tint) {
  static std::map<std::string, std::shared_ptr<platform::Material>> materials;
  std::shared_ptr<platform::Material>& material = materials[graphics];
  if (!material) {
    material = std::make_shared<platform::Material>("Standard", "Preview." + graphics);
    material->SetColor("_TintColor", tint);
  }
  return material;
}

// The same meshes as the unit on the board: each model asset is one set of meshes, named after it.
platform::MeshId PartMesh(const std::string& name, const platform::MeshData& data) {
  // `data` is used only when the name is not found, so one name has to stand for one shape.
  if (const platform::MeshId id = platform::Meshes::Find(name)) return id;
  return platform::Meshes::Create(data, name);
}

void AddAnimator(platform::GameObject& model) {
  auto* animator = model.AddComponent<platform::Animator>();
  // The last argument is true for every state but Attack. The string_view makes the test compare
  // characters; a bare != on two const char* would compare addresses.
  for (const char* state : {"Idle", "Move", "Attack", "Death"}) animator->AddState(state, 1.0f, std::string_view(state) != "Attack");
  model.AddComponent<CUnitAnimator>();
}

// Smoothstep, flat at both ends: 0.25 gives 0.0625 * 2.5 = 0.156. The clamp lets callers pass
// times outside their window and get a steady 0 before it and 1 after it.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// 0 to 1 with an overshoot: out-back.
float OutBack(float t) {
  // With c3 = c1 + 1 the curve starts at 0 and ends at 1. In between it peaks near 1.1, at a t of
  // about 0.58.
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float c1 = 1.70158f;
  constexpr float c3 = c1 + 1.0f;
  const float u = t - 1.0f;
  return 1.0f + c3 * u * u * u + c1 * u * u;
}

}  // namespace

const CConfigUnit* CUiRendererContent::GetConfig(EUnit unit) {
  const CResources* resources = WidgetRecords::GameResources();
  return resources != nullptr ? resources->Units().GetConfig(unit, false) : nullptr;
}

const CConfigUnit* CUiRendererContent::GetConfig(EUnitType type, EUnitRank rank) {
  const CResources* resources = WidgetRecords::GameResources();
  return resources != nullptr ? resources->Units().GetConfig(type, rank) : nullptr;
}

platform::GameObject* CUiRendererContent::InstantiatePreview(const CConfigUnit& record, platform::Transform& parent) {
  if (record.Graphics().empty()) return nullptr;
  const SUnitLook& look = UnitLooks::Of(record.Graphics(), record.Type());
  const platform::Model model =
      look.isHelicopter ? platform::Models::Helicopter(look.helicopter) : platform::Models::Tank(look.tank);
  platform::GameObject* root = platform::GameObject::Create("Preview", &parent);
  root->SetLayer(CLayer::UiRenderer);
  const std::shared_ptr<platform::Material> material = PreviewMaterial(record.Graphics(), look.tint);
  std::map<std::string, platform::GameObject*> made;
  for (const platform::ModelPart& part : model) {
    // Parents are looked up by name among the parts already built, so a parent must come before
    // its children in the model. For an unknown name operator[] inserts null, and the part then
    // hangs directly under the root.
    platform::GameObject* owner = part.parent.empty() ? root : made[part.parent];
    if (owner == nullptr) owner = root;
    platform::GameObject* object = platform::GameObject::Create(part.name, &owner->transform());
    object->SetLayer(CLayer::UiRenderer);
    object->transform().SetLocalPosition(part.localPosition);
    object->AddComponent<platform::MeshRenderer>(PartMesh("Unit." + record.Graphics() + "." + part.name, part.mesh),
                                                 material);
    made[part.name] = object;
  }
  // The animators go on the returned root because Process looks for CUnitAnimator on that object.
  AddAnimator(*root);
  return root;
}

// ---- CUiRendererContentMerge

std::shared_ptr<const platform::AnimationClip> CUiRendererContentMerge::MakeClip(
    std::array<platform::Ref<platform::GameObject>, 3> clipRoots) {
  auto clip = std::make_shared<platform::AnimationClip>();
  clip->name = ClipName;
  clip->length = 2.0f;
  // The references are captured by value and resolved on every sample, so a root destroyed while
  // the clip plays is skipped. Here t is a fraction of the clip, the same scale as the
  // normalizedTime that OnUpdate compares with SetStateTime.
  clip->sample = [clipRoots](platform::GameObject& /*owner*/, float t) {
    // The pair slides together over the first 40 %, shrinking away over its last quarter; the
    // result pops up from 45 % to 65 %. Every unit turns a little all the time.
    const float slide = Smooth(t / 0.4f);
    // Runs from 0.3 to 0.45, so it begins before the slide ends and reaches 0 just as the result
    // starts to grow. At t = 0.375 shrink is 0.5 and the pair's scale 0.45.
    const float shrink = 1.0f - Smooth((t - 0.3f) / 0.15f);
    // OutBack is clamped to about 0 before SetStateTime; the factor makes it exactly 0, so no
    // rounding residue shows. At the overshoot the result reaches about 1.1 * 1.25 = 1.375 before
    // it settles at 1.25.
    const float grow = OutBack((t - SetStateTime) / 0.2f) * (t >= SetStateTime ? 1.0f : 0.0f);
    // From 120 degrees at the start to 160 at the end, the same for all three roots.
    const glm::quat turn = glm::angleAxis(glm::radians(120.0f + 40.0f * t), glm::vec3(0.0f, 1.0f, 0.0f));
    for (int i = 0; i < 2; ++i) {
      platform::GameObject* object = clipRoots[static_cast<std::size_t>(i)].Get();
      if (object == nullptr) continue;
      platform::Transform* root = &object->transform();
      const float side = i == 0 ? -1.0f : 1.0f;
      root->SetLocalPosition({side * 1.3f * (1.0f - slide), 0.0f, 0.0f});
      root->SetLocalScale(glm::vec3(0.9f * std::max(shrink, 0.0f)));
      root->SetLocalRotation(turn);
    }
    if (platform::GameObject* object = clipRoots[2].Get()) {
      platform::Transform* result = &object->transform();
      result->SetLocalPosition(glm::vec3(0.0f));
      result->SetLocalScale(glm::vec3(1.25f * std::max(grow, 0.0f)));
      result->SetLocalRotation(turn);
    }
  };
  return clip;
}

void CUiRendererContentMerge::Init() {
  if (platform::Animation* animation = animationMerge.Get()) {
    animation->Stop();
    animation->SetEnabled(false);
  }
}

void CUiRendererContentMerge::Process(EUnit unit) {
  // A second unit while one shows: the earlier models go first.
  Release();
  const CConfigUnit* record = GetConfig(unit);
  if (record == nullptr) return;
  // Needs ranks with consecutive values. Where no record of this type exists one rank down, the
  // lookup gives null and nothing is shown.
  const auto lowerRank = static_cast<EUnitRank>(static_cast<int>(record->Rank()) - 1);
  const CConfigUnit* lower = GetConfig(record->Type(), lowerRank);
  // Tested before anything is spawned, so a missing record or model name never leaves half a
  // scene.
  if (lower == nullptr || lower->Graphics().empty() || record->Graphics().empty()) return;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    platform::GameObject* root = roots[i].Get();
    if (root == nullptr) continue;
    const CConfigUnit& shown = i < 2 ? *lower : *record;
    platform::GameObject* instance = InstantiatePreview(shown, root->transform());
    if (instance == nullptr) continue;
    // Set on the model and not on its root, whose position and scale the clip overwrites with
    // every sample.
    instance->transform().SetLocalPosition(shown.ShowcaseOffset());
    instance->transform().SetLocalScale(shown.ShowcaseScale());
    instances.push_back(instance);
    if (auto* animator = instance->GetComponent<CUnitAnimator>()) {
      animator->Init();
      units.push_back(animator);
    }
  }
  if (platform::Animation* animation = animationMerge.Get()) {
    animation->SetEnabled(true);
    if (platform::AnimationState* state = (*animation)[ClipName]) {
      // Rewound before Play so that a repeated merge starts over.
      state->normalizedTime = 0.0f;
      state->wrapMode = platform::WrapMode::ClampForever;
    }
    animation->Play(ClipName);
    // Poses the roots at time 0 at once; until the next animation update they would otherwise keep
    // whatever pose they had.
    animation->Sample();
  }
  // Both fields rearm the clip's event for this run.
  lastTime = 0.0f;
  eventFired = false;
}

// Compares the previous frame's clip time with the current one, so a long frame that jumps over
// the mark still fires: 0.30 followed by 0.62 encloses 0.45.
void CUiRendererContentMerge::OnUpdate() {
  platform::Animation* animation = animationMerge.Get();
  if (animation == nullptr || units.empty() || eventFired) return;
  const platform::AnimationState* state = (*animation)[ClipName];
  if (state == nullptr || !state->enabled) return;
  // The clip's event: fired once when its time is passed.
  if (lastTime < SetStateTime && state->normalizedTime >= SetStateTime) {
    eventFired = true;
    anim_SetUnitState(SetStateAnimation);
  }
  lastTime = state->normalizedTime;
}

void CUiRendererContentMerge::anim_SetUnitState(EUnitAnimation animation) {
  // Models are appended in root order and a failed one is skipped, so index 2 is the result only
  // when both lists hold three. The reference check also protects units[2], a raw pointer to a
  // component on that object.
  if (units.size() < 3 || instances.size() < 3 || instances[2].Get() == nullptr) return;
  units[2]->SetState(animation);
}

void CUiRendererContentMerge::Hide() {
  platform::GameObject* resultRoot = roots[2].Get();
  if (resultRoot == nullptr) return;
  platform::Transform* result = &resultRoot->transform();
  // The animation would put the scale back; it holds its last pose meanwhile.
  if (platform::Animation* animation = animationMerge.Get()) animation->Stop();
  hideTween.Kill();
  // Leaves the root at scale 0; the first sample of the next merge writes the scale again.
  hideTween = platform::Tweens::Scale(*result, 0.0f, HideDuration);
  hideTween.SetEase(platform::Ease::OutQuad);
}

void CUiRendererContentMerge::Release() {
  // Release may come during the 0.4 seconds of Hide; a tween left running would fight the next
  // merge's clip over the result's scale.
  hideTween.Kill();
  hideTween = {};
  DestroyInstances();
  if (platform::Animation* animation = animationMerge.Get()) {
    animation->Stop();
    animation->SetEnabled(false);
  }
}

void CUiRendererContentMerge::DestroyInstances() {
  for (const platform::Ref<platform::GameObject>& instance : instances) {
    if (platform::GameObject* object = instance.Get()) platform::World::Destroy(object);
  }
  instances.clear();
  // The animators are raw pointers into the instances, so both lists must be emptied together.
  units.clear();
}

void CUiRendererContentMerge::OnDestroyed() { hideTween.Kill(); }

}  // namespace Cobaltfern
