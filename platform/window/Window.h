#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, and an event pump that turns
// SDL's events into the few plain input events the game needs (mouse as touch, Escape as the back
// key, focus, minimise as pause, close as quit, resize).

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Rect;

namespace platform {

enum class WindowEventType {
  PointerDown,     // a mouse button went down; `button` 0 = left (touch), 1 = right, 2 = middle
  PointerUp,
  PointerMove,     // the pointer moved (with or without a button held)
  BackDown,        // Escape, the back key
  BackUp,
  FocusGained,
  FocusLost,
  Minimised,       // the application's pause
  Restored,        // the application's resume
  CloseRequested,  // the quit path
  Resized,         // `width` and `height` hold the new drawable size in pixels
};

const char* WindowEventTypeName(WindowEventType type);

struct WindowSize {
  int width = 1;
  int height = 1;
  bool operator==(const WindowSize&) const = default;
};

// The largest portrait 9:16 size in whole pixels that fits `width` x `height` (an area that
// is too small, or empty, still gives 1 x 1).
WindowSize FitPortrait(int width, int height);

struct WindowEvent {
  WindowEventType type = WindowEventType::PointerMove;
  // Pointer position in framebuffer pixels, origin at the top-left corner, y down.
  float x = 0.0f;
  float y = 0.0f;
  int button = 0;
  int width = 0;
  int height = 0;
};

struct WindowOptions {
  std::string title = "Cobaltfern";
  // The window's drawable size; 0 x 0 opens it at the largest portrait 9:16 size (as on a
  // phone) that fits the display's usable area, its frame included.
  int width = 0;
  int height = 0;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;  // for tests that only read back pixels
};

class Window {
 public:
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and its GL context. On failure (no display, no GL 3.3) returns null and sets
  // `error` to a text that says why; the caller can then tell the player how to run headless.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);

  // Appends the events that arrived since the last call to `out` (which is not cleared).
  void PollEvents(std::vector<WindowEvent>& out);
  // Shows the frame drawn since the last swap.
  void SwapBuffers();
  // Turns waiting for the display's refresh on or off (off for measuring frame times).
  bool SetVsync(bool on);

  // Drawable size in pixels (the default framebuffer's size); at least 1 x 1, also while the
  // window is minimised.
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsMinimised() const { return minimised_; }
  bool HasFocus() const { return focused_; }
  // The display's refresh rate in Hz, 60 when SDL cannot tell.
  int RefreshRate() const;
  // Lets the screen saver dim and sleep the display (true) or holds it awake (false).
  void AllowScreenSaver(bool allowed);

 private:
  Window() = default;
  void UpdateSize();
  // Shrinks and places the window so that it and its frame fit the usable area.
  void FitFrame(const SDL_Rect& usable);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  float pointerScaleX_ = 1.0f;
  float pointerScaleY_ = 1.0f;
  bool minimised_ = false;
  bool focused_ = true;
};

}  // namespace platform
