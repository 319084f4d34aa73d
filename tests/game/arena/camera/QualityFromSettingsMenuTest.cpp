// A quality chosen in the settings menu, pressed as a finger presses it, changes what the next
// frames draw: Low renders the world smaller and through the low-quality stack (no bloom, no
// grading in the compose pass), Medium and Epic at full size with both. All along, a frame ends
// holding no temporary render texture beyond what the camera's stack keeps for the menu
// background (the frozen picture and its blur).
#include <gtest/gtest.h>

#include <string>

#include "game/arena/camera/CCameraController.h"
#include "game/core/CGameSystemManager.h"
#include "game/interface/menus/GameMenuFixture.h"
#include "game/interface/renderer/CPostProcessControllerCobaltfern.h"
#include "platform/render/Material.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/RenderSystem.h"

namespace Cobaltfern {
namespace {

class QualityFromTheSettingsMenu : public menutest::GameMenuTest {
 protected:
  void EnterArena(int memoryMB) {
    StartNewPlayer(memoryMB);
    CGameController::Instance()->GameSystemManager()->LoadGameSystem(EGameSystemType::Arena, false, {});
    for (int i = 0; i < 600 && !TakesPresses("MenuArena/ButtonSettings"); ++i) Frames(1);
    ASSERT_TRUE(TakesPresses("MenuArena/ButtonSettings"));
    CCameraController* camera = CGameController::Instance()->CameraController();
    ASSERT_NE(camera, nullptr);
    stack = camera->GameCamera()->gameObject().GetComponent<CPostProcessControllerCobaltfern>();
    ASSERT_NE(stack, nullptr);
  }

  // Frames drawn by the null renderer; each must end holding only what the stack keeps.
  void Drawn(int n) {
    for (int i = 0; i < n; ++i) {
      platform::Input::BeginFrame();
      platform::World::Frame([this] { platform::RenderSystem::Render(renderer); });
      const int kept = (stack->FrozenPicture() != 0 ? 1 : 0) + (stack->BlurredTexture() != 0 ? 1 : 0);
      if (renderer.Stats().texturesInUse != kept && heldTooMany.empty()) {
        heldTooMany = "frame " + std::to_string(drawn + 1) + " ended holding " +
                      std::to_string(renderer.Stats().texturesInUse) + " textures, the stack keeps " +
                      std::to_string(kept);
      }
      ++drawn;
    }
  }

  struct SLook {
    int inputWidth = 0;  // of the world's picture
    bool bloom = false;
    bool grade = false;
    bool operator==(const SLook&) const = default;
  };
  // The last frame's compose pass to the screen: the size of the picture it read, its effects.
  SLook Last() const {
    for (const auto& m : renderer.Frame().meshes) {
      if (m.target != 0 || m.material == nullptr || m.material->ShaderName() != "Hidden/ZuvoGames/Compose") continue;
      const platform::TextureInfo* input = platform::Textures::Info(m.source);
      SLook look;
      look.inputWidth = input != nullptr ? input->width : -1;
      for (const std::string& k : platform::FrameRecord::KeywordNames(m.keywords)) {
        look.bloom = look.bloom || k == "_BLOOM_ENABLED";
        look.grade = look.grade || k == "_SIMPLE_COLOR_GRADE";
      }
      return look;
    }
    return {};
  }

  void ChooseInTheMenu(const char* arrow, int presses) {
    Tap("MenuArena/ButtonSettings");
    Drawn(30);
    ASSERT_TRUE(manager->IsMenuActive(ToId(EMenuId::Settings)));
    for (int i = 0; i < presses; ++i) Tap(std::string("MenuSettings/") + arrow);
    Drawn(2);
    Tap("MenuSettings/ButtonClose");
    Drawn(40);
    ASSERT_FALSE(manager->IsMenuActive(ToId(EMenuId::Settings)));
  }

  platform::NullRenderer renderer;
  CPostProcessControllerCobaltfern* stack = nullptr;
  std::string heldTooMany;
  int drawn = 0;
};

TEST_F(QualityFromTheSettingsMenu, ChangesTheNextFramesAndNoFrameEndsHoldingMoreThanTheStackKeeps) {
  EnterArena(6000);  // Epic
  Drawn(5);
  const SLook full{720, true, true};
  EXPECT_EQ(Last(), full);

  ChooseInTheMenu("QualityLeft", 2);
  EXPECT_EQ(data->Settings().Quality(), ESettingsQuality::Low);
  EXPECT_EQ(Last(), (SLook{620, false, false}));
  EXPECT_FALSE(platform::ShaderKeyword::IsGlobalEnabled("_QUALITY_MEDIUM"));

  ChooseInTheMenu("QualityRight", 1);
  EXPECT_EQ(data->Settings().Quality(), ESettingsQuality::Medium);
  EXPECT_EQ(Last(), full);
  EXPECT_TRUE(platform::ShaderKeyword::IsGlobalEnabled("_QUALITY_MEDIUM"));
  EXPECT_FALSE(platform::ShaderKeyword::IsGlobalEnabled("_QUALITY_HIGH"));

  // The menu's frozen picture is gone once it has faded out: nothing is held at all.
  EXPECT_EQ(stack->FrozenPicture(), 0u);
  EXPECT_EQ(renderer.Stats().texturesInUse, 0);
  EXPECT_EQ(heldTooMany, "");
}

}  // namespace
}  // namespace Cobaltfern
