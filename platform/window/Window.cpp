/*
 * Creates the SDL window with its OpenGL context, keeps its pixel size, and turns SDL's event
 * queue into the game's own events. `Open` builds everything in a fixed order: video subsystem,
 * context attributes, window, context, frame fitting, version check, then vsync and size. The size
 * step also yields the pointer scales that the event pump applies to mouse positions, and the pump
 * repeats that step when SDL reports a size change. Focus and minimise flags are kept between
 * polls, so only real changes become events. The destructor takes things down in reverse order.
 */
#include "platform/window/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Log.h"

namespace platform {

const char* WindowEventTypeName(WindowEventType type) {
  switch (type) {
    case WindowEventType::PointerDown: return "PointerDown";
    case WindowEventType::PointerUp: return "PointerUp";
    case WindowEventType::PointerMove: return "PointerMove";
    case WindowEventType::BackDown: return "BackDown";
    case WindowEventType::BackUp: return "BackUp";
    case WindowEventType::FocusGained: return "FocusGained";
    case WindowEventType::FocusLost: return "FocusLost";
    case WindowEventType::Minimised: return "Minimised";
    case WindowEventType::Restored: return "Restored";
    case WindowEventType::CloseRequested: return "CloseRequested";
    case WindowEventType::Resized: return "Resized";
  }
  // Reached only for a value outside the enumeration.
  return "?";
}

namespace {

// SDL numbers buttons 1 (left), 2 (middle), 3 (right); the game numbers them 0 (left), 1 (right),
// 2 (middle). Other buttons are not used.
int GameButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // A negative number makes `PollEvents` drop the event.
    default: return -1;
  }
}

// The display's usable area (without panels and docks), the whole display when SDL cannot
// tell; 720 x 1280 when there is no display mode at all.
SDL_Rect UsableBounds(int display) {
  SDL_Rect r{0, 0, 0, 0};
  // A call that succeeds but gives an empty area is not accepted either, and the next source is
  // tried.
  if (SDL_GetDisplayUsableBounds(display, &r) == 0 && r.w > 0 && r.h > 0) return r;
  if (SDL_GetDisplayBounds(display, &r) == 0 && r.w > 0 && r.h > 0) return r;
  return {0, 0, 720, 1280};
}

}  // namespace

WindowSize FitPortrait(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  // Whole pixels: the height decides unless the width it asks for does not fit.
  long long w = static_cast<long long>(height) * 9 / 16;
  // An area of 1920 x 1040 gives 1040 * 9 / 16 = 585, so 585 x 1040. An area of 400 x 1000 asks
  // for a width of 562, which does not fit, so the width stays 400 and the height becomes 711.
  // Division rounds down, which keeps the result inside the area, and the wide type keeps the
  // products from overflowing.
  long long h = height;
  if (w > width) {
    w = width;
    h = static_cast<long long>(width) * 16 / 9;
  }
  // A height of 1 gives a width of 9 / 16 = 0, which is raised to 1 here.
  return {static_cast<int>(std::max(w, 1LL)), static_cast<int>(std::max(h, 1LL))};
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Tested before SDL is touched, so there is nothing to undo on this path. A variable that is set
  // but empty counts as not set.
  if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
    error = "no display (DISPLAY is not set)";
    return nullptr;
  }
  // SDL counts these starts, so each success needs one matching `SDL_QuitSubSystem`, made either
  // below or in the destructor.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = fmt::format("cannot start SDL video: {}", SDL_GetError());
    return nullptr;
  }
  // The attributes must be set before the window is created, because SDL picks the window's pixel
  // format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  // One missing dimension is enough to fit the window: 720 x 0 is fitted as well, and the 720 is
  // ignored.
  const bool fit = options.width <= 0 || options.height <= 0;
  const SDL_Rect usable = UsableBounds(0);
  WindowSize size{options.width, options.height};
  // A first size that leaves out the frame, which cannot be measured before the window exists;
  // `FitFrame` corrects it.
  if (fit) size = FitPortrait(usable.w, usable.h);
  // Owned from here on, so the early returns below release whatever has been created. The
  // constructor is private, which rules out `std::make_unique`.
  std::unique_ptr<Window> window(new Window());
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
  if (window->window_ == nullptr) {
    error = fmt::format("cannot open a window: {}", SDL_GetError());
    // The destructor stops SDL video only when there is a window, so this path has to do it
    // itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (window->context_ == nullptr) {
    error = fmt::format("cannot create an OpenGL 3.3 core context: {}", SDL_GetError());
    return nullptr;  // the destructor closes the window and SDL video
  }
  // The version check, the vsync setting and the `glGetString` calls below all need a current
  // context.
  SDL_GL_MakeCurrent(window->window_, window->context_);
  if (fit) window->FitFrame(usable);
  // epoxy gives the version as ten times the major number plus the minor one: 3.3 is 33 and 4.6 is
  // 46.
  if (epoxy_gl_version() < 33) {
    error = fmt::format("OpenGL 3.3 is needed, the driver offers {}.{}", epoxy_gl_version() / 10,
                        epoxy_gl_version() % 10);
    return nullptr;
  }
  // A failure here is only logged; the window still opens.
  window->SetVsync(options.vsync);
  window->UpdateSize();
  Log::Info("Window {}x{} open: {} ({})", window->width_, window->height_,
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return window;
}

