/*
 * Shows one crosshair at a time and drives its parts. Initialisation hides the crosshairs and
 * registers them by type; after that the setters only store targets. Once a frame the late update
 * eases size, colour and opacity toward those targets and hands the results to the current
 * crosshair's parts. Visibility is separate and depends on the set of blockers.
 */
#include "engine/presentation/hud/CCrosshair.h"

#include <algorithm>

#include "engine/core/CMath.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace ZuvoEngine {

// UpdatePart offsets from the position recorded here, so this must run while the part is still at
// rest.
void CCrosshairPart::Init() {
  defaultPosition = transform().localPosition();
  rightDir = transform().localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}

void CCrosshairPart::UpdatePart(const CCrosshairBase& crosshair, float size, const platform::Color& color, float alpha) {
  if (updatePos) {
    // Computed from the rest position each time, so offsets don't accumulate: min 50, size 4 and a
    // modificator of 5 put the part 70 units along its own right direction.
    transform().SetLocalPosition(defaultPosition + rightDir * (crosshair.min + size * crosshair.visualSpreadModificator));
  }
  if (updateScale) transform().SetLocalScale(glm::vec3(scaleMod * size + 1.0f));
  if (graphics != nullptr) graphics->SetColor(color);
  if (canvasGroup != nullptr) canvasGroup->alpha = alpha;
}

void CCrosshairBase::SetActiveState(bool active) {
  if (gameObject().activeSelf() != active) gameObject().SetActive(active);
}

void CCrosshairBase::Init() {
  for (CCrosshairPart* part : parts) {
    if (part != nullptr) part->Init();
  }
  SetActiveState(false);
}

void CCrosshairBase::UpdateParts(float size, const platform::Color& color, float alpha) {
  for (CCrosshairPart* part : parts) {
    if (part != nullptr) part->UpdatePart(*this, size, color, alpha);
  }
}

void CCrosshairControllerBase::OnCreated() {
  if (crosshairs.empty()) {
    platform::Log::Error("Je nunté vyplnit alespon jeden crosshair - CCrosshairDefault");
    return;
  }
  Init();
}

void CCrosshairControllerBase::Init() {
  if (isInited) return;
  isInited = true;
  for (CCrosshairBase* crosshair : crosshairs) {
    if (crosshair == nullptr) continue;
    crosshair->Init();
    // If two crosshairs share a type, the later one in the list is the one registered.
    crosshairsDb[crosshair->GetCrosshairType()] = crosshair;
  }
}

void CCrosshairControllerBase::EnableCrosshair(int type) {
  const auto it = crosshairsDb.find(type);
  if (currentActive != nullptr) currentActive->SetActiveState(false);
  if (it == crosshairsDb.end()) return;
  // Set before the show request, which acts on the current crosshair. If a blocker refuses it, the
  // choice is kept and appears once the last blocker goes.
  currentActive = it->second;
  SetCrossharActive(true);
}

void CCrosshairControllerBase::SetSpread(float spread) {
  targetSize = CMath::Clamp(sizeModificator * spread, 0.0f, maxRecoil);
}

void CCrosshairControllerBase::SetCrossharActive(bool active) {
  if (currentActive == nullptr) return;
  if (active && !crosshairBlockers.empty()) return;
  currentActive->SetActiveState(active);
}

void CCrosshairControllerBase::SetCanActivate(bool can, const platform::Object* blocker) {
  if (can) {
    // Blockers form a set, so adding the same one twice still takes a single removal.
    crosshairBlockers.erase(blocker);
  } else {
    crosshairBlockers.insert(blocker);
  }
  SetCrossharActive(crosshairBlockers.empty());
}

void CCrosshairControllerBase::LogBlockers() const {
  for (const platform::Object* blocker : crosshairBlockers) {
    // The blocker is dereferenced here, so it must still be alive, whereas adding and removing
    // only compare addresses.
    const auto* object = dynamic_cast<const platform::GameObject*>(blocker);
    const auto* component = dynamic_cast<const platform::Component*>(blocker);
    const std::string name = object != nullptr      ? object->name()
                             : component != nullptr ? component->gameObject().name()
                                                    : std::string("(none)");
    platform::Log::Info("Crosshair blocker: {}", name);
  }
}

void CCrosshairControllerBase::GuiPass(float frameTime) {
  // Size eases even without a current crosshair, so a newly enabled one starts from the present
  // spread. With a lerpSpeed of 7, a 0.02 s frame closes 14% of the gap.
  currentSize = CMath::Lerp(currentSize, targetSize, CMath::Clamp01(frameTime * lerpSpeed));
  if (currentActive == nullptr) return;
  const float c = CMath::Clamp(frameTime * 5.0f, 0.0f, 1.0f);
  currentColor += (targetColor - currentColor) * c;
  currentAlpha = CMath::Lerp(currentAlpha, targetAlpha, CMath::Clamp01(frameTime * 3.0f));
  currentActive->UpdateParts(currentSize, currentColor, currentAlpha);
}

void CCrosshairControllerBase::OnLateUpdate() { GuiPass(platform::Time::deltaTime()); }

}  // namespace ZuvoEngine
