// The new-player tutorial in the running game: each step from its saved state, the highlight's
// press filter, and the "Tutorial" events.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "../menus/GameMenuFixture.h"
#include "game/arena/CArena.h"
#include "game/arena/CArenaController.h"
#include "game/arena/CArenaLevelController.h"
#include "game/arena/grid/CArenaGrid.h"
#include "game/arena/grid/CArenaGridElement.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitManager.h"
#include "game/core/CGameSystemManager.h"
#include "game/interface/floating/CUiFloatingHandManager.h"
#include "game/interface/menus/EMenuId.h"
#include "game/interface/menus/arena/CMenuArena.h"
#include "game/interface/menus/wheel/CMenuArenaWheel.h"
#include "game/interface/tutorial/CTutorialComponent.h"
#include "game/interface/tutorial/CTutorialController.h"
#include "game/interface/tutorial/CTutorialHighlight.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Task.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Canvas.h"

namespace Cobaltfern {
namespace {

using S = ETutorialState;
// These are paths for the lookups by menu and element (FindUiElement, TakesPresses, Tap).
// HighlightTarget returns the bare object name instead, so tests compare it with "ButtonUnitTank",
// without the menu part.
constexpr const char* kTank = "MenuArena/ButtonUnitTank";
constexpr const char* kHelicopter = "MenuArena/ButtonUnitHelicopter";
constexpr const char* kFight = "MenuArena/ButtonFight";
constexpr const char* kSettings = "MenuArena/ButtonSettings";

// Enter comes first in tests that use the running game: it sets `tutorial`, which Highlight and
// HighlightTarget dereference without a check, and it brings up the arena that UnitAt, BoardPoint
// and Drag need.
class Tutorial : public menutest::GameMenuTest {
 protected:
  // TutorialEvents reads the whole file, so events left by an earlier test would show up in this
  // one's expected list. The removal comes before Enter starts the analytics providers.
  void SetUp() override { platform::Files::Remove(platform::sdk::Analytics::EventsFilePath()); }

