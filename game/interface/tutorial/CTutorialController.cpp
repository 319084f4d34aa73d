/*
 * Runs the tutorial as a chain of step objects, one alive at a time, chosen by the state in the
 * player's progress. Init waits for the loading screen, then ProcessProgress releases the old
 * step, builds the one for the stored state and starts it; OnUpdate feeds it the frame time.
 * ChangeState stores a new state and goes through ProcessProgress again, so both the first start
 * and later moves share one path. The highlight and the pointing hands are reached through this
 * controller. What the controller shows with hands is remembered here, so that only those are
 * given back.
 */
#include "game/interface/tutorial/CTutorialController.h"

#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/interface/CUiLoadingScreen.h"
#include "game/interface/floating/CUiFloatingHandManager.h"
#include "game/interface/tutorial/CTutorialComponent.h"
#include "game/interface/tutorial/CTutorialHighlight.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Cobaltfern {

// Only creates the objects, with the highlight as a child of the controller's own object. Nothing
// runs until Init is called.
void CTutorialController::Build(platform::GameObject& root) {
  platform::GameObject* object = platform::GameObject::Create("TutorialController", &root.transform());
  auto* controller = object->AddComponent<CTutorialController>();
  controller->highlight = CTutorialHighlight::Build(object->transform());
}

void CTutorialController::Init() {
  CPlayerDataManager* data = CGameController::IsNull() ? nullptr : CGameController::Instance()->PlayerDataManager();
  CUiLoadingScreen* loading = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->LoadingScreen();
  if (loading == nullptr) {
    // No start-up screen (a bare gameplay root): nothing tells the tutorial to begin.
    playerDataManager = data;
    if (CTutorialHighlight* h = highlight.Get()) h->Init();
    return;
  }
  Init(data, loading);
}

void CTutorialController::Init(CPlayerDataManager* data, CUiLoadingScreen* loading) {
  // Stored before the loading check, because ProcessProgress reads it and gives up when it is
  // null.
  playerDataManager = data;
  loadingScreen = loading;
  if (CTutorialHighlight* h = highlight.Get()) h->Init();
  // A null screen here starts the step at once, unlike the Init without arguments, which returns
  // before reaching this point.
  if (loading == nullptr) {
    ProcessProgress();
    return;
  }
  loading->OnLoadingDone.AddListener({this, &CTutorialController::OnLoadingDone});
  // Remembered so that OnDestroyed removes the listener only if it was really added.
  listensLoading = true;
}

void CTutorialController::OnLoadingDone() { ProcessProgress(); }

void CTutorialController::ProcessProgress() {
  // The move leaves activeComponent null, so the early returns below end with no step running.
  if (activeComponent) {
    activeComponent->Release();
    retired.push_back(std::move(activeComponent));
  }
  // Released before the new step starts; done later, it would take down a highlight that the step
  // shows in Process.
  if (CTutorialHighlight* h = highlight.Get()) h->Release(false);
  if (playerDataManager == nullptr) return;
  const ETutorialState state = playerDataManager->Progress().TutorialState;
  activeComponent = CreateComponent(state);
  if (!activeComponent) return;
  platform::Log::Info("Tutorial step {}", state);
  // activeComponent is already set here, so a ChangeState made from inside Process finds this step
  // and parks it in retired instead of destroying it in the middle of its own call.
  activeComponent->Init(*this);
  activeComponent->Process();
}

void CTutorialController::ChangeState(ETutorialState state) {
  if (playerDataManager == nullptr) return;
  // Must come before SetTutorialState, which overwrites the state being left: going from Opening
  // to BuyFirstUnit reports Opening.
  CAnalytics::ProgressTutorial(playerDataManager->Progress().TutorialState);
  playerDataManager->Progress().SetTutorialState(state);
  ProcessProgress();
}

