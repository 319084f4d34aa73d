/*
 * Passes the screen's calls on to what each part drives: the tier and statistic widgets, the
 * preview renderer and the click sound. Widgets are set up in Init and filled in InitData, and a
 * reference that yields null is skipped.
 */
#include "game/interface/menus/unlocked/CMenuUnlockedUnitParts.h"

#include "game/core/GameSound.h"
#include "game/interface/menus/unlocked/CMenuUnlockedUnit.h"
#include "game/interface/renderer/CUiRenderer.h"
#include "game/interface/widgets/CUiStatistic.h"
#include "game/interface/widgets/CUiTier.h"
#include "platform/ui/Selectable.h"

namespace Cobaltfern {

// ---- CMenuUnlockedUnitInfo

void CMenuUnlockedUnitInfo::Init(ZuvoEngine::CMenuBase* owner) {
  CMenuUnlockedUnitComponent::Init(owner);
  if (CUiTier* badge = tier.Get()) badge->Init();
  for (const platform::Ref<CUiStatistic>& statistic : statistics) {
    if (CUiStatistic* widget = statistic.Get()) widget->Init();
  }
}

void CMenuUnlockedUnitInfo::InitData(EUnit unit) {
  if (CUiTier* badge = tier.Get()) badge->Set(unit);
  for (const platform::Ref<CUiStatistic>& statistic : statistics) {
    if (CUiStatistic* widget = statistic.Get()) widget->Set(unit, false);
  }
}

// ---- CMenuUnlockedUnitRender

namespace {

// Asks the screen at each call instead of keeping a pointer, so a renderer set later is still
// used. Null, for another kind of menu or no renderer, makes the callers do nothing.
CUiRenderer* RendererOf(ZuvoEngine::CMenuBase* menu) {
  auto* screen = dynamic_cast<CMenuUnlockedUnit*>(menu);
  return screen != nullptr ? screen->ImageRenderer() : nullptr;
}

}  // namespace

void CMenuUnlockedUnitRender::InitData(EUnit unit) {
  if (CUiRenderer* renderer = RendererOf(menu)) renderer->SetRenderTarget(ERendererContentType::Merge, unit, rawImage.Get());
}

void CMenuUnlockedUnitRender::Release() {
  if (CUiRenderer* renderer = RendererOf(menu)) renderer->Release();
}

// ---- CMenuUnlockedUnitButton

void CMenuUnlockedUnitButton::Init(ZuvoEngine::CMenuBase* owner) {
  CMenuUnlockedUnitComponent::Init(owner);
  // The lambda captures this part, so OnDestroyed has to drop it; OnClick is virtual, so a
  // subclass's override runs.
  if (platform::ui::Button* b = button.Get()) b->onClick.AddListener([this] { OnClick(); });
}

void CMenuUnlockedUnitButton::OnClick() { PlaySound(EAudio::Click); }

void CMenuUnlockedUnitButton::OnDestroyed() {
  if (platform::ui::Button* b = button.Get()) b->onClick.RemoveAllListeners();
}

}  // namespace Cobaltfern