  // A player at `state` with `units` on the board, in the arena with its menu open; the
  // tutorial's step is then started as the end of the loading screen starts it.
  void Enter(ETutorialState state, const std::vector<SUnit>& units = {}) {
    StartNewPlayer(6000);
    // The providers start before the tutorial step does, because a step can end inside Enter and
    // its event is then expected in the file. The wait is capped at 10 frames.
    platform::Task<void> analytics = CAnalytics::InitializeProviders();
    for (int i = 0; i < 10 && !analytics.IsCompleted(); ++i) Frames(1);
    // Raised as a loaded record's state would be seen (the helicopter button follows it).
    data->Progress().SetTutorialState(state);
    // Units go into the record before the arena loads, so they come up as saved units, with the
    // reveal that is waited for below.
    for (const SUnit& unit : units) data->Units().AddUnit(unit);
    CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
    for (int i = 0; i < 600 && !ArenaMenuOpened(); ++i) Frames(1);
    ASSERT_TRUE(ArenaMenuOpened());
    Frames(60);  // the camera settles on the arena view
    // The arena's own reveal of the saved units is over.
    WaitFor([&] {
      // The opening step shrinks units to zero and grows them again, so starting it during the
      // reveal would mix two changes of the same scale. An empty board passes at once, as the loop
      // finds no unit to object.
      for (CUnitBase* unit : Arena()->UnitManager->GetUnits()) {
        if (unit->transform().localScale() != glm::vec3(1.0f)) return false;
      }
      return true;
    }, 600);
    tutorial = CGameController::Instance()->TutorialController();
    ASSERT_NE(tutorial, nullptr);
    // This starts the step that belongs to the saved state. A step whose goal is already met can
    // end right here: with a unit in row 2, MoveUnitForward has become PlaySecondLevel by the time
    // Enter returns.
    tutorial->ProcessProgress();
    Frames(1);
  }
  bool ArenaMenuOpened() const {
    // The menu can be missing while the arena loads, and can exist before it is open, so both are
    // checked.
    const auto* menu = manager->GetExistingMenu<CMenuArena>(ToId(EMenuId::Arena));
    return menu != nullptr && menu->MenuState() == ZuvoEngine::EMenuState::Opened;
  }
  static SUnit Board(EUnit kind, int x, int y) { return SUnit::OnBoard(kind, ETeam::Player, glm::ivec2(x, y)); }
  // Read from the player's record and not from the controller, so the tests see the progress that
  // was stored.
  S State() const { return data->Progress().TutorialState; }
  CTutorialHighlight* Highlight() const { return tutorial->highlight.Get(); }
  std::string HighlightTarget() const {
    const platform::ui::RectTransform* target = Highlight()->Target();
    return target != nullptr ? target->gameObject().name() : "";
  }
  static CArena* Arena() {
    const auto* controller = CGameController::Instance()->GameSystemManager()->TryGetController<CArenaController>();
    return controller != nullptr ? controller->Arena() : nullptr;
  }
  // Goes from cell to world position to screen point with the camera as it stands now. The result
  // holds only while the camera is still, which is one reason Enter lets it settle.
  static glm::vec2 BoardPoint(glm::ivec2 cell) {
    const CArenaGridElement* element = Arena()->Grid->GetElement(cell);
    const glm::vec3 screen = CGameController::Instance()->CameraController()->ConvertWorldToScreen(element->Position);
    return glm::vec2(screen.x, screen.y);
  }
  // Frames run between the queued events so that press, move and release are not handled together
  // in one frame. The move is queued twice to the same point, and the whole gesture takes 2 + 5 +
  // 5 + 5 = 17 frames.
  void Drag(glm::ivec2 from, glm::ivec2 to) {
    platform::Input::QueuePointerDown(BoardPoint(from));
    Frames(2);
    platform::Input::QueuePointerMove(BoardPoint(to));
    Frames(5);
    platform::Input::QueuePointerMove(BoardPoint(to));
    Frames(5);
    platform::Input::QueuePointerUp(BoardPoint(to));
    Frames(5);
  }
  CUnitBase* UnitAt(glm::ivec2 cell) const { return Arena()->UnitManager->GetUnit(cell); }
  // The "Tutorial" events' Info, in order.
  static std::vector<std::string> TutorialEvents() {
    // The file holds one JSON object per line. A file that can't be read counts as empty and gives
    // an empty list, while a malformed line makes parse throw and fails the test.
    std::vector<std::string> infos;
    std::istringstream in(platform::Files::ReadAllText(platform::sdk::Analytics::EventsFilePath()).value_or(""));
    for (std::string line; std::getline(in, line);) {
      const auto json = nlohmann::json::parse(line);
      if (json.value("event", "") == "Tutorial") infos.push_back(json["params"]["Info"].get<std::string>());
    }
    return infos;
  }
  void WaitFor(const std::function<bool()>& condition, int frames = 7200) {
    // The condition is tested before each frame, so one that already holds costs no frame. It is
    // called once more in the assertion, so it must have no side effects. The default of 7200
    // frames is 120 s at 60 frames per second.
    for (int i = 0; i < frames && !condition(); ++i) Frames(1);
    ASSERT_TRUE(condition());
  }

