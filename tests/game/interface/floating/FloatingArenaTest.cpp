// The arena's floating canvases in the whole game: a health bar per unit in a battle (one back on
// its unit's death, the rest at the end), damage numbers over hit enemies only (red for a
// critical hit) and their timing, tier badges on the board between battles (a merge returns two
// and shows one; the blur fades them), and the pools sized so a full battle makes no canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/arena/CArena.h"
#include "game/arena/camera/CCameraController.h"
#include "game/interface/floating/CUiFloatingHealthManager.h"
#include "game/interface/floating/CUiFloatingNumberManager.h"
#include "game/interface/floating/CUiFloatingTierManager.h"
#include "game/interface/floating/FloatingLook.h"
#include "game/interface/widgets/CUiNumber.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Canvas.h"
#include "tests/game/arena/battle/BattleFixture.h"

namespace Cobaltfern::testing {
namespace {

// Runs against the arena that the battle fixture sets up and reads its three floating managers.
// Two kinds of count matter throughout: what is filed under a unit changes at once when the unit
// dies, merges or enters battle, while the active count drops only once a late update has handed
// the canvas back. That is why many checks of ActiveCount() come after Frames(1) and checks of
// filed entries need not.
class FloatingArenaTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    arena = platform::World::FindObjectOfType<CArena>();
    // A fatal failure here ends SetUp before the pointer is used, and the test body is then
    // skipped.
    ASSERT_NE(arena, nullptr);
    health = arena->FloatingHealthManager;
    numbers = arena->FloatingNumberManager;
    tiers = arena->FloatingTierManager;
    ASSERT_NE(health, nullptr);
    ASSERT_NE(numbers, nullptr);
    ASSERT_NE(tiers, nullptr);
  }

  // A copy, players first and enemies after, so its size still gives the starting count once units
  // have died.
  std::vector<CUnitBase*> All() const {
    std::vector<CUnitBase*> all = Team(ETeam::Player);
    for (CUnitBase* unit : Team(ETeam::Enemy)) all.push_back(unit);
    return all;
  }
  // Reports a hit without dealing damage to the unit's health, then picks out the number that was
  // not active before. Returns null when the hit shows no number, so callers assert on the result.
  CUiFloatingNumber* Hit(CUnitBase* target, std::int64_t value, EDamageType type) {
    const int before = numbers->CanvasCount();
    std::vector<CUiFloatingNumber*> shownBefore;
    numbers->ForEachActive([&](CUiFloatingNumber* number) { shownBefore.push_back(number); });
    units->ReportUnitDamaged(SDamageInfo{target, value, type});
    CUiFloatingNumber* shown = nullptr;
    numbers->ForEachActive([&](CUiFloatingNumber* number) {
      if (std::find(shownBefore.begin(), shownBefore.end(), number) == shownBefore.end()) shown = number;
    });
    EXPECT_EQ(numbers->CanvasCount(), before);  // taken from the pool, none made
    return shown;
  }

  CArena* arena = nullptr;
  CUiFloatingHealthManager* health = nullptr;
  CUiFloatingNumberManager* numbers = nullptr;
  CUiFloatingTierManager* tiers = nullptr;
};

TEST_F(FloatingArenaTest, EveryUnitInABattleHasABarThatGoesBackWithItsUnitOrAtTheEnd) {
  for (int i = 0; i < 4; ++i) Buy(EUnit::Tank_01_Pershing);
  EXPECT_EQ(health->ActiveCount(), 0);
  const int made = health->CanvasCount();
  ASSERT_TRUE(level->TryStartBattle());
  const std::vector<CUnitBase*> all = All();
  // Four bought units and at least one enemy.
  ASSERT_GE(all.size(), 5u);
  EXPECT_EQ(health->FiledBars(), static_cast<int>(all.size()));
  EXPECT_EQ(health->ActiveCount(), static_cast<int>(all.size()));
  EXPECT_EQ(health->CanvasCount(), made);  // the pools were big enough
  for (CUnitBase* unit : all) {
    CUiFloatingHealth* bar = health->BarOf(unit);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Unit(), unit);
    EXPECT_EQ(bar->Type(), unit->Blackboard().Team == ETeam::Player ? EFloatingHealthType::Player
                                                                     : EFloatingHealthType::Enemy);
  }

  // The bar follows its unit's health share.
  CUnitBase* enemy = Team(ETeam::Enemy).front();
  // Half the full health goes, so the share should land near 0.5. The 0.75 bound below makes sure
  // the bar really moved, since bar and unit would also agree if both had stayed at 1.
  enemy->Health().DealDamage(enemy->Health().MaxHealth() / 2, EDamageType::Normal);
  Frames(1);
  EXPECT_NEAR(health->BarOf(enemy)->slider->value(), enemy->Health().GetHealthPercentage(), 1e-6);
  EXPECT_LT(health->BarOf(enemy)->slider->value(), 0.75f);

  // A death takes that unit's bar back, and only that one.
  CUnitBase* player = Team(ETeam::Player).front();
  Kill(player);
  // The bar is unfiled as soon as the unit dies, but it still counts as active until the next
  // frame.
  EXPECT_EQ(health->BarOf(player), nullptr);
  Frames(1);
  EXPECT_EQ(health->ActiveCount(), static_cast<int>(all.size()) - 1);

  // The battle's end takes every bar back.
  KillTeam(ETeam::Enemy);
  RunUntilEnded();
  Frames(1);
  EXPECT_EQ(health->ActiveCount(), 0);
  EXPECT_EQ(health->FiledBars(), 0);
}

