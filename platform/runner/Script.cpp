/*
 * Turns script text into checked events and plays them against the running application. Parse
 * splits the lines and has CheckEvent test each event against the built-ins and the registries of
 * targets, actions and conditions, so registration has to come before parsing. Runner::Apply then
 * walks the list in order, frame by frame, and hands due events to Run, which queues input,
 * notifies the application or calls a registered action. Names and points are resolved again at
 * that moment. A wait-for stays the current event until its condition holds or its frames run out.
 */
#include "platform/runner/Script.h"

#include <charconv>
#include <exception>
#include <map>
#include <new>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Camera.h"

namespace platform::Script {
namespace {

struct Target {
  int argCount;
  TargetFinder finder;
  ArgsCheck check;
};
struct RegisteredAction {
  int argCount;
  Action action;
  ArgsCheck check;
};
struct RegisteredCondition {
  int argCount;
  Condition condition;
  ArgsCheck check;
};

// A function-local static is built on first use, so a registration made during static
// initialisation finds a live map.
std::map<std::string, Target>& Targets() {
  static std::map<std::string, Target> targets;
  return targets;
}
std::map<std::string, RegisteredAction>& Actions() {
  static std::map<std::string, RegisteredAction> actions;
  return actions;
}
std::map<std::string, RegisteredCondition>& Conditions() {
  static std::map<std::string, RegisteredCondition> conditions;
  return conditions;
}

// CheckEvent accepts these names, but Run handles each in a branch of its own, so a new built-in
// needs both.
const std::map<std::string, int>& BuiltIns() {
  static const std::map<std::string, int> builtIns = {
      {"back", 0}, {"pause", 0}, {"resume", 0}, {"focus-lost", 0}, {"focus-gained", 0}, {"quit", 0}};
  return builtIns;
}

constexpr const char* kWaitFor = "wait-for";

// `where` takes a point as the pointer events do and only logs where it is on the screen.
bool IsPointer(const std::string& verb) {
  return verb == "down" || verb == "move" || verb == "up" || verb == "where";
}

// The whole word must be a number: "12px" stops at the p and is refused, as is a leading '+',
// which from_chars does not take.
bool ParseFloat(const std::string& s, float& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// As ParseFloat, and a number too large for an int is refused rather than wrapped.
bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::string Plural(int n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

std::string ArgCountMismatch(const std::string& what, int expected, std::size_t given) {
  return what + " takes " + Plural(expected, "argument") + ", not " + std::to_string(given);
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

// Returns an empty string when the arguments are acceptable. Two numbers are tried before any
// name, in the same order as ResolvePoint, so both read a line the same way.
std::string CheckPointerArgs(const std::vector<std::string>& args) {
  if (args.size() == 2) {
    float x, y;
    if (ParseFloat(args[0], x) && ParseFloat(args[1], y)) return {};
  }
  if (args.empty()) return "expects X Y or a named target";
  if (args[0] == "world") {
    glm::vec3 w;
    // Load time can settle just the form of the numbers; whether the point is in front of a camera
    // is known when the event runs.
    if (args.size() == 4 && ParseFloat(args[1], w.x) && ParseFloat(args[2], w.y) && ParseFloat(args[3], w.z)) {
      return {};
    }
    return "target 'world' takes X Y Z";
  }
  auto it = Targets().find(args[0]);
  if (it == Targets().end()) return "unknown target '" + args[0] + "' (expects X Y or a named target)";
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // The sign is tested before the cast, because -1 (any number of arguments) would become a huge
  // unsigned count.
  if (it->second.argCount >= 0 && rest.size() != static_cast<std::size_t>(it->second.argCount)) {
    return ArgCountMismatch("target '" + args[0] + "'", it->second.argCount, rest.size());
  }
  if (it->second.check) {
    if (std::string why = it->second.check(rest); !why.empty()) return "target '" + args[0] + "': " + why;
  }
  return {};
}

// `wait-for NAME ARGS [MAX_FRAMES]`: the condition, its arguments and the most frames to wait.
struct WaitSpec {
  // Points into the registry's map, so it must not outlive the entry; ReadWait builds a new spec
  // for each use instead of keeping one.
  const RegisteredCondition* condition = nullptr;
  std::vector<std::string> args;
  int maxFrames = kDefaultWaitFrames;
};

// Called at load to check the line, when a wait starts to get its limit, and on each test of the
// condition. On nullopt, `why` holds the reason.
std::optional<WaitSpec> ReadWait(const std::vector<std::string>& args, std::string& why) {
  if (args.empty()) {
    why = "wait-for expects a condition";
    return std::nullopt;
  }
  auto it = Conditions().find(args[0]);
  if (it == Conditions().end()) {
    why = "wait-for: unknown condition '" + args[0] + "'";
    return std::nullopt;
  }
  WaitSpec spec;
  spec.condition = &it->second;
  spec.args.assign(args.begin() + 1, args.end());
  const int n = it->second.argCount;
  // One word more than the condition takes is the frame limit: with argCount 2, `NAME a b 60`
  // leaves a and b as arguments and waits up to 60 frames. With argCount -1 the two cannot be told
  // apart, so every word is an argument and the default limit stands.
  if (n >= 0 && spec.args.size() == static_cast<std::size_t>(n) + 1) {
    // Zero is allowed: the condition is then tested in the starting frame alone.
    if (!ParseInt(spec.args.back(), spec.maxFrames) || spec.maxFrames < 0) {
      why = "wait-for " + args[0] + ": '" + spec.args.back() + "' is not a number of frames";
      return std::nullopt;
    }
    spec.args.pop_back();
  } else if (n >= 0 && spec.args.size() != static_cast<std::size_t>(n)) {
    why = "wait-for " + args[0] + " takes " + Plural(n, "argument") + " and at most a number of frames, not " +
          std::to_string(spec.args.size()) + " arguments";
    return std::nullopt;
  }
  // The frame limit is already popped, so the check sees the condition's own arguments.
  if (it->second.check) {
    if (std::string reason = it->second.check(spec.args); !reason.empty()) {
      why = "wait-for " + args[0] + ": " + reason;
      return std::nullopt;
    }
  }
  return spec;
}

// Finds the point at the moment of the event, so a target that moved since the script was loaded
// is hit where it is now.
std::optional<glm::vec2> ResolvePoint(const std::vector<std::string>& args, std::string& error) {
  float x, y;
  if (args.size() == 2 && ParseFloat(args[0], x) && ParseFloat(args[1], y)) return glm::vec2(x, y);
  if (args.empty()) {
    error = "no target";
    return std::nullopt;
  }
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
  std::string why;
  auto point = it->second.finder(rest, why);
  // The finder's own reason wins; the general text covers finders that give none.
  if (!point) error = why.empty() ? "target '" + args[0] + "' is not on the screen now" : why;
  return point;
}

// Checks the event's verb and arguments; empty when the event can run.
std::string CheckEvent(const Event& e) {
  // Built-in verbs are matched before registered actions, here and in Run, so an action registered
  // as `back` would not be reached.
  if (IsPointer(e.verb)) {
    if (std::string why = CheckPointerArgs(e.args); !why.empty()) return e.verb + " " + why;
  } else if (e.verb == kWaitFor) {
    std::string why;
    if (!ReadWait(e.args, why)) return why;
  } else if (auto b = BuiltIns().find(e.verb); b != BuiltIns().end()) {
    if (!e.args.empty()) return "'" + e.verb + "' takes no arguments";
  } else if (auto a = Actions().find(e.verb); a != Actions().end()) {
    if (a->second.argCount >= 0 && e.args.size() != static_cast<std::size_t>(a->second.argCount)) {
      return ArgCountMismatch("'" + e.verb + "'", a->second.argCount, e.args.size());
    }
    if (a->second.check) {
      if (std::string why = a->second.check(e.args); !why.empty()) return e.verb + ": " + why;
    }
  } else {
    return "unknown event '" + e.verb + "'";
  }
  return {};
}

}  // namespace

std::string Event::Text() const {
  std::string text = verb;
  for (const std::string& a : args) text += " " + a;
  return text;
}

// Wraps the resolver as a finder that leaves the reason empty, so the registry holds one kind of
// function and ResolvePoint supplies the general message.
void RegisterTarget(const std::string& name, int argCount, TargetResolver resolver, ArgsCheck check) {
  TargetFinder finder = [resolver = std::move(resolver)](const std::vector<std::string>& args, std::string&) {
    return resolver(args);
  };
  Targets()[name] = {argCount, std::move(finder), std::move(check)};
}

void RegisterTarget(const std::string& name, int argCount, TargetFinder finder, ArgsCheck check) {
  // Assigning through the index replaces an earlier entry of the same name; actions and conditions
  // behave alike.
  Targets()[name] = {argCount, std::move(finder), std::move(check)};
}

void RegisterAction(const std::string& verb, int argCount, Action action, ArgsCheck check) {
  Actions()[verb] = {argCount, std::move(action), std::move(check)};
}

void RegisterCondition(const std::string& name, int argCount, Condition condition, ArgsCheck check) {
  Conditions()[name] = {argCount, std::move(condition), std::move(check)};
}

// Events parsed earlier keep the names as text, so those that need a cleared entry fail as unknown
// when they run.
void ClearRegistrations() {
  Targets().clear();
  Actions().clear();
  Conditions().clear();
}

// Stops at the first mistake. Text with nothing but blanks and comments gives an empty list, which
// is a valid script and not an error.
std::optional<std::vector<Event>> Parse(const std::string& text, std::string& error) {
  std::vector<Event> events;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // The earliest frame the previous event can run: `at +N` adds to it, a wait may hold it longer.
  long long earliest = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // The comment is cut before the words are split, so a '#' ends the line even inside a word.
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
    // A lone "+" is not relative and fails below as a number. The sign is stripped because
    // ParseInt refuses it.
    e.relative = tokens[1].size() > 1 && tokens[1][0] == '+';
    const std::string number = e.relative ? tokens[1].substr(1) : tokens[1];
    if (!ParseInt(number, e.frame) || e.frame < 0) return fail("'" + tokens[1] + "' is not a frame number");
    if (e.relative) {
      // After `at 10` and `at +5` the earliest frame is 15, so a following `at 12` is refused and
      // `at 15` passes. The sum is a long long, so int offsets do not overflow it.
      earliest += e.frame;
    } else {
      if (e.frame < earliest) return fail("frame " + tokens[1] + " comes before the previous event's frame");
      earliest = e.frame;
    }
    e.verb = tokens[2];
    e.args.assign(tokens.begin() + 3, tokens.end());
    if (std::string why = CheckEvent(e); !why.empty()) return fail(why);
    events.push_back(std::move(e));
  }
  return events;
}

// Does not look at the event's frame; timing is the Runner's part. An exception from a registered
// function passes through to the caller.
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
  if (e.verb == kWaitFor) {
    auto spec = ReadWait(e.args, error);
    return spec && spec->condition->condition(spec->args, error);
  }
  if (e.verb == "back") {
    // Press and release are queued together, in that order, so the key is not left held.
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

// ---- Runner

Runner::Runner(std::vector<Event> events) : events_(std::move(events)) {}

// Records the failure but leaves next_ alone; the caller moves on, so one failed event does not
// stop the script.
void Runner::Failed(const Event& e, const std::string& why) {
  ++failures_;
  Log::Error("Script line {}: {}: {}", e.line, e.Text(), why.empty() ? "failed" : why);
  Application::FailAtEnd(Application::ExitScriptFailed);
}

// Runs as many events as are due in one call. next_ advances when an event is finished, and a wait
// in progress blocks all that follow it.
void Runner::Apply(long long frame) {
  while (next_ < events_.size() && !Application::IsQuitRequested()) {
    const Event& e = events_[next_];
    std::string why;
    if (waiting_) {
      bool met = false;
      try {
        met = Run(e, why);
      } catch (const std::bad_alloc&) {
        Application::FailOutOfMemory("a script event");
        return;
      } catch (const std::exception& ex) {
        // A condition that throws counts as not met, and its text becomes the reason if the wait
        // runs out.
        why = ex.what();
      }
      const long long waited = frame - waitStart_;
      if (met) {
        Log::Info("Script: line {}: {} ended at frame {}, after {} frames", e.line, e.Text(), frame, waited);
      } else {
        // A wait begun at frame 10 with a limit of 60 holds through frame 69 and fails at frame
        // 70, when 60 frames have passed. The condition is tested first, so it can still be met at
        // frame 70.
        if (waited < waitMax_) return;  // the script holds; the game goes on
        Failed(e, "still not so after " + Plural(waitMax_, "frame") + (why.empty() ? "" : ": " + why));
      }
      waiting_ = false;
      // The end of the wait, met or not, becomes the base for the next `at +N`.
      lastRan_ = frame;
      ++next_;
      continue;
    }
    // An event of `at +5` after one that ran at frame 12 is due at 17, even if that one was itself
    // late.
    const long long due = e.relative ? lastRan_ + e.frame : e.frame;
    if (due > frame) return;
    // An event at frame 20 behind a wait that ended at 35 runs at 35 and is logged as late. One
    // due at frame 0 simply runs in the first call and is not reported.
    if (due < frame && due > 0 && frame > 1) {
      Log::Info("Script: line {}: {} runs at frame {}, after its frame {} (a wait held it)", e.line, e.Text(),
                frame, due);
    }
    // Set before the event runs, so a failing event still serves as the base for the next `at +N`.
    lastRan_ = frame;
    if (e.verb == kWaitFor) {
      // The line passed at load, but the registries may have changed since, so this can still
      // fail.
      if (auto spec = ReadWait(e.args, why)) {
        waiting_ = true;
        waitStart_ = frame;
        waitMax_ = spec->maxFrames;
        continue;  // checked at once: a condition that already holds ends the wait in this frame
      }
      Failed(e, why);
      ++next_;
      continue;
    }
    try {
      if (!Run(e, why)) Failed(e, why);
    } catch (const std::bad_alloc&) {
      Application::FailOutOfMemory("a script event");
    } catch (const std::exception& ex) {
      Failed(e, ex.what());
    }
    ++next_;
  }
}

void Runner::Finish(long long lastFrame) {
  constexpr std::size_t kListed = 5;  // a long script cut short names its first few events, then counts
  // next_ is the first unfinished event, so if a wait is in progress it is the first one listed.
  // With 8 events left, five are named and the line below counts the other 3.
  for (std::size_t i = next_; i < events_.size() && i < next_ + kListed; ++i) {
    const Event& e = events_[i];
    if (i == next_ && waiting_) {
      Log::Warning("Script: line {}: {} was still waiting when the run ended after frame {}", e.line, e.Text(),
                   lastFrame);
    } else {
      Log::Warning("Script: line {}: {} did not run: the run ended after frame {}", e.line, e.Text(), lastFrame);
    }
  }
  if (events_.size() > next_ + kListed) {
    Log::Warning("Script: {} more events did not run", events_.size() - next_ - kListed);
  }
}

}  // namespace platform::Script
