/*
 * Turns queued pointer and key events into state that holds still for a whole frame. The Queue
 * functions only append; BeginFrame clears last frame's presses and releases, replays the queue in
 * order and empties it, and the getters read the result. An event queued after BeginFrame
 * therefore shows up one frame later. Touches have no events of their own: they are derived from
 * button 0 and the pointer position.
 */
#include "platform/input/Input.h"

#include <array>
#include <vector>

namespace platform::Input {
namespace {

enum class EventKind { Down, Move, Up, KeyDown, KeyUp };

struct Event {
  EventKind kind;
  glm::vec2 position;
  // For key events this holds the Key value instead of a button.
  int button;
};

// The held arrays last from press to release, while the down and up arrays cover one frame.
struct State {
  std::vector<Event> queue;
  std::array<bool, 3> held{};
  std::array<bool, 3> down{};
  std::array<bool, 3> up{};
  std::array<bool, static_cast<int>(Key::Count)> keyHeld{};
  std::array<bool, static_cast<int>(Key::Count)> keyDown{};
  std::array<bool, static_cast<int>(Key::Count)> keyUp{};
  glm::vec2 position{0.0f};
  glm::vec2 lastFramePosition{0.0f};
  bool mouseAsTouch = false;
};

State& S() {
  static State state;
  return state;
}

bool ValidButton(int b) { return b >= 0 && b < 3; }

}  // namespace

void QueuePointerDown(glm::vec2 position, int button) { S().queue.push_back({EventKind::Down, position, button}); }
void QueuePointerMove(glm::vec2 position) { S().queue.push_back({EventKind::Move, position, 0}); }
void QueuePointerUp(glm::vec2 position, int button) { S().queue.push_back({EventKind::Up, position, button}); }
void QueueKey(Key key, bool down) {
  S().queue.push_back({down ? EventKind::KeyDown : EventKind::KeyUp, {}, static_cast<int>(key)});
}

void BeginFrame() {
  State& s = S();
  s.down.fill(false);
  s.up.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  // Taken before the queue is replayed, so GetTouch can tell whether the pointer moved during this
  // frame.
  s.lastFramePosition = s.position;
  for (const Event& e : s.queue) {
    switch (e.kind) {
      case EventKind::Down:
        s.position = e.position;
        if (ValidButton(e.button)) {
          s.down[e.button] = true;
          s.held[e.button] = true;
        }
        break;
      case EventKind::Move: s.position = e.position; break;
      case EventKind::Up:
        s.position = e.position;
        if (ValidButton(e.button)) {
          // The down flag stays set, so a press and release queued in the same frame both show,
          // with held ending as false.
          s.up[e.button] = true;
          s.held[e.button] = false;
        }
        break;
      case EventKind::KeyDown:
        s.keyDown[e.button] = true;
        s.keyHeld[e.button] = true;
        break;
      case EventKind::KeyUp:
        s.keyUp[e.button] = true;
        s.keyHeld[e.button] = false;
        break;
    }
  }
  s.queue.clear();
}

// Also drops events still in the queue and turns mouse-as-touch off.
void Reset() { S() = State{}; }

bool GetMouseButtonDown(int button) { return ValidButton(button) && S().down[button]; }
bool GetMouseButtonUp(int button) { return ValidButton(button) && S().up[button]; }
bool GetMouseButton(int button) { return ValidButton(button) && S().held[button]; }
glm::vec2 mousePosition() { return S().position; }

void SetMouseAsTouch(bool on) { S().mouseAsTouch = on; }

int touchCount() {
  const State& s = S();
  if (!s.mouseAsTouch) return 0;
  // The release frame still counts as a touch although held is already false; otherwise a caller
  // looping over touchCount would miss the Ended phase.
  return (s.held[0] || s.down[0] || s.up[0]) ? 1 : 0;
}

Touch GetTouch(int index) {
  const State& s = S();
  Touch t;
  if (index != 0) return t;
  t.position = s.position;
  // Press and release are tested before movement, so a press that also moves the pointer reads as
  // Began, not Moved.
  if (s.down[0]) {
    t.phase = TouchPhase::Began;
  } else if (s.up[0]) {
    t.phase = TouchPhase::Ended;
  } else if (s.position != s.lastFramePosition) {
    t.phase = TouchPhase::Moved;
  } else {
    t.phase = TouchPhase::Stationary;
  }
  return t;
}

bool GetKeyDown(Key key) { return S().keyDown[static_cast<int>(key)]; }
bool GetKeyUp(Key key) { return S().keyUp[static_cast<int>(key)]; }
bool GetKey(Key key) { return S().keyHeld[static_cast<int>(key)]; }

}  // namespace platform::Input
