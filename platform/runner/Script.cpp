#include "platform/runner/Script.h"

#include <charconv>
#include <map>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Camera.h"

namespace platform::Script {
namespace {

struct Target {
  int argCount;
  TargetResolver resolver;
};
struct RegisteredAction {
  int argCount;
  Action action;
};

std::map<std::string, Target>& Targets() {
  static std::map<std::string, Target> targets;
  return targets;
}
std::map<std::string, RegisteredAction>& Actions() {
  static std::map<std::string, RegisteredAction> actions;
  return actions;
}

const std::map<std::string, int>& BuiltIns() {
  static const std::map<std::string, int> builtIns = {
      {"back", 0}, {"pause", 0}, {"resume", 0}, {"focus-lost", 0}, {"focus-gained", 0}, {"quit", 0}};
  return builtIns;
}

// `where` takes a point as the pointer events do and only logs where it is on the screen.
bool IsPointer(const std::string& verb) {
  return verb == "down" || verb == "move" || verb == "up" || verb == "where";
}

bool ParseFloat(const std::string& s, float& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The built-in target `world X Y Z`: a world point through the main camera.
std::optional<glm::vec2> WorldPoint(const std::vector<std::string>& args) {
  glm::vec3 world;
  if (args.size() != 3 || !ParseFloat(args[0], world.x) || !ParseFloat(args[1], world.y) ||
      !ParseFloat(args[2], world.z)) {
    return std::nullopt;
  }
  const Camera* camera = Camera::main();
  if (camera == nullptr) return std::nullopt;
  const glm::vec3 screen = camera->WorldToScreenPoint(world);
  if (screen.z <= 0.0f) return std::nullopt;  // behind the camera
  return glm::vec2(screen.x, screen.y);
}

std::string CheckPointerArgs(const std::vector<std::string>& args) {
  if (args.size() == 2) {
    float x, y;
    if (ParseFloat(args[0], x) && ParseFloat(args[1], y)) return {};
  }
  if (args.empty()) return "expects X Y or a named target";
  if (args[0] == "world") {
    glm::vec3 w;
    if (args.size() == 4 && ParseFloat(args[1], w.x) && ParseFloat(args[2], w.y) && ParseFloat(args[3], w.z)) {
      return {};
    }
    return "target 'world' takes X Y Z";
  }
  auto it = Targets().find(args[0]);
  if (it == Targets().end()) return "unknown target '" + args[0] + "' (expects X Y or a named target)";
  const int given = static_cast<int>(args.size()) - 1;
  if (it->second.argCount >= 0 && given != it->second.argCount) {
    return "target '" + args[0] + "' takes " + std::to_string(it->second.argCount) + " arguments, not " +
           std::to_string(given);
  }
  return {};
}

std::optional<glm::vec2> ResolvePoint(const std::vector<std::string>& args, std::string& error) {
  float x, y;
  if (args.size() == 2 && ParseFloat(args[0], x) && ParseFloat(args[1], y)) return glm::vec2(x, y);
  if (args[0] == "world") {
    auto point = WorldPoint(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!point) error = "the world point is not in front of a camera now";
    return point;
  }
  auto it = Targets().find(args[0]);
  if (it == Targets().end()) {
    error = "unknown target '" + args[0] + "'";
    return std::nullopt;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  auto point = it->second.resolver(rest);
  if (!point) error = "target '" + args[0] + "' is not on the screen now";
  return point;
}

}  // namespace

void RegisterTarget(const std::string& name, int argCount, TargetResolver resolver) {
  Targets()[name] = {argCount, std::move(resolver)};
}

void RegisterAction(const std::string& verb, int argCount, Action action) {
  Actions()[verb] = {argCount, std::move(action)};
}

void ClearRegistrations() {
  Targets().clear();
  Actions().clear();
}

std::optional<std::vector<Event>> Parse(const std::string& text, std::string& error) {
  std::vector<Event> events;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  int lastFrame = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;) tokens.push_back(w);
    if (tokens.empty()) continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return std::nullopt;
    };
    if (tokens[0] != "at") return fail("expected 'at FRAME EVENT', got '" + tokens[0] + "'");
    if (tokens.size() < 3) return fail("expected 'at FRAME EVENT'");
    Event e;
    e.line = lineNo;
    if (!ParseInt(tokens[1], e.frame) || e.frame < 0) return fail("'" + tokens[1] + "' is not a frame number");
    if (e.frame < lastFrame) return fail("frame " + tokens[1] + " comes before the previous event's frame");
    lastFrame = e.frame;
    e.verb = tokens[2];
    e.args.assign(tokens.begin() + 3, tokens.end());
    if (IsPointer(e.verb)) {
      if (std::string why = CheckPointerArgs(e.args); !why.empty()) return fail(e.verb + " " + why);
    } else if (auto b = BuiltIns().find(e.verb); b != BuiltIns().end()) {
      if (!e.args.empty()) return fail("'" + e.verb + "' takes no arguments");
    } else if (auto a = Actions().find(e.verb); a != Actions().end()) {
      if (a->second.argCount >= 0 && static_cast<int>(e.args.size()) != a->second.argCount) {
        return fail("'" + e.verb + "' takes " + std::to_string(a->second.argCount) + " arguments, not " +
                    std::to_string(e.args.size()));
      }
    } else {
      return fail("unknown event '" + e.verb + "'");
    }
    events.push_back(std::move(e));
  }
  return events;
}

bool Run(const Event& e, std::string& error) {
  if (IsPointer(e.verb)) {
    auto point = ResolvePoint(e.args, error);
    if (!point) return false;
    if (e.verb == "where") {
      std::string name;
      for (const std::string& a : e.args) name += (name.empty() ? "" : " ") + a;
      Log::Info("Script where {}: {:.1f} {:.1f}", name, point->x, point->y);
    } else if (e.verb == "down") {
      Input::QueuePointerDown(*point);
    } else if (e.verb == "move") {
      Input::QueuePointerMove(*point);
    } else {
      Input::QueuePointerUp(*point);
    }
    return true;
  }
  if (e.verb == "back") {
    Input::QueueKey(Input::Key::Escape, true);
    Input::QueueKey(Input::Key::Escape, false);
  } else if (e.verb == "pause") {
    Application::NotifyPause(true);
  } else if (e.verb == "resume") {
    Application::NotifyPause(false);
  } else if (e.verb == "focus-lost") {
    Application::NotifyFocus(false);
  } else if (e.verb == "focus-gained") {
    Application::NotifyFocus(true);
  } else if (e.verb == "quit") {
    Application::Quit();
  } else if (auto a = Actions().find(e.verb); a != Actions().end()) {
    return a->second.action(e.args, error);
  } else {
    error = "unknown event '" + e.verb + "'";
    return false;
  }
  return true;
}

}  // namespace platform::Script
