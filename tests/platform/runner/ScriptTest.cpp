#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/runner/Script.h"
#include "platform/scene/Camera.h"
#include "support/WorldFixture.h"

namespace platform {
namespace {

class ScriptTest : public testsupport::WorldTest {};

TEST_F(ScriptTest, WorldTargetNeedsThreeNumbersAndWhereLogsItsScreenPoint) {
  std::string error;
  EXPECT_FALSE(Script::Parse("at 1 where world 1 2\n", error));
  EXPECT_EQ(error, "line 1: where target 'world' takes X Y Z");
  EXPECT_FALSE(Script::Parse("at 1 down world a 0 0\n", error));

  auto events = Script::Parse("at 1 where world 0 0 10\nat 2 where world 0 0 -10\n", error);
  ASSERT_TRUE(events) << error;
  // No camera yet: nothing to project through.
  EXPECT_FALSE(Script::Run((*events)[0], error));

  Screen::Set(720, 1280);
  GameObject* o = GameObject::Create("Camera");
  o->SetTag("MainCamera");
  o->AddComponent<Camera>();
  LogCapture log;
  ASSERT_TRUE(Script::Run((*events)[0], error)) << error;
  EXPECT_EQ(log.Count(LogLevel::Info, "Script where world 0 0 10: 360.0 640.0"), 1);
  // Behind the camera is not on the screen.
  EXPECT_FALSE(Script::Run((*events)[1], error));
}

}  // namespace
}  // namespace platform
