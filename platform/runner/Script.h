#pragma once
// Timed input scripts: one event a line, `at FRAME EVENT [ARGS]` or `at +N EVENT [ARGS]`, # comments.
//
// `at FRAME` runs the event before that frame (frames count from 1); `at +N` runs it N frames
// after the previous event ran (for a `wait-for`, after the wait ended), so a script can go on
// from a moment it cannot know in advance.
//
// Built in: `down X Y`, `move X Y`, `up X Y` (the pointer at screen pixels, origin bottom-left, as
// a finger), `where X Y` (logs the screen point, so a test can find a target in a screenshot),
// `back`, `pause`, `resume`, `focus-lost`, `focus-gained`, `quit`, and
// `wait-for CONDITION ARGS [MAX_FRAMES]`, which holds the script (not the game) until the
// condition holds, for at most MAX_FRAMES frames (default kDefaultWaitFrames). The pointer events
// and `where` take a named target in place of X Y: `world X Y Z` (a world point through the main
// camera) is built in; the game registers more targets (`down cell 0 0`), conditions and actions.
//
// A script is checked whole before the first frame; a mistake names its line. While it runs, an
// event that fails (its target is not there, its action is refused, its wait runs out) is logged
// with its line and the reason and makes the run exit with Application::ExitScriptFailed once it
// has ended; events the run never reached are logged at its end.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace platform::Script {

struct Event {
  int frame = 0;          // the frame of `at FRAME`, or N of `at +N`
  bool relative = false;  // `at +N`
  int line = 0;
  std::string verb;
  std::vector<std::string> args;

  // The event as written, less its `at`: "tap ui MenuArena/ButtonFight".
  std::string Text() const;
};

// The frames a `wait-for` waits when its line gives no MAX_FRAMES (a minute at 60 frames a second).
constexpr int kDefaultWaitFrames = 3600;

// Resolves a named target's arguments to a screen point when the event runs; nullopt = not found now.
using TargetResolver = std::function<std::optional<glm::vec2>(const std::vector<std::string>& args)>;
// The same, saying why a target is not there (`why` is logged with the failed event).
using TargetFinder =
    std::function<std::optional<glm::vec2>(const std::vector<std::string>& args, std::string& why)>;
// Runs an action; returns false (with a reason) when it cannot run now.
using Action = std::function<bool(const std::vector<std::string>& args, std::string& error)>;
// Is a condition met now? When not, `why` says what is missing (logged if the wait runs out).
using Condition = std::function<bool(const std::vector<std::string>& args, std::string& why)>;
// Checks arguments when the script is loaded: empty when they can resolve, else why they never can.
using ArgsCheck = std::function<std::string(const std::vector<std::string>& args)>;

// `argCount` -1 takes any number of arguments. `check` (optional) refuses at load arguments that
// can never resolve (`cell a b`), so the script is a mistake, not a failed run.
void RegisterTarget(const std::string& name, int argCount, TargetResolver resolver, ArgsCheck check = {});
void RegisterTarget(const std::string& name, int argCount, TargetFinder finder, ArgsCheck check = {});
void RegisterAction(const std::string& verb, int argCount, Action action, ArgsCheck check = {});
// A condition for `wait-for NAME ARGS [MAX_FRAMES]`.
void RegisterCondition(const std::string& name, int argCount, Condition condition, ArgsCheck check = {});
void ClearRegistrations();

// Parses and checks a whole script. On a mistake: nullopt and `error` = "line N: ...".
std::optional<std::vector<Event>> Parse(const std::string& text, std::string& error);

// Runs one event now (input is queued for the coming frame). False with a reason when it fails.
// A `wait-for` only checks its condition once here; the Runner holds the script on it.
bool Run(const Event& event, std::string& error);

// Feeds a parsed script into a run, frame by frame.
class Runner {
 public:
  explicit Runner(std::vector<Event> events);

  // Runs every event due before `frame` (call it before each frame's input, frames from 1).
  // Stops early once the quit path is asked for.
  void Apply(long long frame);
  // The run ended after `lastFrame`: says in the log which events did not run.
  void Finish(long long lastFrame);

  int failures() const { return failures_; }
  // Every event has run (or failed).
  bool done() const { return next_ >= events_.size(); }

 private:
  void Failed(const Event& e, const std::string& why);

  std::vector<Event> events_;
  std::size_t next_ = 0;
  long long lastRan_ = 0;  // the frame the previous event ran (or its wait ended)
  bool waiting_ = false;
  long long waitStart_ = 0;
  int waitMax_ = 0;
  int failures_ = 0;
};

}  // namespace platform::Script