  CTutorialController* tutorial = nullptr;
};

TEST_F(Tutorial, EachStateBuildsItsStepAndOnlyTheTenStepsHaveOne) {
  // The rows form a chain: the second state of a row is the first state of the next, from Opening
  // to Done. A new step has to be linked in at both ends.
  const std::vector<std::pair<S, S>> steps = {
      {S::Opening, S::BuyFirstUnit},         {S::BuyFirstUnit, S::PlayFirstLevel}, {S::PlayFirstLevel, S::SpinArenaWheel},
      {S::SpinArenaWheel, S::BuyUnitTank},   {S::BuyUnitTank, S::MergeUnit},       {S::MergeUnit, S::MoveUnitForward},
      {S::MoveUnitForward, S::PlaySecondLevel}, {S::PlaySecondLevel, S::BuyUnitHelicopter},
      {S::BuyUnitHelicopter, S::PlayThirdLevel}, {S::PlayThirdLevel, S::Done}};
  for (const auto& [state, next] : steps) {
    const auto step = CTutorialController::CreateComponent(state);
    ASSERT_NE(step, nullptr) << ToString(state);
    EXPECT_EQ(step->NextState(), next) << ToString(state);
  }
  // Two states build a step for buying a particular vehicle, and the next state alone would not
  // show which one the step asks for, so the unit type is checked too.
  const auto step = CTutorialController::CreateComponent(S::BuyUnitHelicopter);
  const auto* helicopter = dynamic_cast<const CTutorialComponentBuyUnit*>(step.get());
  ASSERT_NE(helicopter, nullptr);
  EXPECT_EQ(helicopter->UnitType(), EUnitType::Helicopter);
  // States without a step, and integers merely cast to the enum, must give null rather than some
  // default step. For Done this is what leaves the controller without an active component.
  for (const S none : {S::None, S::Done, static_cast<S>(11), static_cast<S>(-3)}) {
    EXPECT_EQ(CTutorialController::CreateComponent(none), nullptr);
  }
}

TEST_F(Tutorial, TheFirstStepsLeadToTheBattleAndEachSendsTheStateItLeaves) {
  Enter(S::Opening);
  EXPECT_EQ(HighlightTarget(), "ArenaView");
  // The board is empty, so the opening has no unit to grow and must end by itself within 120
  // frames, or 2 s.
  WaitFor([&] { return State() == S::BuyFirstUnit; }, 120);
  // Only the tank button takes presses now: the rest of the screen is covered.
  EXPECT_EQ(HighlightTarget(), "ButtonUnitTank");
  ASSERT_EQ(tutorial->Hands().size(), 1u);
  EXPECT_EQ(tutorial->Hands()[0].target.Get(), platform::ui::FindUiElement(kTank));
  EXPECT_TRUE(TakesPresses(kTank));
  EXPECT_FALSE(TakesPresses(kFight));
  EXPECT_FALSE(TakesPresses(kSettings));
  EXPECT_FALSE(TakesPresses(kHelicopter));
  Tap(kTank);
  EXPECT_EQ(State(), S::PlayFirstLevel);
  // The state changes within the tap, but the highlight is checked after 40 frames, the same time
  // another test allows for a complete fade-in.
  Frames(40);
  EXPECT_EQ(HighlightTarget(), "ButtonFight");
  EXPECT_FALSE(TakesPresses(kTank));
  Tap(kFight);
  // Leaving the step sends its event at the moment the battle starts.
  EXPECT_EQ(State(), S::SpinArenaWheel);
  // An event carries the name and number of the state being left. SpinArenaWheel is now the
  // current state and has not been left, so three events are expected and not four.
  EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"Opening_1", "BuyFirstUnit_2", "PlayFirstLevel_3"}));
}

// The step tells a purchase by the screen element the unit was stored for. A tank without an
// element and one for the settings button leave the state alone; a tap on the tank button ends the
// step.
TEST_F(Tutorial, TheBuyStepEndsOnAPurchaseNotOnATankMovedOnTheBoard) {
  Enter(S::BuyUnitTank, {Board(EUnit::Tank_01_Pershing, 0, 0)});
  EXPECT_EQ(HighlightTarget(), "ButtonUnitTank");
  // A move on the board stores the unit again, without a screen element.
  data->Units().RemoveUnit(Board(EUnit::Tank_01_Pershing, 0, 0));
  data->Units().AddUnit(Board(EUnit::Tank_01_Pershing, 2, 1));
  // A unit brought for another screen element (a reward's icon) is no purchase either.
  data->Units().AddUnit(EUnit::Tank_01_Pershing, ETeam::Player, &platform::ui::FindUiElement(kSettings)->transform());
  EXPECT_EQ(State(), S::BuyUnitTank);
  // This tap shows that the step was still listening. Without it, a step that never ended would
  // pass the checks above.
  Tap(kTank);
  EXPECT_EQ(State(), S::MergeUnit);
}

TEST_F(Tutorial, TheBuyStepIgnoresAFingerDragOfATankOnTheBoard) {
  Enter(S::BuyUnitHelicopter, {Board(EUnit::Tank_01_Pershing, 0, 0)});
  EXPECT_EQ(HighlightTarget(), "ButtonUnitHelicopter");
  // The board is covered; with the hole moved over it the finger drags the tank there.
  tutorial->ShowHighlight(*manager->GetExistingMenu<CMenuArena>(ToId(EMenuId::Arena))->GetArenaView(), glm::vec2(0.0f));
  Drag({0, 0}, {1, 2});
  // Proves that the drag really moved the tank. Had the press been caught by the cover, the state
  // would be unchanged too and the next check would mean nothing.
  ASSERT_NE(UnitAt({1, 2}), nullptr);
  EXPECT_EQ(State(), S::BuyUnitHelicopter);
  // The hole has to return to the helicopter button first, since the highlight would otherwise
  // catch the tap.
  tutorial->ShowHighlight(*platform::ui::FindUiElement(kHelicopter));
  Tap(kHelicopter);
  EXPECT_EQ(State(), S::PlayThirdLevel);
}