std::unique_ptr<CTutorialComponent> CTutorialController::CreateComponent(ETutorialState state) {
  using S = ETutorialState;
  // The first argument is the state that follows in the chain, so the order of the tutorial is set
  // here and not by the enum. To insert a step, give it a case and pass its state in the case
  // before it. One class can serve several states: CTutorialComponentBuyUnit is built for three,
  // with a different successor or unit type.
  switch (state) {
    case S::Opening: return std::make_unique<CTutorialComponentOpening>(S::BuyFirstUnit);
    case S::BuyFirstUnit: return std::make_unique<CTutorialComponentBuyUnit>(S::PlayFirstLevel, EUnitType::Tank);
    case S::PlayFirstLevel: return std::make_unique<CTutorialComponentPlayLevel>(S::SpinArenaWheel);
    case S::SpinArenaWheel: return std::make_unique<CTutorialComponentSpinWheel>(S::BuyUnitTank);
    case S::BuyUnitTank: return std::make_unique<CTutorialComponentBuyUnit>(S::MergeUnit, EUnitType::Tank);
    case S::MergeUnit: return std::make_unique<CTutorialComponentMergeUnit>(S::MoveUnitForward, EUnit::Tank_02_STRV);
    case S::MoveUnitForward: return std::make_unique<CTutorialComponentMoveUnit>(S::PlaySecondLevel);
    case S::PlaySecondLevel: return std::make_unique<CTutorialComponentPlayLevel>(S::BuyUnitHelicopter);
    case S::BuyUnitHelicopter:
      return std::make_unique<CTutorialComponentBuyUnit>(S::PlayThirdLevel, EUnitType::Helicopter);
    case S::PlayThirdLevel: return std::make_unique<CTutorialComponentPlayLevel>(S::Done);
    default: return nullptr;
  }
}

void CTutorialController::ShowHighlight(platform::ui::RectTransform& target, glm::vec2 sizeOffset,
                                        platform::ui::RectTransform* pressTarget) {
  if (CTutorialHighlight* h = highlight.Get()) h->Show(target, sizeOffset, ShowFade, pressTarget);
}

void CTutorialController::ReleaseHighlight() {
  if (CTutorialHighlight* h = highlight.Get()) h->Release(false);
}

void CTutorialController::LogError(std::string_view message) { platform::Log::Error("Tutorial Error - {}", message); }

namespace {

CUiFloatingHandManager* HandManager() {
  return CGameController::IsNull() ? nullptr : CGameController::Instance()->FloatingHandManager();
}

bool SameCommand(const SFloatingHandCommand& a, const SFloatingHandCommand& b) {
  return a.Space == b.Space && a.TargetTransform == b.TargetTransform && a.OriginPosition == b.OriginPosition &&
         a.TargetPosition == b.TargetPosition;
}

}  // namespace

void CTutorialController::SpawnHand(const STutorialHand& hand) {
  // Recorded before the manager is looked up, so Hands() lists the request even when no hand can
  // be shown.
  hands.push_back(hand);
  CUiFloatingHandManager* manager = HandManager();
  if (manager == nullptr) return;
  const platform::ui::RectTransform* target = hand.target.Get();
  // A live target wins over the two points; without one, the hand runs from origin to destination.
  const SFloatingHandCommand command =
      target != nullptr ? SFloatingHandCommand(EFloatingHandSpace::Screen, &target->transform())
                        : SFloatingHandCommand(EFloatingHandSpace::Screen, hand.origin, hand.destination);
  // The command is kept beside the pointer because ReleaseHands needs both to recognise the hand
  // later.
  if (CUiFloatingHand* shown = manager->Spawn(EFloatingHandType::Point, command)) spawned.push_back({shown, command});
}

void CTutorialController::ReleaseHands() {
  hands.clear();
  CUiFloatingHandManager* manager = HandManager();
  if (manager != nullptr) {
    for (const SSpawnedHand& entry : spawned) {
      // Only a hand still out with the tutorial's command: one given back by another caller's
      // Release and handed out to it again is not the tutorial's any more.
      if (manager->GetActiveObject(entry.hand->Index) == entry.hand && SameCommand(entry.hand->Command(), entry.command)) {
        manager->Return(entry.hand);
      }
    }
  }
  // Cleared even when there is no manager, so no pointer to a hand outlives this call.
  spawned.clear();
}

void CTutorialController::OnUpdate() {
  // Cleared before the update, so a step that is retired during UpdateComponent below lives on
  // until the next frame.
  retired.clear();
  if (activeComponent) activeComponent->UpdateComponent(platform::Time::deltaTime());
}

// Destroys the running step directly, without parking it in retired, so it must not be reached
// from inside a step's own call. `destroy` is passed on to the highlight, which then skips its
// fade.
void CTutorialController::Release(bool destroy) {
  if (activeComponent) {
    activeComponent->Release();
    activeComponent.reset();
  }
  retired.clear();
  if (CTutorialHighlight* h = highlight.Get()) h->Release(destroy);
}

void CTutorialController::OnDestroyed() {
  if (listensLoading) {
    // The loading screen is held by a Ref because it can be gone before this component is.
    if (CUiLoadingScreen* loading = loadingScreen.Get()) {
      loading->OnLoadingDone.RemoveListener({this, &CTutorialController::OnLoadingDone});
    }
    listensLoading = false;
  }
  Release(true);
}

}  // namespace Cobaltfern
