/*
 * Keeps one currency's label in step with the player's balance. Init ties the counter to the
 * player data, and from then on OnCurrencyChanged stores the new balance and EmitParticles decides
 * whether the label counts at once or after coins have landed. Both ways end in CountValue, which
 * reads the stored balance and not the amount of the change. The lookup for coin modules is shared
 * by all counters and is read only during Init.
 */
#include "game/interface/widgets/CUiCurrency.h"

#include <glm/vec3.hpp>

#include "engine/presentation/animation/CUiSheetParticleModule.h"
#include "game/core/CBaseGame.h"
#include "game/core/CConfigRecords.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/interface/tooltip/CParticlesManager.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/WidgetSprites.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {
namespace {

// Built on first use, so a lookup can be installed before any counter exists.
CUiCurrency::ParticleModuleLookup& Lookup() {
  static CUiCurrency::ParticleModuleLookup lookup;
  return lookup;
}

}  // namespace

// Counters already set up keep the module they found; only a later Init sees the new lookup.
void CUiCurrency::SetParticleModuleLookup(ParticleModuleLookup lookup) { Lookup() = std::move(lookup); }

void CUiCurrency::Init() {
  CPlayerDataManager* playerData = CGameController::IsNull() ? nullptr : CGameController::Instance()->PlayerDataManager();
  const CConfigCurrency* config = nullptr;
  if (!CBaseGame::IsNull()) {
    if (const CResources* resources = CBaseGame::Instance()->Resources()) {
      config = resources->Currencies().GetConfig(currency);
    }
  }
  ZuvoEngine::CUiSheetParticleModule* module = nullptr;
  const EParticleModule type = CParticlesManager::CurrencyToParticles(currency);
  // Calling an empty std::function throws, so it is tested first.
  if (Lookup() && type != EParticleModule::None) module = Lookup()(type);
  Init(playerData, module, config);
}

void CUiCurrency::Init(CPlayerDataManager* playerData, ZuvoEngine::CUiSheetParticleModule* module,
                       const CConfigCurrency* config) {
  // Must run while playerDataManager still holds the old pointer. Otherwise the old listener would
  // stay, and RegisterEvents would skip the new one because `registered` is still true.
  UnregisterEvents();
  playerDataManager = playerData;
  moduleType = CParticlesManager::CurrencyToParticles(currency);
  particleModule = module;
  rectTransform = &platform::ui::EnsureRectTransform(gameObject());
  initialised = true;
  // Resets the label's current value to -1, so that even a balance of zero differs from it and
  // gets written below.
  if (CUiNumber* number = label.Get()) number->Init();
  RegisterEvents();
  if (platform::ui::Image* picture = icon.Get(); picture != nullptr && config != nullptr) {
    if (const std::string* path = config->GetIcon(ECurrencySize::Small)) {
      if (const platform::Sprite* sprite = WidgetSprites::Find(*path)) {
        picture->SetSprite(*sprite);
        picture->SetNativeSize();
      } else {
        platform::Log::Error("No picture is drawn for the sprite {}", *path);
      }
    }
  }
  const Quad balance = playerDataManager != nullptr ? playerDataManager->Currency().GetCurrency(currency).Value : Quad::Zero;
  // Force writes the balance without counting up from the start value. The CountValue after it
  // then finds the label already there and does nothing.
  UpdateLabel(balance, true);
  CountValue();
}

void CUiCurrency::RegisterEvents() {
  // The flag keeps a second call from adding the listener twice.
  if (registered || playerDataManager == nullptr) return;
  playerDataManager->Currency().OnCurrencyChanged.AddListener({this, &CUiCurrency::OnCurrencyChanged});
  registered = true;
}

void CUiCurrency::UnregisterEvents() {
  if (!registered || playerDataManager == nullptr) return;
  playerDataManager->Currency().OnCurrencyChanged.RemoveListener({this, &CUiCurrency::OnCurrencyChanged});
  registered = false;
}

void CUiCurrency::OnDestroyed() {
  if (initialised) UnregisterEvents();
}

void CUiCurrency::UpdateLabel(const Quad& value, bool force) {
  targetValue = value;
  // Without force the label stays as it is until the next CountValue.
  if (!force) return;
  if (CUiNumber* number = label.Get()) number->Set(value);
}

void CUiCurrency::CountValue() {
  if (CUiNumber* number = label.Get()) number->Count(targetValue);
}

void CUiCurrency::OnCurrencyChanged(SCurrency changed, SCurrencyChangeData change) {
  if (changed.Id != currency) return;
  // Stored before any coin flies. With 100 on the label, earning 50 and then 20 stores 150 and
  // then 170; if the first coins land after both, the label counts straight to 170 and the second
  // landing changes nothing.
  targetValue = changed.Value;
  EmitParticles(change);
}

void CUiCurrency::EmitParticles(const SCurrencyChangeData& change) {
  if (!(change.ValueDifference > Quad::Zero) || !change.Position) {
    CountValue();
    return;
  }
  ZuvoEngine::CUiSheetParticleModule* module = particleModule.Get();
  const CConfigParticlesAmount* amounts = CConfigParticlesAmount::Instance();
  // Without the amounts config a single particle stands for the whole earning.
  const int count = amounts != nullptr ? amounts->Convert(change.ValueDifference, moduleType) : 1;
  if (module == nullptr || count <= 0 || !module->gameObject().activeInHierarchy()) {
    // Nothing can fly (an emitter switched off would never land its coins): the counter takes
    // the earning at once.
    OnParticleHit();
    return;
  }
  const platform::Ref<CUiCurrency> self(this);
  // The coins may land after the counter is gone, so the callback holds a Ref. It may also run
  // repeatedly: Scale ignores hits during a punch, and the label ignores a target it is already
  // counting to.
  module->Emit(count, 0.0f, *change.Position, &gameObject(), nullptr, [self](const platform::Guid&) {
    if (CUiCurrency* counter = self.Get()) counter->OnParticleHit();
  });
}

void CUiCurrency::OnParticleHit() {
  Scale();
  CountValue();
}

void CUiCurrency::Scale() {
  // Hits within the 0.4 seconds of a running punch do not restart it.
  if (scaleTween.IsActive()) return;
  scaleTween = platform::Tweens::PunchScale(transform(), glm::vec3(0.3f), 0.4f, 0, 0.0f);
  const platform::Ref<CUiCurrency> self(this);
  scaleTween.OnComplete([self] {
    if (CUiCurrency* counter = self.Get()) counter->scaleTween = {};
  });
}

}  // namespace Cobaltfern
