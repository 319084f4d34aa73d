#pragma once
// Per-frame pointer and key state. The window (or a headless script) queues events; the frame
// loop applies them at the start of each frame. A press and a release inside one frame both show
// in that frame. Screen coordinates are pixels with the origin at the bottom-left.

#include <glm/vec2.hpp>

namespace platform::Input {

enum class Key { Escape, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  glm::vec2 position{0.0f};
  TouchPhase phase = TouchPhase::Began;
  int fingerId = 0;
};

void QueuePointerDown(glm::vec2 position, int button = 0);
void QueuePointerMove(glm::vec2 position);
void QueuePointerUp(glm::vec2 position, int button = 0);
void QueueKey(Key key, bool down);

void BeginFrame();
void Reset();

bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
bool GetMouseButton(int button);
glm::vec2 mousePosition();

// The mouse counts as one touch when this is on (off by default: the mouse speaks for itself).
void SetMouseAsTouch(bool on);
int touchCount();
Touch GetTouch(int index);

bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
bool GetKey(Key key);

}  // namespace platform::Input
