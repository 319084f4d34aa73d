#pragma once
// Timed input scripts for headless runs: one event a line, `at FRAME EVENT [ARGS]`, # comments.
//
// Built in: `down X Y`, `move X Y`, `up X Y` (the pointer at screen pixels, origin bottom-left, as
// a finger), `where X Y` (logs the screen point, so a test can find a target in a screenshot),
// `back`, `pause`, `resume`, `focus-lost`, `focus-gained`, `quit`. The pointer events and `where`
// take a named target in place of X Y: `world X Y Z` (a world point through the main camera) is
// built in; the game registers more (`down cell 0 0`) and further actions. A script is checked
// whole before the first frame; a mistake names its line.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace platform::Script {

struct Event {
  int frame = 0;
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
};

// Resolves a named target's arguments to a screen point when the event runs; nullopt = not found now.
using TargetResolver = std::function<std::optional<glm::vec2>(const std::vector<std::string>& args)>;
// Runs an action; returns false (with a reason) when it cannot run now.
using Action = std::function<bool(const std::vector<std::string>& args, std::string& error)>;

// `argCount` -1 takes any number of arguments.
void RegisterTarget(const std::string& name, int argCount, TargetResolver resolver);
void RegisterAction(const std::string& verb, int argCount, Action action);
void ClearRegistrations();

// Parses and checks a whole script. On a mistake: nullopt and `error` = "line N: ...".
std::optional<std::vector<Event>> Parse(const std::string& text, std::string& error);

// Runs one event (input is queued for the coming frame). False with a reason when it fails.
bool Run(const Event& event, std::string& error);

}  // namespace platform::Script
