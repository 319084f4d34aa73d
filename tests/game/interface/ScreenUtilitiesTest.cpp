// The safe-area rectangle with and without a banner, the frame-rate label and the version label.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interface/CScreenUtilities.h"
#include "game/services/ads/CAdsBanner.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

TEST(SafeArea, ABannerShrinksTheRectangleFromItsSide) {
  const glm::vec4 safe(0.0f, 0.0f, 720.0f, 1280.0f);
  struct Case {
    bool shown;
    EAdsBannerType type;
    float dpi;
    glm::vec4 expected;
  };
  // dpi 320: density 2; 2 x 720 = 1440 is not below the 720-pixel width, so 2 x 50 = 100 px,
  // plus the margin 70 x scale 1.
  const std::vector<Case> cases = {
      {false, EAdsBannerType::Bottom, 320.0f, safe},
      {true, EAdsBannerType::Bottom, 320.0f, {0.0f, 170.0f, 720.0f, 1110.0f}},
      {true, EAdsBannerType::Top, 320.0f, {0.0f, 0.0f, 720.0f, 1110.0f}},
      {true, EAdsBannerType::None, 320.0f, safe},
      // dpi 80: density 0.5; 360 < 720, so 0.5 x 90 = 45 px.
      {true, EAdsBannerType::Bottom, 80.0f, {0.0f, 115.0f, 720.0f, 1165.0f}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CUiSafeArea::SafeRect(safe, c.shown, c.type, c.dpi, 720.0f, 1.0f), c.expected)
        << "shown " << c.shown << " type " << static_cast<int>(c.type) << " dpi " << c.dpi;
  }
}

class ScreenLabels : public testsupport::WorldTest {};

TEST_F(ScreenLabels, FpsLabelChangesOnlyEveryTenthFrameAndOnARealChange) {
  platform::GameObject* object = platform::GameObject::Create("Fps");
  auto* text = object->AddComponent<platform::ui::Text>();
  object->AddComponent<CUiFpsCounter>();
  platform::Application::SetTargetFrameRate(60);
  std::vector<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    if (seen.empty() || seen.back() != text->text()) {
      seen.push_back(text->text());
      if (!text->text().empty()) {
        EXPECT_EQ(platform::Time::frameCount() % 10, 0) << text->text();
      }
    }
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "60/60");  // the smoothed 1/60 s step settles at 60
  EXPECT_LT(seen.size(), 20u);      // it settles rather than rewriting every tenth frame
  platform::Application::SetTargetFrameRate(-1);
}

TEST_F(ScreenLabels, VersionLabelJoinsVersionPlatformAndPlayerId) {
  platform::GameObject* object = platform::GameObject::Create("Version");
  object->AddComponent<platform::ui::Text>();
  auto* version = object->AddComponent<CUiGameVersion>();
  version->Init();
  version->UpdateLabel("1a2b3c4d-5e6");
  EXPECT_EQ(version->Label().substr(version->Label().size() - 14), "a_1a2b3c4d-5e6");
  EXPECT_EQ(object->GetComponent<platform::ui::Text>()->text(), version->Label());
}

}  // namespace
}  // namespace Cobaltfern