TEST_F(FloatingArenaTest, BarsUnderASwitchedOffCanvasWaitAndCatchUpInTheFrameItComesBack) {
  Buy(EUnit::Tank_01_Pershing);
  ASSERT_TRUE(level->TryStartBattle());
  // One frame places the bar, so there is a settled position to compare with.
  Frames(1);
  CUnitBase* enemy = Team(ETeam::Enemy).front();
  CUiFloatingHealth* bar = health->BarOf(enemy);
  ASSERT_NE(bar, nullptr);
  auto* canvas = health->gameObject().GetComponent<platform::ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  const glm::vec3 placed = bar->transform().position();

  canvas->SetEnabled(false);
  enemy->Health().DealDamage(enemy->Health().MaxHealth() / 2, EDamageType::Normal);
  // Moved as well as damaged, so that both the bar's value and its place have something to catch
  // up on.
  enemy->transform().SetPosition(enemy->transform().position() + glm::vec3(3.0f, 0.0f, 0.0f));
  Frames(1);
  EXPECT_FLOAT_EQ(bar->slider->value(), 1.0f);  // nothing of it is drawn, so it is not placed
  EXPECT_EQ(bar->transform().position(), placed);

  canvas->SetEnabled(true);
  // A single frame has to be enough, or the bar would be drawn once at its old place.
  Frames(1);
  EXPECT_NEAR(bar->slider->value(), enemy->Health().GetHealthPercentage(), 1e-6);
  EXPECT_NE(bar->transform().position(), placed);
}

TEST_F(FloatingArenaTest, OnlyHitsOnEnemiesShowNumbersAndACriticalOneIsRed) {
  Buy(EUnit::Tank_01_Pershing);
  ASSERT_TRUE(level->TryStartBattle());
  CUnitBase* player = Team(ETeam::Player).front();
  CUnitBase* enemy = Team(ETeam::Enemy).front();

  // Critical on purpose: the target's team alone must keep the number away, whatever the damage
  // type.
  units->ReportUnitDamaged(SDamageInfo{player, 50, EDamageType::Critical});
  EXPECT_EQ(numbers->ActiveCount(), 0);

  CUiFloatingNumber* critical = Hit(enemy, 1234, EDamageType::Critical);
  ASSERT_NE(critical, nullptr);
  // 1234 is 1.234 thousand, shown with one decimal; the 7 further down stays below a thousand and
  // gets no suffix.
  EXPECT_EQ(critical->label->Label()->text(), "1.2K");
  EXPECT_EQ(critical->label->Label()->color(), CUiFloatingNumber::CriticalColor);
  // Over the enemy, spread by at most half a unit on the ground.
  const glm::vec3 offset = critical->OriginPosition() - enemy->Blackboard().Position;
  EXPECT_FLOAT_EQ(offset.y, 1.0f);
  EXPECT_LE(std::abs(offset.x), 0.5f);
  EXPECT_LE(std::abs(offset.z), 0.5f);

  // The critical number is still up at this point, which is why Hit() compares against the numbers
  // shown before.
  CUiFloatingNumber* normal = Hit(enemy, 7, EDamageType::Normal);
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->label->Label()->text(), "7");
  EXPECT_EQ(normal->label->Label()->color(), CUiFloatingNumber::NormalColor);
}

TEST_F(FloatingArenaTest, ANumberRisesForHalfASecondAndGoesBackInTheNextLateUpdate) {
  EXPECT_FLOAT_EQ(CUiFloatingNumber::Rise(0.0f), 0.0f);
  // Half the time gives three quarters of the height, so the rise is fast at first and slows
  // towards the end: 1 - (1 - 0.5)^2 = 0.75. A linear rise would give 0.5 here.
  EXPECT_FLOAT_EQ(CUiFloatingNumber::Rise(0.25f), 0.75f);
  EXPECT_FLOAT_EQ(CUiFloatingNumber::Rise(0.5f), 1.0f);

  Buy(EUnit::Tank_01_Pershing);
  ASSERT_TRUE(level->TryStartBattle());
  CUnitBase* enemy = Team(ETeam::Enemy).front();
  // Set before the hit, because the number takes its origin from the blackboard position.
  enemy->Blackboard().Position = glm::vec3(0.0f);
  CUiFloatingNumber* number = Hit(enemy, 10, EDamageType::Normal);
  ASSERT_NE(number, nullptr);
  // Kept apart from the pointer, to ask the manager later whether this canvas is still active.
  const int index = number->Index;
  // Frame 29 is at 29 / 60 = 0.483 s, the last one clearly inside the half second. Frame 30 falls
  // on the limit itself, where float rounding could tip it either way, so it is not checked.
  for (int frame = 1; frame <= 29; ++frame) {
    Frames(1);
    ASSERT_EQ(numbers->GetActiveObject(index), number) << "frame " << frame;
    EXPECT_NEAR(number->Time(), static_cast<float>(frame) / 60.0f, 1e-4f);
    // Where the camera now sees the number's point, risen by the ease.
    const glm::vec3 expected =
        numbers->ComputeScreenPosition(number->OriginPosition() + glm::vec3(0.0f, CUiFloatingNumber::Rise(number->Time()), 0.0f));
    EXPECT_NEAR(glm::length(number->transform().position() - expected), 0.0f, 0.01f) << "frame " << frame;
  }
  // 32 frames in all, or 0.533 s, which leaves room for the return to go through.
  Frames(3);  // past 0.5 s: back in the pool
  EXPECT_EQ(numbers->GetActiveObject(index), nullptr);
  EXPECT_EQ(numbers->ActiveCount(), 0);
}

