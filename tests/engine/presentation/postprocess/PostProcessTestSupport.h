#pragma once
// A world with a 1080 x 1920 screen, a null renderer to record passes and helpers to read them.

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Texture.h"
#include "support/WorldFixture.h"

namespace testsupport {

class PostProcessTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    platform::Screen::Set(1080, 1920);
    baselineInUse = platform::RenderTextures::InUseCount();
  }

  // The clip-space draws of the last frame, in order.
  const std::vector<platform::FrameRecord::MeshRecord>& Meshes() const { return renderer.Frame().meshes; }

  static bool HasKeyword(std::uint64_t mask, const std::string& name) {
    for (const std::string& k : platform::FrameRecord::KeywordNames(mask)) {
      if (k == name) return true;
    }
    return false;
  }

  int InUseBeyondBaseline() const { return platform::RenderTextures::InUseCount() - baselineInUse; }

  platform::NullRenderer renderer;
  int baselineInUse = 0;
};

}  // namespace testsupport
