/*
 * Implements what each tween kind does to its object: which property it reads, what start value it
 * writes and which runner tween it starts. SimpleTween::Tween calls CaptureOriginal, SetStartValue
 * and StartTween in that order, and Reset later writes the captured value back. The colour kinds
 * look up their component in Init and put up with its absence, while the transform kinds go
 * through Target each time. Each FromJson fills a fresh asset over its defaults, reading the
 * shared fields first.
 */
#include "engine/presentation/tween/CTweenKinds.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "engine/presentation/tween/CTweener.h"
#include "engine/presentation/tween/TweenFields.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/Graphic.h"

namespace ZuvoEngine {

using platform::Tweens;
namespace F = TweenFields;

// ---------------------------------------------------------------- looping kinds

int CLoopingTween::Loops() const {
  if (!pingPong) return repeatCount;
  // Yoyo counts each direction as a loop, so three repeats become six. The clamp keeps the
  // doubling within int: 2000000000 is first cut to 1073741823 and gives 2147483646. An endless -1
  // becomes -2, which is still negative.
  return std::clamp(repeatCount, INT_MIN / 2, INT_MAX / 2) * 2;
}

platform::LoopType CLoopingTween::LoopKind() const {
  return pingPong ? platform::LoopType::Yoyo : platform::LoopType::Restart;
}

void CLoopingTween::ReadLoopFields(const nlohmann::json& json, const std::string& origin) {
  ReadSimpleFields(json, origin);
  F::Read(json, "repeatCount", repeatCount, origin);
  F::Read(json, "pingPong", pingPong, origin);
  F::Read(json, "resetOnEnd", resetOnEnd, origin);
}

// ---------------------------------------------------------------- colour of an image

std::unique_ptr<CTween> CColorTween::Clone() const { return std::make_unique<CColorTween>(*this); }

void CColorTween::Init(CTweener* pTweener) {
  CTween::Init(pTweener);
  platform::GameObject* target = Target();
  tweenerImage = target != nullptr ? target->GetComponent<platform::ui::Image>() : nullptr;
  if (!tweenerImage && target != nullptr) {
    platform::Log::Error("CColorTween on '{}': the object has no image to colour", target->name());
  }
}

void CColorTween::CaptureOriginal() {
  if (platform::ui::Image* image = tweenerImage.Get()) originalColor = image->color();
}

void CColorTween::SetStartValue() {
  if (platform::ui::Image* image = tweenerImage.Get()) image->SetColor(startColor);
}

platform::TweenHandle CColorTween::StartTween() {
  // Without an image the tween still takes its time, so a caller waiting for it goes on.
  const platform::Ref<platform::ui::Image> image = tweenerImage;
  // The lambdas copy what they need instead of capturing `this`, so they do not depend on the
  // clone's lifetime. If the image goes, the getter yields this colour and the setter does
  // nothing.
  const platform::Color fallback = originalColor;
  // The target is set by hand because the generic tween knows only its two lambdas.
  // SimpleTween::Stop kills by target and would not find the tween without it.
  return Tweens::To(
             [image, fallback] { return image ? image->color() : fallback; },
             [image](const glm::vec4& c) {
               if (image) image->SetColor(c);
             },
             endColor, TimeSeconds())
      .SetTarget(Target());
}

void CColorTween::Reset() {
  if (platform::ui::Image* image = tweenerImage.Get()) image->SetColor(originalColor);
}

std::unique_ptr<CTween> CColorTween::FromJson(const nlohmann::json& json, const std::string& origin) {
  auto t = std::make_unique<CColorTween>();
  t->ReadLoopFields(json, origin);
  F::Read(json, "startColor", t->startColor, origin);
  F::Read(json, "endColor", t->endColor, origin);
  F::Read(json, "ease", t->ease, origin);
  return t;
}

// ---------------------------------------------------------------- colour of a material

int CMaterialColorTween::TintColor() {
  static const int id = platform::ShaderProperty::ToId("_TintColor");
  return id;
}

std::unique_ptr<CTween> CMaterialColorTween::Clone() const { return std::make_unique<CMaterialColorTween>(*this); }

void CMaterialColorTween::Init(CTweener* pTweener) {
  CTween::Init(pTweener);
  // Dropped first, so that a repeated Init does not count this tween's own share below and a
  // failed lookup leaves no old material behind.
  material.reset();
  platform::GameObject* target = Target();
  auto* renderer = target != nullptr ? target->GetComponent<platform::MeshRenderer>() : nullptr;
  if (renderer == nullptr || !renderer->material) {
    if (target != nullptr) {
      platform::Log::Error("CMaterialColorTween on '{}': the object has no mesh renderer with a material",
                           target->name());
    }
    return;
  }
  // The renderer's own material: a shared one is copied for it first, so other renderers keep
  // their colour.
  if (renderer->material.use_count() > 1) {
    // With a count of 3, the old material is left with 2 holders, and this renderer becomes the
    // only holder of the copy.
    renderer->material = std::make_shared<platform::Material>(*renderer->material);
  }
  // Taken after the possible copy, so the tween writes to the material the renderer now holds.
  material = renderer->material;
}

void CMaterialColorTween::CaptureOriginal() {
  if (material) originalColor = material->GetColor(TintColor());
}

void CMaterialColorTween::SetStartValue() {
  if (material) material->SetColor(TintColor(), startColor);
}

platform::TweenHandle CMaterialColorTween::StartTween() {
  // The runner's tween may outlive this clone (a paused one when the tweener goes): it holds the
  // material itself.
  std::shared_ptr<platform::Material> m = material;
  // Without a material the tween still runs its time: the getter returns this colour and the
  // setter does nothing.
  const platform::Color fallback = originalColor;
  return Tweens::To([m, fallback] { return m ? m->GetColor(TintColor()) : fallback; },
                    [m](const glm::vec4& c) {
                      if (m) m->SetColor(TintColor(), c);
                    },
                    endColor, TimeSeconds())
      .SetTarget(Target());
}

void CMaterialColorTween::Reset() {
  if (material) material->SetColor(TintColor(), originalColor);
}

std::unique_ptr<CTween> CMaterialColorTween::FromJson(const nlohmann::json& json, const std::string& origin) {
  auto t = std::make_unique<CMaterialColorTween>();
  t->ReadLoopFields(json, origin);
  F::Read(json, "startColor", t->startColor, origin);
  F::Read(json, "endColor", t->endColor, origin);
  F::Read(json, "ease", t->ease, origin);
  return t;
}

// ---------------------------------------------------------------- local move

std::unique_ptr<CTween> CMoveTween::Clone() const { return std::make_unique<CMoveTween>(*this); }

// Target is used unchecked here and in the next two steps, because SimpleTween::Tween has already
// returned if it is null.
void CMoveTween::CaptureOriginal() { originalLocalPosition = Target()->transform().localPosition(); }

void CMoveTween::SetStartValue() {
  // Offsets count from the captured position: at (10, 0, 0), a start offset of (0, -5, 0) and an
  // end offset of (0, 5, 0) move the object from (10, -5, 0) to (10, 5, 0).
  Target()->transform().SetLocalPosition(originalLocalPosition + startPositionOffset);
}

platform::TweenHandle CMoveTween::StartTween() {
  return Tweens::LocalMove(Target()->transform(), originalLocalPosition + endPositionOffset, TimeSeconds());
}

void CMoveTween::Reset() {
  // Unlike the start steps, this checks Target, as Reset is public and can be called before Init.
  if (platform::GameObject* target = Target()) target->transform().SetLocalPosition(originalLocalPosition);
}

std::unique_ptr<CTween> CMoveTween::FromJson(const nlohmann::json& json, const std::string& origin) {
  auto t = std::make_unique<CMoveTween>();
  t->ReadLoopFields(json, origin);
  F::Read(json, "startPositionOffset", t->startPositionOffset, origin);
  F::Read(json, "endPositionOffset", t->endPositionOffset, origin);
  F::Read(json, "ease", t->ease, origin);
  return t;
}

// ---------------------------------------------------------------- rotation

std::unique_ptr<CTween> CRotateTween::Clone() const { return std::make_unique<CRotateTween>(*this); }

void CRotateTween::CaptureOriginal() { originalLocalRotation = Target()->transform().localRotation(); }

// The start is an absolute local rotation, not an offset as in CMoveTween; the object's own
// rotation is kept only for Reset.
void CRotateTween::SetStartValue() { Target()->transform().SetLocalEulerAngles(startRotation); }

platform::TweenHandle CRotateTween::StartTween() {
  return Tweens::Rotate(Target()->transform(), endRotation, TimeSeconds(), platform::RotateMode::Fast);
}

void CRotateTween::Reset() {
  if (platform::GameObject* target = Target()) target->transform().SetLocalRotation(originalLocalRotation);
}

std::unique_ptr<CTween> CRotateTween::FromJson(const nlohmann::json& json, const std::string& origin) {
  auto t = std::make_unique<CRotateTween>();
  // No ease is read, since HasEase is false and SimpleTween::Tween would not apply it.
  t->ReadLoopFields(json, origin);
  F::Read(json, "startRotation", t->startRotation, origin);
  F::Read(json, "endRotation", t->endRotation, origin);
  return t;
}

// ---------------------------------------------------------------- one-axis spin

std::unique_ptr<CTween> CRotateTweenOneDimensional::Clone() const {
  return std::make_unique<CRotateTweenOneDimensional>(*this);
}

void CRotateTweenOneDimensional::CaptureOriginal() {
  originalLocalRotation = Target()->transform().localRotation();
}

void CRotateTweenOneDimensional::SetStartValue() { Target()->transform().SetLocalEulerAngles(startRotation); }

platform::TweenHandle CRotateTweenOneDimensional::StartTween() {
  // Being relative, rotationSpeed is the turn added in one loop, not an end angle or a rate per
  // second: (0, 0, 360) with timeSeconds 2 turns 180 degrees a second.
  return Tweens::Rotate(Target()->transform(), rotationSpeed, TimeSeconds(), platform::RotateMode::FastBeyond360)
      .SetRelative();
}

void CRotateTweenOneDimensional::Reset() {
  // Stop and Complete do not come here, since ResetOnEnd is false; only a direct call brings the
  // old rotation back.
  if (platform::GameObject* target = Target()) target->transform().SetLocalRotation(originalLocalRotation);
}

std::unique_ptr<CTween> CRotateTweenOneDimensional::FromJson(const nlohmann::json& json, const std::string& origin) {
  auto t = std::make_unique<CRotateTweenOneDimensional>();
  // This kind is not a CLoopingTween, so repeatCount is read separately below, and "pingPong" or
  // "resetOnEnd" in the asset has no effect.
  t->ReadSimpleFields(json, origin);
  F::Read(json, "startRotation", t->startRotation, origin);
  F::Read(json, "rotationSpeed", t->rotationSpeed, origin);
  F::Read(json, "repeatCount", t->repeatCount, origin);
  return t;
}

// ---------------------------------------------------------------- local scale

std::unique_ptr<CTween> CScaleTween::Clone() const { return std::make_unique<CScaleTween>(*this); }

void CScaleTween::CaptureOriginal() { originalLocalScale = Target()->transform().localScale(); }

// Scales are absolute, not factors: an object scaled to 2 whose asset goes from 1 to 1.1 drops to
// 1 at the start, grows to 1.1 and returns to 2 on Reset.
void CScaleTween::SetStartValue() { Target()->transform().SetLocalScale(startScale); }

platform::TweenHandle CScaleTween::StartTween() {
  return Tweens::Scale(Target()->transform(), endScale, TimeSeconds());
}

void CScaleTween::Reset() {
  if (platform::GameObject* target = Target()) target->transform().SetLocalScale(originalLocalScale);
}

std::unique_ptr<CTween> CScaleTween::FromJson(const nlohmann::json& json, const std::string& origin) {
  auto t = std::make_unique<CScaleTween>();
  t->ReadLoopFields(json, origin);
  F::Read(json, "startScale", t->startScale, origin);
  F::Read(json, "endScale", t->endScale, origin);
  F::Read(json, "ease", t->ease, origin);
  return t;
}

}  // namespace ZuvoEngine
