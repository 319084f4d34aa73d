// The unit-bought pop icons: one per player unit stored for a screen element, served 0.3 s
// apart from a pool that grows when empty, each back in the pool after its pop; enemy units and
// units without an element show none; a command whose element went away is skipped.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/CPlayerDataManager.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "game/interface/tooltip/CUiUnitBought.h"
#include "game/interface/tooltip/UnitPictures.h"
#include "platform/animation/Animation.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/UiWorldFixture.h"
#include "tests/game/core/PlayerDataFakes.h"

namespace Cobaltfern {
namespace {

// The whole life of one icon: the pop's clip, then its fade-out.
constexpr float kIconLife = 1.2f + CUiUnitBought::FadeDuration;

class UnitBoughtTest : public testsupport::UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    CUiUnitBoughtManager::RegisterTemplate();
    platform::GameObject* root = platform::GameObject::Create("GameplayRoot");
    CUiUnitBoughtManager::Build(*root);
    bought = root->GetComponentInChildren<CUiUnitBoughtManager>();
    ASSERT_NE(bought, nullptr);
    bought->Init(&data, nullptr);
    tankButton = &Button("ButtonUnitTank", glm::vec2(-200.0f, -500.0f));
    heliButton = &Button("ButtonUnitHelicopter", glm::vec2(200.0f, -500.0f));
    data.Progress().Level = 5;  // room for 32 units
  }

  platform::ui::RectTransform& Button(const char* name, glm::vec2 position) {
    platform::ui::RectTransform& rect = platform::ui::CreateUiObject(name, &canvas->rectTransform());
    rect.SetSizeDelta(glm::vec2(200.0f, 120.0f));
    rect.SetAnchoredPosition(position);
    return rect;
  }
  bool Buy(EUnit kind, platform::ui::RectTransform& from, ETeam team = ETeam::Player) {
    return data.Units().AddUnit(kind, team, &from.transform());
  }
  static void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
  static bool Near(const CUiUnitBought& icon, platform::ui::RectTransform& target) {
    const glm::vec3 offset = icon.transform().position() - target.position();
    const float half = UnitPictures::Size * 0.5f + 0.01f;
    return std::abs(offset.x) <= half && std::abs(offset.y) <= half;
  }

  testing::RecordingServices services;
  CSaveHandlerCobaltfern handler;
  CPlayerDataManager data{handler};
  CUiUnitBoughtManager* bought = nullptr;
  platform::ui::RectTransform* tankButton = nullptr;
  platform::ui::RectTransform* heliButton = nullptr;
};

TEST_F(UnitBoughtTest, FiveUnitsInOneFrameShowFiveIconsAFifthOfThemNew) {
  EXPECT_EQ(bought->IconCount(), CUiUnitBoughtManager::Capacity);
  EXPECT_EQ(bought->PoolCount(), CUiUnitBoughtManager::Capacity);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Buy(EUnit::Tank_01_Pershing, *tankButton));

  // The first shows at once; one more every 0.3 s.
  EXPECT_EQ(bought->ActiveCount(), 1);
  EXPECT_EQ(bought->QueueCount(), 4);
  for (int shown = 2; shown <= 5; ++shown) {
    Frames(17);
    EXPECT_EQ(bought->ActiveCount(), shown - 1) << "before " << (shown - 1) * 0.3f << " s";
    Frames(1);
    EXPECT_EQ(bought->ActiveCount(), shown) << "at " << (shown - 1) * 0.3f << " s";
  }
  // The first four were still popping when the fifth came: the pool grew by one.
  EXPECT_EQ(bought->IconCount(), 5);
  EXPECT_EQ(bought->QueueCount(), 0);
  for (const CUiUnitBought* icon : bought->ActiveIcons()) {
    EXPECT_TRUE(Near(*icon, *tankButton));
    ASSERT_NE(icon->icon, nullptr);
    EXPECT_TRUE(icon->icon->hasSprite());
    EXPECT_EQ(icon->icon->rectTransform().size(), glm::vec2(static_cast<float>(UnitPictures::Size)));
  }

  // Each goes back once its pop and fade-out are over; the pool keeps all five.
  Seconds(kIconLife + 0.1f);
  EXPECT_EQ(bought->ActiveCount(), 0);
  EXPECT_EQ(bought->PoolCount(), 5);
  EXPECT_EQ(bought->IconCount(), 5);

  // The grown pool serves the next five without making any.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Buy(EUnit::Helicopter_01_Hornet, *heliButton));
  Seconds(1.3f);
  EXPECT_EQ(bought->ActiveCount(), 5);
  EXPECT_EQ(bought->IconCount(), 5);
}

