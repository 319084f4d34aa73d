/*
 * Keeps the coin emitters by id on a canvas of their own and serves them to the currency counters.
 * Build creates the canvas and the manager, OnCreated publishes the manager through a static
 * reference and a lookup function, and Init later finds the canvas and prepares the modules.
 * OnDestroyed withdraws the lookup unless a newer manager has replaced this one.
 */
#include "game/interface/tooltip/CParticlesManager.h"

#include "engine/presentation/animation/CUiSheetParticleModule.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/widgets/CUiCurrency.h"
#include "game/interface/widgets/WidgetTemplates.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {
namespace {

// The manager the counters' lookup answers for (the one created last).
platform::Ref<CParticlesManager>& Installed() {
  static platform::Ref<CParticlesManager> installed;
  return installed;
}

}  // namespace

void CParticlesManager::Build(platform::GameObject& parent) {
  platform::ui::RectTransform& rt = platform::ui::CreateUiObject(ObjectName, nullptr);
  rt.transform().SetParent(&parent.transform(), false);
  auto* root = rt.gameObject().AddComponent<platform::ui::Canvas>();
  root->sortingOrder = SortingOrder;
  rt.gameObject().AddComponent<platform::ui::CanvasScaler>();
  // No ray caster: coins never take a press.
  auto* manager = rt.gameObject().AddComponent<CParticlesManager>();
  // The lookup searches `modules` at each call, so the entry may be added after the component.
  manager->modules.push_back({EParticleModule::Coins, WidgetTemplates::BuildCoinParticles(rt)});
}

EParticleModule CParticlesManager::CurrencyToParticles(ECurrency currency) {
  if (currency == ECurrency::SoftCurrency) return EParticleModule::Coins;
  platform::Log::Error("Wrong currency type: {0}", currency);
  return EParticleModule::None;
}

void CParticlesManager::OnCreated() {
  Installed() = this;
  // Captures nothing and asks Installed() each time, so a destroyed manager yields null and not a
  // dangling pointer.
  CUiCurrency::SetParticleModuleLookup([](EParticleModule id) -> ZuvoEngine::CUiSheetParticleModule* {
    const CParticlesManager* manager = Installed().Get();
    return manager != nullptr ? (*manager)[id] : nullptr;
  });
}

void CParticlesManager::OnDestroyed() {
  // If a second manager was created before this one goes, the lookup belongs to the second and
  // must stay.
  if (Installed().Get() != this) return;
  Installed() = nullptr;
  CUiCurrency::SetParticleModuleLookup(nullptr);
}

void CParticlesManager::Init() {
  canvas = gameObject().GetComponent<platform::ui::Canvas>();
  for (const SParticleModule& entry : modules) {
    if (ZuvoEngine::CUiSheetParticleModule* module = entry.Module.Get()) module->Init();
  }
}

ZuvoEngine::CUiSheetParticleModule* CParticlesManager::operator[](EParticleModule id) const {
  for (const SParticleModule& entry : modules) {
    // An entry whose module is gone returns null here without the log line.
    if (entry.Id == id) return entry.Module.Get();
  }
  platform::Log::Error("Particle module {0} not found", id);
  return nullptr;
}

platform::ui::Canvas* CParticlesManager::ParticlesCanvas() const { return canvas.Get(); }

void CParticlesManager::SetParticlesVisible(bool state) {
  // Before Init the canvas is null and the call has no effect.
  if (platform::ui::Canvas* c = canvas.Get(); c != nullptr && c->enabled() != state) c->SetEnabled(state);
}

}  // namespace Cobaltfern