TEST_F(FloatingArenaTest, BadgesFollowTheBoardUnitsAndAMergeReturnsTwoAndShowsOne) {
  Buy(EUnit::Tank_01_Pershing);
  Buy(EUnit::Tank_01_Pershing);
  Buy(EUnit::Helicopter_01_Hornet);
  const std::vector<CUnitBase*> all = All();
  // Enemies on the board carry badges too, so the count covers both teams.
  EXPECT_EQ(tiers->FiledBadges(), static_cast<int>(all.size()));
  for (CUnitBase* unit : all) EXPECT_NE(tiers->BadgeOf(unit), nullptr);

  const std::vector<CUnitBase*> players = Team(ETeam::Player);
  CUnitBase* first = players[0];
  CUnitBase* second = players[1];
  CUnitBase* merged = units->Merge(first, second);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(tiers->BadgeOf(first), nullptr);
  EXPECT_EQ(tiers->BadgeOf(second), nullptr);
  ASSERT_NE(tiers->BadgeOf(merged), nullptr);
  // Two badges go and one comes: with three bought units and E enemies, 3 + E becomes 2 + E.
  EXPECT_EQ(tiers->FiledBadges(), static_cast<int>(all.size()) - 1);
  Frames(1);
  EXPECT_EQ(tiers->ActiveCount(), static_cast<int>(all.size()) - 1);

  // The badge sits over its unit and takes the unit's scale.
  merged->transform().SetLocalScale(glm::vec3(0.5f));
  // The badge copies the scale when it is updated, so a frame has to pass first.
  Frames(1);
  EXPECT_FLOAT_EQ(tiers->BadgeOf(merged)->transform().localScale().x, 0.5f);

  // A battle takes every badge back.
  ASSERT_TRUE(level->TryStartBattle());
  // All unfiled as the battle starts; the canvases themselves follow in the next frame.
  EXPECT_EQ(tiers->FiledBadges(), 0);
  Frames(1);
  EXPECT_EQ(tiers->ActiveCount(), 0);
}

TEST_F(FloatingArenaTest, TheBackgroundBlurFadesTheBadgesOutAndBackIn) {
  Buy(EUnit::Tank_01_Pershing);
  // Half a second, enough for the new badge to reach full alpha before the blur begins.
  Frames(30);
  CUiFloatingTier* badge = tiers->BadgeOf(Team(ETeam::Player).front());
  ASSERT_NE(badge, nullptr);
  EXPECT_FLOAT_EQ(badge->Alpha(), 1.0f);

  CCameraController* camera = arena->CameraController();
  ASSERT_NE(camera, nullptr);
  // The event is raised by hand, so the fade is tested without any real blur.
  camera->OnRendererBlurChanged.Invoke(true);
  // A third of a second; the exact alphas below need each fade to be over by then.
  Frames(20);
  EXPECT_FLOAT_EQ(badge->Alpha(), 0.0f);
  camera->OnRendererBlurChanged.Invoke(false);
  Frames(20);
  EXPECT_FLOAT_EQ(badge->Alpha(), 1.0f);
}

TEST_F(FloatingArenaTest, ThePoolsHoldAFullBoardBeforeTheFirstBattle) {
  EXPECT_GE(health->FreeCount(EFloatingHealthType::Player), FloatingLook::PlayerUnits);
  EXPECT_GE(health->FreeCount(EFloatingHealthType::Enemy), FloatingLook::EnemyUnits);
  EXPECT_GE(health->FreeCount(EFloatingHealthType::Boss), 1);
  EXPECT_GE(numbers->FreeCount(EFloatingNumberType::Damage), FloatingLook::NumbersInFlight);
  // Units already on the board may hold badges at this point, so those in use are added to the
  // free ones.
  EXPECT_GE(tiers->FreeCount(EFloatingTierType::Player) + tiers->ActiveCount(), FloatingLook::BoardUnits);
}

}  // namespace
}  // namespace Cobaltfern::testing
