#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/runner/Script.h"
#include "platform/scene/Camera.h"
#include "support/WorldFixture.h"

namespace platform {
namespace {

class ScriptTest : public testsupport::WorldTest {};

// Splits the errors by when they can be known: a wrong argument count or a non-number fails in
// parsing, while a missing camera or a point behind it fails when the event runs.
TEST_F(ScriptTest, WorldTargetNeedsThreeNumbersAndWhereLogsItsScreenPoint) {
  std::string error;
  EXPECT_FALSE(Script::Parse("at 1 where world 1 2\n", error));
  EXPECT_EQ(error, "line 1: where target 'world' takes X Y Z");
  EXPECT_FALSE(Script::Parse("at 1 down world a 0 0\n", error));

  auto events = Script::Parse("at 1 where world 0 0 10\nat 2 where world 0 0 -10\n", error);
  ASSERT_TRUE(events) << error;
  // No camera yet: nothing to project through.
  EXPECT_FALSE(Script::Run((*events)[0], error));

  // The camera keeps its default pose, at the origin looking along +z, so the point at z = 10
  // projects to the middle of this screen: 360, 640.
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

// A target `spot X Y` (X and Y from 0 to 3), an action `mark` that notes the frame it ran in, an
// action `refuse` that always fails, and a condition `flag` that holds from a given frame.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  // Clearing comes first so that registrations left by another test, or by an earlier call within
  // the same test, do not collide with these.
  void SetUp() override {
    Script::ClearRegistrations();
    Application::ClearQuitRequest();
    Script::RegisterTarget(
        "spot", 2, [](const std::vector<std::string>&) { return std::optional<glm::vec2>(glm::vec2(1, 2)); },
        [](const std::vector<std::string>& args) -> std::string {
          for (const std::string& a : args) {
            // The length check comes before the character is read, so an empty argument is refused
            // and so is '10', whose first digit alone would pass.
            if (a.size() != 1 || a[0] < '0' || a[0] > '3') return "'" + a + "' is not 0 to 3";
          }
          return {};
        });
    // These callbacks capture the fixture, so they must be unregistered before it is destroyed;
    // the teardown does that.
    Script::RegisterAction("mark", 0, [this](const std::vector<std::string>&, std::string&) {
      marks.push_back(frame);
      return true;
    });
    Script::RegisterAction("refuse", 0, [](const std::vector<std::string>&, std::string& error) {
      error = "not now";
      return false;
    });
    Script::RegisterCondition("flag", 0, [this](const std::vector<std::string>&, std::string& why) {
      if (frame >= flagFrom) return true;
      why = "the flag is down";
      return false;
    });
  }
  void TearDown() override {
    Script::ClearRegistrations();
    Application::ClearQuitRequest();
  }

  // Runs `text` for `frames` frames, as the frame loop does.
  int RunScript(const std::string& text, long long frames) {
    std::string error;
    auto events = Script::Parse(text, error);
    EXPECT_TRUE(events) << error;
    // No run can count -1 failures, so a script that did not parse fails the caller's comparison
    // as well.
    if (!events) return -1;
    Script::Runner runner(std::move(*events));
    // The counter is the fixture's field, not a local, because the registered callbacks read it to
    // learn the current frame. A quit request is noticed before the next frame starts.
    for (frame = 1; frame <= frames && !Application::IsQuitRequested(); ++frame) runner.Apply(frame);
    // The loop leaves the counter one past the last frame run: 21 after twenty frames, or 3 after
    // a quit in frame 2.
    runner.Finish(frame - 1);
    return runner.failures();
  }

  long long frame = 0;
  // Far beyond the length of these runs, so the flag stays down unless a test lowers this.
  long long flagFrom = 1 << 30;
  std::vector<long long> marks;
};

TEST_F(ScriptRunnerTest, ParseRefusesWhatCanNeverRun) {
  struct Case {
    const char* text;
    const char* error;  // "" when the script is sound
  };
  // Relative frames are added up while parsing: 10 and then +5 give 15, so a following 15 is
  // accepted and 12 is refused. After a condition's own arguments one more number may follow as
  // the limit of the wait; the flag takes none, so '30' is a limit and '3 4' is one argument too
  // many.
  const Case cases[] = {
      {"at +5 mark\nat +0 mark", ""},
      {"at 10 mark\nat +5 mark\nat 15 mark", ""},
      {"at 10 mark\nat +5 mark\nat 12 mark", "line 3: frame 12 comes before the previous event's frame"},
      {"at +x mark", "line 1: '+x' is not a frame number"},
      {"at + mark", "line 1: '+' is not a frame number"},
      {"at +-2 mark", "line 1: '+-2' is not a frame number"},
      {"at 1 wait-for flag", ""},
      {"at 1 wait-for flag 30", ""},
      {"at 1 wait-for", "line 1: wait-for expects a condition"},
      {"at 1 wait-for door", "line 1: wait-for: unknown condition 'door'"},
      {"at 1 wait-for flag soon", "line 1: wait-for flag: 'soon' is not a number of frames"},
      {"at 1 wait-for flag -1", "line 1: wait-for flag: '-1' is not a number of frames"},
      {"at 1 wait-for flag 3 4", "line 1: wait-for flag takes 0 arguments and at most a number of frames, not 2"},
      {"at 1 down spot 1 3", ""},
      {"at 1 down spot a b", "line 1: down target 'spot': 'a' is not 0 to 3"},
      {"at 1 where spot 9 9", "line 1: where target 'spot': '9' is not 0 to 3"},
      {"at 1 up spot 1", "line 1: up target 'spot' takes 2 arguments, not 1"},
      {"at 1 mark now", "line 1: 'mark' takes 0 arguments, not 1"},
  };
  for (const Case& c : cases) {
    std::string error;
    const bool parsed = Script::Parse(c.text, error).has_value();
    EXPECT_EQ(parsed, std::string(c.error).empty()) << c.text;
    if (!parsed) {
      // Compares just the start of the message, so a message may go on with further detail without
      // breaking the case.
      EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.text;
    }
  }
}

TEST_F(ScriptRunnerTest, EventsRunOnTheirFramesAndAfterTheirWaits) {
  struct Case {
    const char* name;
    const char* text;
    long long flagFrom;
    std::vector<long long> marks;  // the frames `mark` ran in
    int failures;
    const char* logged;  // a line the run logs ("" for none to check)
  };
  // A relative event counts from where the previous one ended. A wait begun at frame 2 with the
  // flag up from 10 ends at 10, so +5 runs at 15. With a limit of 4 the wait gives up at frame 6,
  // and +1 runs at 7. An absolute frame does not shift: it runs late if a wait is still holding
  // the script.
  const Case cases[] = {
      {"absolute and relative", "at 3 mark\nat +2 mark\nat +0 mark\nat 9 mark", 0, {3, 5, 5, 9}, 0, ""},
      {"a relative first event counts from frame 0", "at +4 mark", 0, {4}, 0, ""},
      {"after a wait", "at 2 wait-for flag 100\nat +5 mark", 10, {15}, 0,
       "Script: line 1: wait-for flag 100 ended at frame 10, after 8 frames"},
      {"a wait already met ends at once", "at 3 wait-for flag\nat +0 mark", 0, {3}, 0, ""},
      {"a wait that runs out fails, the script goes on", "at 2 wait-for flag 4\nat +1 mark", 1000, {7}, 1,
       "Script line 1: wait-for flag 4: still not so after 4 frames: the flag is down"},
      {"a wait of 0 frames checks once", "at 2 wait-for flag 0\nat +0 mark", 1000, {2}, 1, "after 0 frames"},
      {"an absolute event held by a wait runs late and says so", "at 1 wait-for flag\nat 5 mark", 12, {12}, 0,
       "Script: line 2: mark runs at frame 12, after its frame 5 (a wait held it)"},
      {"a refused action fails with its reason", "at 2 refuse\nat 3 mark", 0, {3}, 1,
       "Script line 1: refuse: not now"},
      {"events past the last frame are said", "at 2 mark\nat 50 mark", 0, {2}, 0,
       "Script: line 2: mark did not run: the run ended after frame 20"},
      {"a wait cut short by the end of the run is said", "at 2 wait-for flag", 1000, {}, 0,
       "Script: line 1: wait-for flag was still waiting when the run ended after frame 20"},
      {"quit ends the script", "at 2 quit\nat 2 mark", 0, {}, 0,
       "Script: line 2: mark did not run: the run ended after frame 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework calls this once per test, not per case. Without the repeat, the quit request
    // or exit code of one case would leak into the next.
    SetUp();
    // The setup does not touch the marks or the flag's frame, so both are set here for each case.
    marks.clear();
    flagFrom = c.flagFrom;
    // Created inside the loop, so a line logged by an earlier case cannot satisfy this one.
    LogCapture log;
    // The limit of 20 is the last frame named in the expected messages about events that never
    // ran.
    EXPECT_EQ(RunScript(c.text, 20), c.failures);
    EXPECT_EQ(marks, c.marks);
    if (*c.logged != '\0') {
      EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
    // A failed event makes the run exit 3 once it has ended; the run itself goes on.
    EXPECT_EQ(Application::ExitCodeRequested(), c.failures > 0 ? Application::ExitScriptFailed : 0);
  }
}

TEST_F(ScriptRunnerTest, AFailureThatEndsTheRunWinsOverAFailedEvent) {
  EXPECT_EQ(RunScript("at 1 refuse", 3), 1);
  // A refused event sets an exit code but does not ask the run to stop.
  EXPECT_FALSE(Application::IsQuitRequested());
  // Called after the script has already set its own exit code, so this shows the later, more
  // serious failure replacing it and also ending the run.
  Application::Fail(Application::ExitCouldNotRun, "the content is broken");
  EXPECT_EQ(Application::ExitCodeRequested(), Application::ExitCouldNotRun);
  EXPECT_TRUE(Application::IsQuitRequested());
}

}  // namespace
}  // namespace platform
