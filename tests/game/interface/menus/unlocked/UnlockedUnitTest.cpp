// The unlocked-unit screen in the running game: a merge into a kind never owned opens it over the
// board with the new unit's tier, statistics, growth and 3D merge preview; a tap on its content
// (or the back key) closes it once and brings the arena menu back; a second unlock while it shows
// replaces the unit and its preview models.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/arena/CArena.h"
#include "game/arena/CArenaController.h"
#include "game/arena/CArenaMovement.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/grid/CArenaGrid.h"
#include "game/arena/grid/CArenaGridElement.h"
#include "game/arena/units/CUnitComponents.h"
#include "platform/animation/Animator.h"
#include "game/arena/input/CEscapeController.h"
#include "game/core/CGameSystemManager.h"
#include "game/core/CPlayerDataProgress.h"
#include "game/core/CPlayerDataUnits.h"
#include "game/interface/menus/unlocked/CMenuUnlockedUnit.h"
#include "game/interface/renderer/CUiRenderer.h"
#include "game/interface/renderer/CUiRendererContent.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/RenderSystem.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Graphic.h"
#include "tests/game/interface/menus/GameMenuFixture.h"

namespace Cobaltfern::menutest {
namespace {

constexpr int kScreen = ToId(EMenuId::UnlockedUnit);
constexpr int kArena = ToId(EMenuId::Arena);
constexpr EUnit kTank1 = EUnit::Tank_01_Pershing;
constexpr EUnit kTank2 = EUnit::Tank_02_STRV;
constexpr EUnit kHeli3 = EUnit::Helicopter_03_Alouette;

TEST(UiRendererDescriptor, IsTheImagesSizeScaledAndNeverEmpty) {
  struct Case {
    float width, height, renderScale, canvasScale;
    int expectedWidth, expectedHeight;
  };
  const Case cases[] = {
      {600.0f, 460.0f, 1.0f, 1.0f, 600, 460},
      {600.0f, 460.0f, 0.5f, 2.0f, 600, 460},
      {601.9f, 11.0f, 0.5f, 1.0f, 300, 5},  // truncated
      {0.0f, 0.0f, 1.0f, 1.0f, 1, 1},       // a minimised window
      {600.0f, 460.0f, 1.0f, 0.0f, 1, 1},
      {-20.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, 1, 1},
  };
  for (const Case& c : cases) {
    const platform::RenderTextureDesc desc = CUiRenderer::MakeDescriptor(c.width, c.height, c.renderScale, c.canvasScale);
    EXPECT_EQ(desc.width, c.expectedWidth) << c.width << " x " << c.renderScale << " x " << c.canvasScale;
    EXPECT_EQ(desc.height, c.expectedHeight) << c.height;
    EXPECT_EQ(desc.depthBits, CUiRenderer::DepthBits);
  }
}

class UnlockedUnitScreen : public GameMenuTest {
 protected:
  // Frames drawn by the null renderer, so the preview camera renders.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      platform::Input::BeginFrame();
      platform::World::Frame([this] { platform::RenderSystem::Render(renderer); });
    }
  }

  // A player past the tutorial with two rank-1 tanks on the board, in the arena with its menu open.
  void EnterArena() {
    StartNewPlayer(6000);
    data->Progress().SetTutorialState(ETutorialState::Done);
    ASSERT_TRUE(data->Units().AddUnit(SUnit::OnBoard(kTank1, ETeam::Player, {0, 0})));
    ASSERT_TRUE(data->Units().AddUnit(SUnit::OnBoard(kTank1, ETeam::Player, {1, 0})));
    data->Save();
    Restart();
    CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
    for (int i = 0; i < 600 && !TakesPresses("MenuArena/ButtonSettings"); ++i) Frames(1);
    ASSERT_TRUE(TakesPresses("MenuArena/ButtonSettings"));
    Frames(60);
    inUseBefore = platform::RenderTextures::InUseCount();
  }
  void Open(EUnit unit) {
    manager->OpenUnlockedUnit(unit);
    Frames(40);
    ASSERT_TRUE(manager->IsMenuActive(kScreen));
  }
  static glm::vec2 CellPoint(glm::ivec2 cell) {
    const auto* controller = CGameController::Instance()->GameSystemManager()->TryGetController<CArenaController>();
    const CArenaGridElement* element = controller->Arena()->Grid->GetElement(cell);
    const glm::vec3 screen = CGameController::Instance()->CameraController()->ConvertWorldToScreen(element->Position);
    return {screen.x, screen.y};
  }
  CMenuUnlockedUnit* Screen() const { return manager->GetExistingMenu<CMenuUnlockedUnit>(kScreen); }
  static CUiRenderer* Renderer() { return CGameController::Instance()->UiRenderer(); }
  static CUiRendererContentMerge* Merge() {
    return dynamic_cast<CUiRendererContentMerge*>(Renderer()->Content(ERendererContentType::Merge));
  }
  static int LiveModels() {
    int n = 0;
    for (const auto& instance : Merge()->Instances()) n += instance.Get() != nullptr ? 1 : 0;
    return n;
  }
  platform::ui::RawImage* Preview() const {
    return Screen()->gameObject().GetComponentInChildren<platform::ui::RawImage>(true);
  }
  // What the screen shows: tier, the two values and their growth.
  static std::vector<std::string> Shown() {
    return {Label("MenuUnlockedUnit/Content/Tier/Rank"), Label("StatisticHealth/Value"), Label("StatisticAttack/Value"),
            Label("GrowthHealth/Content/Value"), Label("GrowthAttack/Content/Value")};
  }
  // Closed, with the arena menu back and the preview let go.
  void ExpectClosedAndReleased() {
    EXPECT_FALSE(manager->IsMenuActive(kScreen));
    EXPECT_TRUE(manager->IsMenuActive(kArena));
    EXPECT_FALSE(Renderer()->RenderCamera()->enabled());
    EXPECT_EQ(LiveModels(), 0);
    EXPECT_EQ(Renderer()->TargetImage(), nullptr);
    EXPECT_EQ(Preview()->texture, 0u);
    EXPECT_EQ(platform::RenderTextures::InUseCount(), inUseBefore);
  }

