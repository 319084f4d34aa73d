#pragma once
// The on-screen balance of one currency: an icon and a CUiNumber that follows the player's
// balance. Spending and changes without a screen point count at once; currency earned at a point
// of the screen flies there as coin particles to the counter, and the counter punches and counts
// up when they have arrived. The latest balance is always the one counted to, so quick earnings
// end on the right total.
//
// The coin emitter comes from the particle module registry: whoever owns the modules (the
// gameplay root's particles manager) installs the lookup with SetParticleModuleLookup. Without a
// lookup or a module the counter counts at once.

#include <functional>

#include "game/core/CPlayerDataCurrency.h"
#include "game/core/Enums.h"
#include "game/core/Quad.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class Image;
class RectTransform;
}  // namespace platform::ui

namespace ZuvoEngine {
class CUiSheetParticleModule;
}

namespace Cobaltfern {

class CConfigCurrency;
class CPlayerDataManager;
class CUiNumber;

class CUiCurrency : public platform::Component {
 public:
  using ParticleModuleLookup = std::function<ZuvoEngine::CUiSheetParticleModule*(EParticleModule)>;

  // How the counters find the particle module of an id (none: counters count without coins).
  // The module of a currency's coins is the particles manager's CurrencyToParticles.
  static void SetParticleModuleLookup(ParticleModuleLookup lookup);

  // Set by the template.
  ECurrency currency = ECurrency::SoftCurrency;
  platform::Ref<platform::ui::Image> icon;
  platform::Ref<CUiNumber> label;

  // Set-up from the gameplay root: its player data, the currency's record and coin module.
  void Init();
  // Set-up with what the counter needs; any of them may be missing (no balance to follow, no
  // icon, no coins).
  void Init(CPlayerDataManager* playerData, ZuvoEngine::CUiSheetParticleModule* module, const CConfigCurrency* config);

  // Stores the balance to count to; with force, shows it at once.
  void UpdateLabel(const Quad& value, bool force);
  // Counts the label to the stored balance.
  void CountValue();
  void OnCurrencyChanged(SCurrency changed, SCurrencyChangeData change);
  // The coins arrived: punch, then count.
  void OnParticleHit();
  // A punch of the counter's scale, unless one is running.
  void Scale();
  void RegisterEvents();
  void UnregisterEvents();

  const Quad& TargetValue() const { return targetValue; }
  EParticleModule ModuleType() const { return moduleType; }
  bool IsPunching() const { return scaleTween.IsActive(); }

 protected:
  void OnDestroyed() override;

 private:
  void EmitParticles(const SCurrencyChangeData& change);

  CPlayerDataManager* playerDataManager = nullptr;
  platform::Ref<ZuvoEngine::CUiSheetParticleModule> particleModule;
  EParticleModule moduleType = EParticleModule::None;
  platform::Ref<platform::ui::RectTransform> rectTransform;
  platform::TweenHandle scaleTween;
  Quad targetValue = Quad::Zero;
  bool initialised = false;
  bool registered = false;
};

}  // namespace Cobaltfern
