#pragma once
// The gameplay root's registry of UI particle emitters by id: the coins that fly into the
// currency counters when currency is earned at a point of the screen. The emitters sit on the
// manager's own canvas, over the menus, so the coins fly over everything the player sees.
//
// The manager installs itself as the counters' lookup (CUiCurrency::SetParticleModuleLookup)
// when it is created, so a counter set up before the manager's Init (the arena menu is set up
// with the menu manager) still finds its coins.

#include <vector>

#include "game/core/Enums.h"
#include "platform/core/Component.h"

namespace platform::ui {
class Canvas;
}

namespace ZuvoEngine {
class CUiSheetParticleModule;
}

namespace Cobaltfern {

class CParticlesManager : public platform::Component {
 public:
  static constexpr const char* ObjectName = "ParticlesManager";
  // Over the menus (10) and the unit-bought icons (20), under the game screen's panels (50).
  static constexpr int SortingOrder = 30;

  struct SParticleModule {
    EParticleModule Id = EParticleModule::None;
    platform::Ref<ZuvoEngine::CUiSheetParticleModule> Module;
  };

  // Builds the manager's canvas under `parent` (the gameplay root) with the coin emitter.
  static void Build(platform::GameObject& parent);

  // The module of a currency's particles: Coins for the soft currency; any other currency is
  // logged as "Wrong currency type: {0}" and has none.
  static EParticleModule CurrencyToParticles(ECurrency currency);

  // Set by the template builder.
  std::vector<SParticleModule> modules;

  // Finds the canvas and sets up every module.
  void Init();
  // The module of the first entry with that id; an id no entry has is logged as
  // "Particle module {0} not found" and gives null.
  ZuvoEngine::CUiSheetParticleModule* operator[](EParticleModule id) const;
  // Shows or hides every particle (the canvas).
  void SetParticlesVisible(bool state);

  platform::ui::Canvas* ParticlesCanvas() const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  platform::Ref<platform::ui::Canvas> canvas;
};

}  // namespace Cobaltfern