  int inUseBefore = 0;
  platform::NullRenderer renderer;
};

TEST_F(UnlockedUnitScreen, AMergeIntoANewKindOpensItWithThePreviewAndATapOnTheContentClosesItOnce) {
  EnterArena();
  const glm::vec2 from = CellPoint({0, 0});
  const glm::vec2 to = CellPoint({1, 0});
  platform::Input::QueuePointerDown(from);
  Frames(2);
  platform::Input::QueuePointerMove(to);
  Frames(10);
  platform::Input::QueuePointerUp(to);
  Frames(40);

  ASSERT_TRUE(manager->IsMenuActive(kScreen));
  EXPECT_FALSE(manager->IsMenuActive(kArena));  // closed for the screen
  EXPECT_EQ(Screen()->Unit(), kTank2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"2", "200", "6", "+100", "+3"}));
  // The preview: two rank-1 models merging into the rank-2 one, drawn into the raw image.
  EXPECT_TRUE(Renderer()->RenderCamera()->enabled());
  EXPECT_EQ(LiveModels(), 3);
  EXPECT_NE(Preview()->texture, 0u);
  // Once the pair has met, the new unit takes the clip's state.
  Frames(90);
  ASSERT_EQ(Merge()->Units().size(), 3u);
  EXPECT_EQ(Merge()->Units()[2]->Animator()->currentStateHash(), CUnitAnimator::GetStateHash(EUnitAnimation::Attack));

  // Outside the content: nothing; on it, twice at once: one close.
  platform::Input::QueuePointerDown({360.0f, 1270.0f});
  platform::Input::QueuePointerUp({360.0f, 1270.0f});
  Frames(10);
  EXPECT_TRUE(manager->IsMenuActive(kScreen));
  const glm::vec2 centre = platform::ui::UiElementScreenCentre("MenuUnlockedUnit/Content").value();
  platform::Input::QueuePointerDown(centre);
  platform::Input::QueuePointerUp(centre);
  Frames(1);
  platform::Input::QueuePointerDown(centre);
  platform::Input::QueuePointerUp(centre);
  Frames(60);
  ExpectClosedAndReleased();
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "Menu MenuUnlockedUnit closed"), 1);

  // The kind is owned now: the next merge into it opens nothing.
  EXPECT_TRUE(data->Units().ContainsUnit(kTank2));
}

TEST_F(UnlockedUnitScreen, ASecondUnlockWhileItShowsReplacesTheUnitAndItsModels) {
  EnterArena();
  Open(kTank2);
  ASSERT_EQ(LiveModels(), 3);
  const std::vector<platform::Ref<platform::GameObject>> first = Merge()->Instances();

  manager->OpenUnlockedUnit(kHeli3);
  Frames(5);
  EXPECT_TRUE(manager->IsMenuActive(kScreen));
  EXPECT_EQ(Screen()->Unit(), kHeli3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"3", "460", "115", "+270", "+67"}));
  for (const auto& model : first) EXPECT_EQ(model.Get(), nullptr);  // the first preview's models are gone
  EXPECT_EQ(LiveModels(), 3);

  Tap("MenuUnlockedUnit/Content");
  Frames(60);
  ExpectClosedAndReleased();
}

TEST_F(UnlockedUnitScreen, TheBackKeyClosesItAndBringsTheArenaMenuBack) {
  EnterArena();
  Open(kTank2);
  CGameController::Instance()->EscapeController()->OnEscapeKeyPressed(EInputKeyState::Up);
  Frames(60);
  ExpectClosedAndReleased();
}

TEST_F(UnlockedUnitScreen, AUnitWithoutALowerRankShowsNoPreviewModels) {
  EnterArena();
  Open(kTank1);
  EXPECT_EQ(LiveModels(), 0);
  EXPECT_TRUE(Merge()->Units().empty());
  EXPECT_FALSE(Merge()->animationMerge->isPlaying());
  Tap("MenuUnlockedUnit/Content");
  Frames(60);
  ExpectClosedAndReleased();
}

TEST_F(UnlockedUnitScreen, AQualityChangeWhileItShowsResizesThePreviewAtOnce) {
  EnterArena();
  Open(kTank2);
  const int epicWidth = Renderer()->TextureDescriptor().width;
  EXPECT_EQ(epicWidth, 600);  // Epic renders at full size on a 720-wide screen
  data->Settings().SetQuality(ESettingsQuality::Low);
  const int lowWidth = Renderer()->TextureDescriptor().width;
  EXPECT_LT(lowWidth, epicWidth);
  EXPECT_EQ(lowWidth, static_cast<int>(600.0f * data->Settings().ScreenDownsample()));
  EXPECT_EQ(platform::Textures::Info(Renderer()->RenderTexture())->width, lowWidth);
}

}  // namespace
}  // namespace Cobaltfern::menutest