TEST_F(Tutorial, TheMergeStepWaitsForASecondUnitThenSwipesAndEndsOnTheMerge) {
  Enter(S::MergeUnit, {Board(EUnit::Tank_01_Pershing, 0, 0)});
  EXPECT_EQ(HighlightTarget(), "ArenaView");
  EXPECT_TRUE(tutorial->Hands().empty());
  // Another kind changes nothing but the hands are worked out again.
  data->Units().AddUnit(Board(EUnit::Helicopter_01_Hornet, 3, 0));
  // The hands are not checked in the same call that stores the unit: two frames let the step work
  // them out again.
  Frames(2);
  EXPECT_TRUE(tutorial->Hands().empty());
  data->Units().AddUnit(Board(EUnit::Tank_01_Pershing, 1, 1));
  Frames(2);
  ASSERT_EQ(tutorial->Hands().size(), 1u);
  const STutorialHand hand = tutorial->Hands()[0];
  // A swipe over the board is given by two world positions, so the hand has no UI element as its
  // target, unlike the hands that point at buttons.
  EXPECT_EQ(hand.target.Get(), nullptr);
  EXPECT_EQ(hand.origin, UnitAt({0, 0})->transform().position());
  EXPECT_EQ(hand.destination, UnitAt({1, 1})->transform().position());
  EXPECT_EQ(State(), S::MergeUnit);
  // Dropping the tank on the cell of another of its kind merges the two, and that ends the step,
  // not the arrival of the second tank.
  Drag({0, 0}, {1, 1});
  EXPECT_EQ(State(), S::MoveUnitForward);
}

TEST_F(Tutorial, TheMoveStepEndsAtOnceInTheFrontRowElseWhenTheUnitGetsThere) {
  // The front row is y = 2. The unit stands there already, so the step ends during Enter and still
  // sends its event.
  Enter(S::MoveUnitForward, {Board(EUnit::Tank_02_STRV, 1, 2)});
  EXPECT_EQ(State(), S::PlaySecondLevel);
  EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"MoveUnitForward_7"});

  Enter(S::MoveUnitForward, {Board(EUnit::Tank_02_STRV, 1, 0)});
  EXPECT_EQ(State(), S::MoveUnitForward);
  ASSERT_EQ(tutorial->Hands().size(), 1u);
  const glm::vec3 from = UnitAt({1, 0})->transform().position();
  EXPECT_EQ(tutorial->Hands()[0].origin, from);
  // The hand points 4 world units ahead along z from where the unit stands now, so it has to be
  // worked out again after a move that falls short.
  EXPECT_EQ(tutorial->Hands()[0].destination, from + glm::vec3(0.0f, 0.0f, 4.0f));
  Drag({1, 0}, {1, 1});
  // Row 1 is nearer but not the front, so the step goes on with its hand moved to the new cell.
  // The next drag also changes the column, from 1 to 2, which makes no difference: reaching row 2
  // is enough.
  EXPECT_EQ(State(), S::MoveUnitForward);
  ASSERT_EQ(tutorial->Hands().size(), 1u);
  EXPECT_EQ(tutorial->Hands()[0].origin, UnitAt({1, 1})->transform().position());
  Drag({1, 1}, {2, 2});
  EXPECT_EQ(State(), S::PlaySecondLevel);
}

TEST_F(Tutorial, TheMoveStepWithoutItsUnitSaysSoAndWaits) {
  Enter(S::MoveUnitForward);
  // The error must be logged exactly once, not on each frame the step waits, and the state must
  // not skip ahead.
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Tutorial Error - Unknown unit"), 1);
  EXPECT_EQ(State(), S::MoveUnitForward);
}

