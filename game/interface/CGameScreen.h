#pragma once
// The gameplay root's screen overlays: the transition panel that covers the world while a game
// system is switched, the battle-result background, the battle overlay animation, and the
// input-block set whose blocker covers the UI while any reason holds.

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/CEvent.h"
#include "game/core/Enums.h"
#include "game/interface/EInputBlockType.h"
#include "platform/core/Object.h"
#include "platform/render/RenderTypes.h"

namespace platform {
class Animation;
}
namespace platform::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace platform::ui

namespace Cobaltfern {

class CCameraController;
class CGameScreen;

// A full-screen panel that slides up over the screen and away again.
class CGameScreenTransition : public platform::Component {
 public:
  static constexpr float TransitionDuration = 0.5f;

  // Result tints: base colours for the backgrounds, light ones for the transition edges.
  platform::Color Red{0.152f, 0.043f, 0.043f, 1.0f};
  platform::Color Green{0.035f, 0.117f, 0.058f, 1.0f};
  platform::Color Yellow{0.152f, 0.078f, 0.043f, 1.0f};
  platform::Color RedLight{0.2745f, 0.0588f, 0.0588f, 1.0f};
  platform::Color GreenLight{0.047f, 0.1921f, 0.0901f, 1.0f};
  platform::Color YellowLight{0.26f, 0.08f, 0.04f, 1.0f};

  // Set by the template.
  platform::ui::RectTransform* content = nullptr;
  platform::ui::RectTransform* transitionRectTransform = nullptr;
  std::vector<platform::ui::Image*> transitions;
  std::vector<platform::ui::Image*> backgrounds;

  void Init();
  void SetState(bool state);
  // -1 below the screen, 0 covering it, 1 above it.
  void SetPosition(float parameter);
  void ShowTransition(std::function<void()> onComplete);
  void HideTransition(std::function<void()> onComplete);
  void ShowLoading(std::function<void()> loadingAction, std::function<void()> onComplete);
  void SetColor(EBattleResult result);
  bool IsProcessing() const { return static_cast<bool>(movement); }
  bool IsActive() const { return isActive; }
  float TransitionHeight() const { return transitionHeight; }
  float Position() const { return position; }

 private:
  platform::Routine SlideIn();
  platform::Routine SlideOut();
  // Stops a running slide; its end action still runs.
  void StopMovement();
  // The slide's natural end: forget the routine, then run the end action.
  void RunEnd();

  std::function<void()> pendingEnd;
  platform::ui::RectTransform* rectTransform = nullptr;
  platform::ui::CanvasGroup* canvasGroup = nullptr;
  CCameraController* cameraController = nullptr;
  platform::RoutineHandle movement;
  float transitionHeight = 0.0f;
  float position = -1.0f;
  bool isActive = false;
};

// The overlay played when a battle begins.
class CGameScreenBattle : public platform::Component {
 public:
  static constexpr const char* ClipName = "BattleBegins";

  platform::Animation* anim = nullptr;
  platform::ui::CanvasGroup* canvasGroup = nullptr;

  void Init();
  void Release();
  void Show(std::function<void()> loadingAction);
  // Runs the kept action once and forgets it (the overlay's clip calls it when the screen is covered).
  void ProcessLoading();
  bool IsProcessing() const;

 protected:
  void OnDestroyed() override { loadingAction = nullptr; }

 private:
  std::function<void()> loadingAction;
};

// The input blocker: active exactly while its set of reasons is not empty.
class CGameScreenBlock : public platform::Component {
 public:
  void SetOwner(CGameScreen* owner) { gameScreen = owner; }
  void SetState(EInputBlockType type, bool state);
  void UpdateBlock();
  bool IsActive() const { return isActive; }
  const std::set<EInputBlockType>& ActiveSet() const { return activeSet; }

 private:
  std::set<EInputBlockType> activeSet;
  CGameScreen* gameScreen = nullptr;
  bool isActive = false;
};

class CUiCurrency;

class CGameScreen : public platform::Component {
 public:
  // Canvas orders: the result background under the menus; the transition and the blocker over all.
  static constexpr int SortingOrder = 50;
  static constexpr int UnderlaySortingOrder = 5;
  static constexpr int OverlaySortingOrder = 1000;

  // Builds the screen's objects under `parent` (the gameplay root's template).
  static void Build(platform::GameObject& parent);

  CGameScreenTransition* transition = nullptr;
  CGameScreenTransition* background = nullptr;
  CGameScreenBattle* battle = nullptr;
  // The balance counters on the screen (the coins, top left), over the menus and the result, so
  // the coins a battle or the wheel pays fly to a counter the player sees. Found at Init.
  std::vector<CUiCurrency*> currencies;

  void Init();
  void BlockUiInput(EInputBlockType type, bool state);
  bool IsScreenBlocked() const;
  bool IsProcessing() const;
  void ShowTransition(std::function<void()> onComplete);
  void HideTransition(std::function<void()> onComplete);
  void ShowBackground(EBattleResult result, std::function<void()> onComplete);
  void HideBackground(std::function<void()> onComplete);
  void PlayBattleAnimation(std::function<void()> loadingAction);
  void ShowLoading(EBattleResult result, std::function<void()> loadingAction, std::function<void()> onComplete);

  CGameScreenBlock* ScreenBlock() const { return screenBlock; }

  // Adds or removes a reason on the gameplay root's game screen, when there is one.
  static void Block(EInputBlockType type, bool state);

  // Holds a reason while it lives (a routine that is stopped early still frees the screen).
  class ScopedBlock {
   public:
    explicit ScopedBlock(EInputBlockType type) : type_(type) { Block(type_, true); }
    ~ScopedBlock() { Release(); }
    ScopedBlock(const ScopedBlock&) = delete;
    ScopedBlock& operator=(const ScopedBlock&) = delete;
    void Release() {
      if (held_) Block(type_, false);
      held_ = false;
    }

   private:
    EInputBlockType type_;
    bool held_ = true;
  };

  ZuvoEngine::CEvent<bool> OnBlockChanged;

 protected:
  void OnDestroyed() override { OnBlockChanged.RemoveAllListeners(); }

 private:
  CGameScreenBlock* screenBlock = nullptr;
};

}  // namespace Cobaltfern
