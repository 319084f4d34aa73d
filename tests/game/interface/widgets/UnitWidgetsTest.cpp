// The unit widgets of cards and badges, filled from the shipped unit records.
#include <gtest/gtest.h>

#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/core/CResources.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/CUiStatistic.h"
#include "game/interface/widgets/CUiTier.h"
#include "game/interface/widgets/WidgetSprites.h"
#include "game/interface/widgets/WidgetTemplates.h"
#include "platform/core/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "support/UiWorldFixture.h"

namespace Cobaltfern {
namespace {

// Builds the unit widgets from their templates, gives them a unit and compares the resulting text,
// sprite index or texture with what the loaded records should yield. Statistics, tier badges and
// the growth label get the CResources once through Init, before any unit is set; the unit-type
// icon takes it with every Set. The expected numbers come from the unit records, so a change to
// that data changes them too. Widgets are set several times within a test, since a later unit must
// fully replace what an earlier one left behind.
class UnitWidgetsTest : public testsupport::UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    // Emptied before the load as well as in TearDown, so that Init does not work with assets an
    // earlier test had cached.
    platform::Resources::ClearCache();
    resources = platform::GameObject::Create("Resources")->AddComponent<CResources>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `resources`
    // without checking it.
    ASSERT_TRUE(resources->Init());
  }
  void TearDown() override {
    platform::Resources::ClearCache();
    UiWorldTest::TearDown();
  }

  platform::ui::RectTransform& Root() { return canvas->rectTransform(); }
  CResources* resources = nullptr;
};

TEST_F(UnitWidgetsTest, StatisticsShowTheUnitsValueAreHiddenForABossAndReadQuestionMarksWhenHidden) {
  CUiStatistic* health = WidgetTemplates::BuildStatistic(Root(), EStatistic::Health, {0.5f, 0.5f}, {0.0f, 0.0f});
  CUiStatistic* attack = WidgetTemplates::BuildStatistic(Root(), EStatistic::Attack, {0.5f, 0.5f}, {0.0f, -50.0f});
  health->Init(resources);
  attack->Init(resources);
  // The icon shows the statistic's sprite in the statistic's colour.
  EXPECT_EQ(attack->icon->ActiveIndex(), 1);
  EXPECT_EQ(attack->icon->UiImage()->CurrentColor(), resources->Statistics().GetConfig(EStatistic::Attack)->IconColor());

  health->Set(EUnit::Tank_05_TOS, false);
  attack->Set(EUnit::Tank_05_TOS, false);
  EXPECT_EQ(health->label->Label()->text(), "1.6K");
  EXPECT_EQ(attack->label->Label()->text(), "48");

  // With the second argument true the label gets a free text in place of the number.
  attack->Set(EUnit::Helicopter_07_Kamov, true);
  EXPECT_EQ(attack->label->Label()->text(), "???");
  // Gives the number directly, without a unit. It also has to replace the question marks, which a
  // redraw skipped for an unchanged number would leave standing.
  attack->SetValue(SStatistic{EStatistic::Attack, 2200}, false);
  EXPECT_EQ(attack->label->Label()->text(), "2.2K");
  attack->Set(EUnit::Helicopter_07_Kamov, false);  // the same number again, shown as it is
  EXPECT_EQ(attack->label->Label()->text(), "2.2K");

  // A boss hides the whole widget, not just its label.
  health->Set(EUnit::Boss_01_DesertPhantom, false);
  attack->Set(EUnit::Boss_01_DesertPhantom, false);
  EXPECT_FALSE(health->gameObject().activeSelf());
  EXPECT_FALSE(attack->gameObject().activeSelf());
  // An ordinary unit must switch the object back on, so Set has to work on an inactive widget;
  // otherwise one reused after a boss would stay hidden.
  health->Set(EUnit::Tank_01_Pershing, false);
  EXPECT_TRUE(health->gameObject().activeSelf());
  EXPECT_EQ(health->label->Label()->text(), "100");
}