Window::~Window() {
  // The context goes before the window it was made for, and the video subsystem last.
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void Window::FitFrame(const SDL_Rect& usable) {
  // The window manager's frame (title bar, borders) counts against the usable area too; SDL
  // knows its size only once the window is shown, and not at all without a window manager.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  // With a usable area of 1920 x 1040 and a title bar of 40, the space left is 1920 x 1000 and the
  // size becomes 562 x 1000.
  const WindowSize size = FitPortrait(usable.w - left - right, usable.h - top - bottom);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w != size.width || h != size.height) SDL_SetWindowSize(window_, size.width, size.height);
  // Centres the content in the space the frame leaves, then moves it past the left and top
  // borders. In the example above x is (1920 - 562) / 2 = 679 and y is 40, just under the title
  // bar.
  const int x = usable.x + left + (usable.w - left - right - size.width) / 2;
  const int y = usable.y + top + (usable.h - top - bottom - size.height) / 2;
  SDL_SetWindowPosition(window_, x, y);
}

void Window::UpdateSize() {
  int ww = 0;
  int wh = 0;
  // The window size is in screen units and the drawable size in pixels; the two differ on a
  // high-density display.
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  // A minimised window can report 0 x 0: nothing drawn for it may be empty.
  width_ = std::max(width_, 1);
  height_ = std::max(height_, 1);
  // Pointer events come in window coordinates; scale them to framebuffer pixels so they match
  // what is drawn on a high-density display.
  pointerScaleX_ = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.0f;
  // A window 640 high with 1280 pixels gives 2.0, so a click at y = 100 is reported at 200. A
  // height of 0 falls back to 1.0 instead of dividing by zero.
  pointerScaleY_ = wh > 0 ? static_cast<float>(height_) / static_cast<float>(wh) : 1.0f;
}

bool Window::SetVsync(bool on) {
  // The swap interval belongs to the current context, so the window's context must be current when
  // this is called.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
    Log::Warning("Cannot turn vsync {}: {}", on ? "on" : "off", SDL_GetError());
    return false;
  }
  return true;
}

void Window::AllowScreenSaver(bool allowed) {
  if (allowed == (SDL_IsScreenSaverEnabled() == SDL_TRUE)) return;
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode;
  // Asks for the display the window is on now, so the answer can change when the window is moved
  // to another one.
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  return 60;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void Window::PollEvents(std::vector<WindowEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    // Fresh for each SDL event, so fields that do not apply keep their defaults.
    WindowEvent ev;
    switch (e.type) {
      case SDL_QUIT:  // closing the only window ends in SDL_QUIT, so it is the one close event
        ev.type = WindowEventType::CloseRequested;
        out.push_back(ev);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Touch input synthesised into mouse events by SDL is already reported as the mouse.
        ev.button = GameButton(e.button.button);
        // Leaves the switch without adding an event.
        if (ev.button < 0) break;
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::PointerDown
                                                : WindowEventType::PointerUp;
        ev.x = static_cast<float>(e.button.x) * pointerScaleX_;
        ev.y = static_cast<float>(e.button.y) * pointerScaleY_;
        out.push_back(ev);
        break;
      }
      case SDL_MOUSEMOTION:
        ev.type = WindowEventType::PointerMove;
        ev.x = static_cast<float>(e.motion.x) * pointerScaleX_;
        ev.y = static_cast<float>(e.motion.y) * pointerScaleY_;
        out.push_back(ev);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.sym != SDLK_AC_BACK) break;
        if (e.key.repeat != 0) break;  // held keys report one down only
        ev.type = e.type == SDL_KEYDOWN ? WindowEventType::BackDown : WindowEventType::BackUp;
        out.push_back(ev);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            // The flag starts as true, so a focus gain right after opening is not reported; the
            // first focus event is a loss.
            if (focused_) break;
            focused_ = true;
            ev.type = WindowEventType::FocusGained;
            out.push_back(ev);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!focused_) break;
            focused_ = false;
            ev.type = WindowEventType::FocusLost;
            out.push_back(ev);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            if (minimised_) break;
            minimised_ = true;
            ev.type = WindowEventType::Minimised;
            out.push_back(ev);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            // A minimised window may come back maximised, so both events count as a restore.
            // Maximising a window that was not minimised adds nothing.
            if (!minimised_) break;
            minimised_ = false;
            ev.type = WindowEventType::Restored;
            out.push_back(ev);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            const int oldW = width_;
            const int oldH = height_;
            // Runs before the comparison, so the pointer scales are refreshed even when the pixel
            // size stays the same, and later events in this same poll already use them.
            UpdateSize();
            // Both sizes are already raised to at least 1, so repeated reports of 0 x 0 compare
            // equal and add no event.
            if (oldW == width_ && oldH == height_) break;
            ev.type = WindowEventType::Resized;
            ev.width = width_;
            ev.height = height_;
            out.push_back(ev);
            break;
          }
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace platform