TEST_F(UnitBoughtTest, AnIconFadesInPopsFadesOutAndGoesBack) {
  ASSERT_TRUE(Buy(EUnit::Tank_02_STRV, *tankButton));
  ASSERT_EQ(bought->ActiveCount(), 1);
  CUiUnitBought* icon = bought->ActiveIcons().front();
  EXPECT_TRUE(Near(*icon, *tankButton));
  Seconds(CUiUnitBought::FadeDuration + 0.05f);
  EXPECT_FLOAT_EQ(icon->CanvasGroup()->alpha, 1.0f);
  EXPECT_TRUE(icon->anim->enabled());
  Seconds(1.0f);
  EXPECT_EQ(bought->ActiveCount(), 1);  // still popping at 1.25 s
  Seconds(0.3f);
  EXPECT_EQ(bought->ActiveCount(), 0);
  EXPECT_FALSE(icon->IsShown());
  EXPECT_FALSE(icon->CanvasGroup()->blocksRaycasts);
  EXPECT_FALSE(icon->anim->enabled());
  EXPECT_EQ(icon->transform().localScale(), glm::vec3(1.0f));

  // A return for an icon that is not out (again, or unknown) changes nothing.
  bought->Return(icon->Index);
  bought->Return(99);
  EXPECT_EQ(bought->PoolCount(), CUiUnitBoughtManager::Capacity);
}

TEST_F(UnitBoughtTest, OnlyPlayerUnitsStoredForAnElementShowAnIcon) {
  EXPECT_TRUE(Buy(EUnit::Tank_01_Pershing, *tankButton, ETeam::Enemy));
  EXPECT_TRUE(data.Units().AddUnit(EUnit::Tank_01_Pershing, ETeam::Player));  // no element
  EXPECT_EQ(bought->ActiveCount(), 0);
  EXPECT_EQ(bought->QueueCount(), 0);
  Seconds(0.5f);
  EXPECT_EQ(bought->ActiveCount(), 0);
}

TEST_F(UnitBoughtTest, ACommandWhoseElementWentAwayIsSkipped) {
  platform::ui::RectTransform& slot = Button("DrawerSlot", glm::vec2(0.0f, -300.0f));
  ASSERT_TRUE(Buy(EUnit::Tank_01_Pershing, slot));
  ASSERT_TRUE(Buy(EUnit::Tank_01_Pershing, slot));
  ASSERT_TRUE(Buy(EUnit::Helicopter_01_Hornet, *heliButton));
  ASSERT_EQ(bought->ActiveCount(), 1);
  platform::World::Destroy(&slot.gameObject());
  // At 0.3 s the second command's element is gone: it is dropped and the third is served.
  Seconds(0.3f);
  EXPECT_EQ(bought->ActiveCount(), 2);
  EXPECT_EQ(bought->QueueCount(), 0);
  EXPECT_TRUE(Near(*bought->ActiveIcons().back(), *heliButton));
  Seconds(kIconLife + 0.1f);
  EXPECT_EQ(bought->ActiveCount(), 0);
}

TEST_F(UnitBoughtTest, ADestroyedManagerStopsListening) {
  ASSERT_EQ(data.Units().OnUnitAddedUi.ListenerCount(), 1u);
  platform::World::Destroy(&bought->gameObject());
  Frames(1);
  EXPECT_EQ(data.Units().OnUnitAddedUi.ListenerCount(), 0u);
  EXPECT_TRUE(Buy(EUnit::Tank_01_Pershing, *tankButton));
}

}  // namespace
}  // namespace Cobaltfern