TEST_F(UnitWidgetsTest, TierBadgesPickTheSpriteOfTheTypeAndRank) {
  CUiTier* tier = WidgetTemplates::BuildTier(Root(), {0.5f, 0.5f}, {0.0f, 0.0f});
  CUiTierFast* fast = WidgetTemplates::BuildTierFast(Root(), {0.5f, 0.5f}, {100.0f, 0.0f});
  tier->Init(resources);
  fast->Init(resources);
  struct Case {
    EUnit unit;
    const char* rank;
    int tierSprite;
    int fastSprite;
  };
  // The plain badge has one sprite per type, 0 for tanks and 1 for helicopters, and writes the
  // rank as text. The fast badge has one sprite per type and rank: rank - 1 for tanks, 10 more for
  // helicopters, so helicopter 4 gives 10 + 3 = 13 and helicopter 10 gives 19.
  const Case cases[] = {
      {EUnit::Helicopter_04_K_Max, "4", 1, 13},
      {EUnit::Tank_01_Pershing, "1", 0, 0},
      {EUnit::Tank_10_Leonardo, "10", 0, 9},
      {EUnit::Helicopter_10_Defiant, "10", 1, 19},
  };
  // The same two badges go from helicopter to tank and back, so a sprite left over from the case
  // before would show.
  for (const Case& c : cases) {
    tier->Set(c.unit);
    fast->Set(c.unit);
    EXPECT_EQ(tier->label->text(), c.rank) << EnumName(c.unit);
    EXPECT_EQ(tier->image->ActiveIndex(), c.tierSprite) << EnumName(c.unit);
    EXPECT_EQ(fast->image->ActiveIndex(), c.fastSprite) << EnumName(c.unit);
  }
  // The fast badge's sprite is the type's shield with that rank's number drawn in.
  fast->Set(EUnit::Helicopter_04_K_Max);
  // The index alone does not prove which picture is drawn, so the texture is compared too.
  EXPECT_EQ(fast->image->UiImage()->Image()->sprite().texture,
            WidgetSprites::TierBadge(EUnitType::Helicopter, 4).texture);
}

TEST_F(UnitWidgetsTest, TheGrowthLabelReadsPlusTheRiseOverThePreviousRankAndBobs) {
  platform::ui::RectTransform& content = platform::ui::CreateUiObject("Content", &Root());
  // An offset from zero, so that a return to the origin differs from a reset to zero.
  content.SetAnchoredPosition({0.0f, 20.0f});
  platform::ui::RectTransform& labelRect = platform::ui::CreateUiObject("Value", &content);
  labelRect.gameObject().AddComponent<platform::ui::Text>();
  auto* increase = content.gameObject().AddComponent<CUiStatisticIncrease>();
  increase->type = EStatistic::Attack;
  increase->content = &content.gameObject();
  increase->label = labelRect.gameObject().AddComponent<CUiNumber>();
  Frames(1);
  increase->Init(nullptr, resources);
  const glm::vec3 origin = increase->Origin();

  // The label shows the difference between the two ranks, 275 - 115 = 160, not the new value.
  increase->InitData(EUnit::Helicopter_04_K_Max);  // attack 115 at rank 3, 275 at rank 4
  EXPECT_EQ(increase->label->Label()->text(), "+160");
  EXPECT_TRUE(increase->IsBobbing());
  float highest = origin.y;
  // 36 frames are 0.6 s. The height is sampled on every one because the peak falls somewhere
  // inside the loop, and by its end the content must be within 5 units of the origin again.
  for (int i = 0; i < 36; ++i) {
    Frames(1);
    highest = std::max(highest, content.transform().localPosition().y);
  }
  EXPECT_NEAR(highest, origin.y + CUiStatisticIncrease::BobHeight, 0.5f);
  EXPECT_LT(content.transform().localPosition().y, origin.y + 5.0f);  // on the way back down

  // 6 - 3 = 3. The call comes while the first bob is still running, and the exact comparison below
  // shows that the new one does not begin from wherever the content had got to.
  increase->InitData(EUnit::Tank_02_STRV);  // 3 to 6: restarts from the origin
  EXPECT_EQ(increase->label->Label()->text(), "+3");
  EXPECT_EQ(content.transform().localPosition(), origin);
  increase->Release();
  EXPECT_FALSE(increase->IsBobbing());
  // Further frames after Release show that nothing moves the content any more, beyond IsBobbing()
  // merely reading false.
  Frames(5);
  EXPECT_EQ(content.transform().localPosition(), origin);
}

TEST_F(UnitWidgetsTest, TheUnitTypeIconShowsTheTypesPicture) {
  CUiUnitType* type = WidgetTemplates::BuildUnitType(Root(), {0.5f, 0.5f}, {0.0f, 0.0f});
  // There is no Init here. The picture depends on the unit's type alone, so the second Set must
  // swap the helicopter for the tank whatever the ranks are.
  type->Set(EUnit::Helicopter_02_Fiat, resources);
  EXPECT_EQ(type->icon->sprite().texture, WidgetSprites::UnitTypeIcon(EUnitType::Helicopter).texture);
  type->Set(EUnit::Tank_03_Challenger, resources);
  EXPECT_EQ(type->icon->sprite().texture, WidgetSprites::UnitTypeIcon(EUnitType::Tank).texture);
}

}  // namespace
}  // namespace Cobaltfern