TEST_F(Tutorial, TheWheelStepEnteredMidBattleShowsNothingUntilTheWheelOpens) {
  // Entered as Done so that no step covers the fight button. The wheel state is set once the
  // battle is running, and ProcessProgress then starts its step from there.
  Enter(S::Done, {Board(EUnit::Tank_02_STRV, 1, 2)});
  Tap(kFight);
  ASSERT_TRUE(Arena()->LevelController->IsBattleActive());
  data->Progress().SetTutorialState(S::SpinArenaWheel);
  tutorial->ProcessProgress();
  Frames(1);
  EXPECT_FALSE(Highlight()->IsOn());
  EXPECT_TRUE(tutorial->Hands().empty());
  // The battle has to play out first, hence the long default limit. The menu may not exist until
  // then, so the null check must come before IsActive.
  WaitFor([&] { return manager->GetExistingMenu<CMenuArenaWheel>(ToId(EMenuId::ArenaWheel)) != nullptr &&
                       manager->GetExistingMenu<CMenuArenaWheel>(ToId(EMenuId::ArenaWheel))->IsActive(); });
  auto* wheel = manager->GetExistingMenu<CMenuArenaWheel>(ToId(EMenuId::ArenaWheel));
  // Highlight and hand differ here: the hole frames the whole wheel area while the hand points at
  // the claim button.
  EXPECT_EQ(Highlight()->Target(), wheel->GetWheelAreaTransform());
  ASSERT_EQ(tutorial->Hands().size(), 1u);
  EXPECT_EQ(tutorial->Hands()[0].target.Get(), wheel->GetButtonClaimTransform());
  EXPECT_EQ(State(), S::SpinArenaWheel);
  // The claim button does not have to accept presses as soon as the menu is active, so the test
  // waits before tapping it. The state is likewise waited for after the tap.
  WaitFor([&] { return TakesPresses("MenuArenaWheel/ButtonClaim"); });
  EXPECT_FALSE(TakesPresses("MenuArenaWheel/ButtonClose"));
  Tap("MenuArenaWheel/ButtonClaim");
  WaitFor([&] { return State() == S::BuyUnitTank; });
}

TEST_F(Tutorial, TheWheelStepBeforeTheBattlePointsAtTheFightButtonUntilTheBattleStarts) {
  Enter(S::SpinArenaWheel, {Board(EUnit::Tank_02_STRV, 1, 2)});
  EXPECT_EQ(HighlightTarget(), "ButtonFight");
  EXPECT_EQ(tutorial->Hands().size(), 1u);
  Tap(kFight);
  // Starting the battle removes the pointers but does not end this step, unlike PlayFirstLevel,
  // which the same tap completes. The state stays until the wheel has been claimed.
  EXPECT_TRUE(tutorial->Hands().empty());
  EXPECT_EQ(Highlight()->Target(), nullptr);
  EXPECT_EQ(State(), S::SpinArenaWheel);
}

