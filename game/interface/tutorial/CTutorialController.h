#pragma once
// The new-player tutorial: a component of the gameplay root that runs one step at a time, the
// step of the saved tutorial state, from the end of the loading screen on. A finished step sends
// the "Tutorial" analytics event with the state it leaves, stores the next state and starts the
// next step; from Done (or any state without a step) nothing runs.

#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/core/Enums.h"
#include "game/interface/floating/FloatingTypes.h"
#include "platform/core/Object.h"

namespace platform::ui {
class RectTransform;
}

namespace Cobaltfern {

class CPlayerDataManager;
class CTutorialComponent;
class CTutorialHighlight;
class CUiFloatingHand;
class CUiFloatingHandManager;
class CUiLoadingScreen;

// A hand the tutorial asked for: pointing at a button, or swiping from one world point to
// another (no target).
struct STutorialHand {
  platform::Ref<platform::ui::RectTransform> target;
  glm::vec3 origin{0.0f};
  glm::vec3 destination{0.0f};
};

class CTutorialController : public platform::Component {
 public:
  static constexpr glm::vec2 DefaultOffset{250.0f, 250.0f};
  static constexpr float ShowFade = 0.5f;

  // Builds the controller and its highlight under the gameplay root.
  static void Build(platform::GameObject& root);

  // Set by the template.
  platform::Ref<CTutorialHighlight> highlight;

  // Finds the loading screen and the player data; the first step starts when loading is done.
  void Init();
  // The same with the parts given (tests): `loading` may be null, and then nothing waits.
  void Init(CPlayerDataManager* data, CUiLoadingScreen* loading);
  // Releases the running step and the highlight and starts the step of the stored state.
  void ProcessProgress();
  // Leaves the running step for `state`.
  void ChangeState(ETutorialState state);
  // The hole over `target`; presses pass inside `pressTarget` (the target itself when none).
  void ShowHighlight(platform::ui::RectTransform& target, glm::vec2 sizeOffset = DefaultOffset,
                     platform::ui::RectTransform* pressTarget = nullptr);
  void ReleaseHighlight();
  static void LogError(std::string_view message);

  // The step for a state (none for None, Done and any other value).
  static std::unique_ptr<CTutorialComponent> CreateComponent(ETutorialState state);

  // The hands, through the gameplay root's hand manager. The tutorial gives back only the hands
  // it asked for: a hand another caller (the airdrop's crate) shows stays.
  void SpawnHand(const STutorialHand& hand);
  void ReleaseHands();
  // The hands asked for by the running step, in order.
  const std::vector<STutorialHand>& Hands() const { return hands; }

  CTutorialComponent* ActiveComponent() const { return activeComponent.get(); }
  CPlayerDataManager* PlayerDataManager() const { return playerDataManager; }

 protected:
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  void OnLoadingDone();
  void Release(bool destroy);

  std::unique_ptr<CTutorialComponent> activeComponent;
  // Steps left inside one of their own listeners: kept until the next frame, so the call that
  // ended them returns into a live object.
  std::vector<std::unique_ptr<CTutorialComponent>> retired;
  platform::Ref<CUiLoadingScreen> loadingScreen;
  CPlayerDataManager* playerDataManager = nullptr;
  std::vector<STutorialHand> hands;
  struct SSpawnedHand {
    CUiFloatingHand* hand = nullptr;
    SFloatingHandCommand command;
  };
  std::vector<SSpawnedHand> spawned;
  bool listensLoading = false;
};

}  // namespace Cobaltfern