TEST_F(Tutorial, AnOpeningCutShortLeavesNoUnitShrunk) {
  Enter(S::Opening, {Board(EUnit::Tank_01_Pershing, 0, 0), Board(EUnit::Tank_01_Pershing, 1, 0)});
  CUnitBase* first = UnitAt({0, 0});
  CUnitBase* second = UnitAt({1, 0});
  EXPECT_EQ(first->transform().localScale(), glm::vec3(0.0f));
  Frames(30);  // the first unit grows, the second waits
  EXPECT_EQ(second->transform().localScale(), glm::vec3(0.0f));
  // Restarted: the step begins again from its start, and a destroyed tutorial leaves the units whole.
  tutorial->ProcessProgress();
  Frames(1);
  EXPECT_EQ(first->transform().localScale(), glm::vec3(0.0f));
  // Destroying the tutorial in mid-step must put both units back to full scale, the one that was
  // growing and the one still waiting. The state stays Opening, as the step was not completed.
  platform::World::Destroy(&tutorial->gameObject());
  Frames(1);
  EXPECT_EQ(first->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(second->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(State(), S::Opening);
}

TEST_F(Tutorial, TheOpeningGrowsEveryUnitThenEnds) {
  Enter(S::Opening, {Board(EUnit::Tank_01_Pershing, 0, 0), Board(EUnit::Helicopter_01_Hornet, 1, 0)});
  // Units grow one after another, so the time needed rises with their number: two units get 200
  // frames here, where the empty board gets 120.
  WaitFor([&] { return State() == S::BuyFirstUnit; }, 200);
  EXPECT_EQ(UnitAt({0, 0})->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(UnitAt({1, 0})->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(Tutorial, TheHighlightCatchesPressesOutsideItsTargetOnly) {
  Enter(S::Done);
  CTutorialHighlight* highlight = Highlight();
  EXPECT_FALSE(highlight->IsOn());
  EXPECT_TRUE(TakesPresses(kTank));
  EXPECT_TRUE(TakesPresses(kFight));
  auto* menu = manager->GetExistingMenu<CMenuArena>(ToId(EMenuId::Arena));
  tutorial->ShowHighlight(*menu->GetButtonFightTransform(), glm::vec2(400.0f));
  EXPECT_TRUE(TakesPresses(kFight));
  EXPECT_FALSE(TakesPresses(kTank));
  // Inside the hole but outside the target: caught.
  const platform::Rect fight = menu->GetButtonFightTransform()->ScreenRect();
  // True means the highlight takes the press itself and false lets it through to what lies below.
  // With an offset of 400 the hole reaches 200 pixels past each side of the button, so a point 20
  // pixels to its left is in the hole and still caught.
  EXPECT_TRUE(highlight->IsRaycastLocationValid(glm::vec2(fight.x - 20.0f, fight.y + fight.height * 0.5f)));
  EXPECT_FALSE(highlight->IsRaycastLocationValid(glm::vec2(fight.x + 1.0f, fight.y + 1.0f)));
  Frames(40);
  EXPECT_EQ(highlight->CanvasGroup()->alpha, 1.0f);
  // Moving to another target: no fade out and in.
  tutorial->ShowHighlight(*menu->GetButtonTransform(EUnitType::Tank));
  // Checked before another frame runs, so a fade restarted by the new target would show as an
  // alpha below 1.
  EXPECT_EQ(highlight->CanvasGroup()->alpha, 1.0f);
  EXPECT_TRUE(TakesPresses(kTank));
  EXPECT_FALSE(TakesPresses(kFight));
  // The hole frames the target grown by the offset, centred on it.
  const platform::Rect tank = menu->GetButtonTransform(EUnitType::Tank)->ScreenRect();
  const platform::Rect hole = highlight->content->ScreenRect();
  // The default offset adds 250 to the width, 125 on either side, which keeps the centres equal.
  EXPECT_NEAR(hole.width, tank.width + 250.0f, 0.01f);
  EXPECT_NEAR(hole.x + hole.width * 0.5f, tank.x + tank.width * 0.5f, 0.01f);
  // Released, it fades out and takes nothing at once.
  tutorial->ReleaseHighlight();
  // Press handling is let go at once and does not wait for the fade, which is checked 30 frames
  // later.
  EXPECT_TRUE(TakesPresses(kFight));
  EXPECT_FALSE(highlight->IsRaycastLocationValid(glm::vec2(1.0f)));
  Frames(30);
  EXPECT_EQ(highlight->CanvasGroup()->alpha, 0.0f);
}

TEST_F(Tutorial, TheTutorialGivesBackOnlyTheHandsItShowed) {
  Enter(S::BuyFirstUnit);
  CUiFloatingHandManager* hands = CGameController::Instance()->FloatingHandManager();
  ASSERT_NE(hands, nullptr);
  EXPECT_EQ(hands->ActiveCount(), 1);
  // Another caller's hand (the airdrop's crate) beside the tutorial's.
  CUiFloatingHand* crate =
      hands->Spawn(EFloatingHandType::Point, SFloatingHandCommand(EFloatingHandSpace::World, glm::vec3(1.0f), glm::vec3(2.0f)));
  ASSERT_NE(crate, nullptr);
  Tap(kTank);  // the step ends: its hand goes, the crate's stays
  Frames(2);
  EXPECT_EQ(State(), S::PlayFirstLevel);
  EXPECT_EQ(hands->GetActiveObject(crate->Index), crate);
  EXPECT_EQ(crate->Command().OriginPosition, glm::vec3(1.0f));
  // The crate's caller gives back every hand at once and shows its hand again: the next
  // release of the tutorial does not take that one either.
  hands->Release();
  CUiFloatingHand* again =
      hands->Spawn(EFloatingHandType::Point, SFloatingHandCommand(EFloatingHandSpace::World, glm::vec3(3.0f), glm::vec3(4.0f)));
  // The tutorial's own hand went back with all the others, and the new hand can sit in a place the
  // tutorial used before. The release must therefore not rely on what it once held.
  tutorial->ReleaseHands();
  Frames(2);
  EXPECT_EQ(hands->GetActiveObject(again->Index), again);
}

TEST_F(Tutorial, DoneRunsNoStep) {
  Enter(S::Done);
  // Null is the normal value when no step runs, so callers of ActiveComponent have to allow for
  // it.
  EXPECT_EQ(tutorial->ActiveComponent(), nullptr);
  EXPECT_FALSE(Highlight()->IsOn());
  EXPECT_TRUE(TakesPresses(kHelicopter));
}

}  // namespace
}  // namespace Cobaltfern
