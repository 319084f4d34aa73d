/*
 * Keeps the run's process-wide state: a quit flag to be polled, two exit codes, and the focus,
 * pause, frame rate and headless settings. Quitting only raises the flag; nothing here stops the
 * program. A failure that ends the run and one that is merely recorded have separate codes, and
 * the first takes precedence when the exit code is asked for.
 */
#include "platform/core/Application.h"

#include <atomic>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"

namespace platform::Application {
namespace {
std::atomic<bool> g_quit{false};
std::atomic<int> g_exitCode{0};
std::atomic<int> g_exitCodeAtEnd{0};
bool g_focused = true;
bool g_paused = false;
int g_targetFps = -1;
bool g_headless = true;
}  // namespace

void Quit() { g_quit = true; }
bool IsQuitRequested() { return g_quit; }
void ClearQuitRequest() {
  g_quit = false;
  g_exitCode = 0;
  g_exitCodeAtEnd = 0;
}

void Fail(int exitCode, const std::string& reason) {
  Log::Error("{}", reason);
  int expected = 0;
  // The exchange succeeds only while the code is still 0, so Fail(1) followed by Fail(2) leaves 1.
  // The code is stored before the quit flag, so a thread that sees the flag also sees the code.
  g_exitCode.compare_exchange_strong(expected, exitCode);
  g_quit = true;
}

void FailOutOfMemory(const char* what) {
  Fail(ExitCouldNotRun, fmt::format("Out of memory in {}; the game stops", what));
}

void FailAtEnd(int exitCode) {
  int expected = 0;
  g_exitCodeAtEnd.compare_exchange_strong(expected, exitCode);
}

int ExitCodeRequested() {
  const int code = g_exitCode;
  return code != 0 ? code : g_exitCodeAtEnd.load();
}
void MoveTaskToBack() { Quit(); }

void NotifyFocus(bool hasFocus) {
  g_focused = hasFocus;
  World::SendFocus(hasFocus);
}

void NotifyPause(bool paused) {
  g_paused = paused;
  World::SendPause(paused);
  // Saved after the components are told, so preferences they change in their pause hook are
  // written too.
  if (paused) Prefs::Save();
}

bool isFocused() { return g_focused; }
bool isPaused() { return g_paused; }
void SetFocused(bool focused) { g_focused = focused; }
void SetPaused(bool paused) { g_paused = paused; }

int targetFrameRate() { return g_targetFps; }
void SetTargetFrameRate(int fps) { g_targetFps = fps; }

bool isEditor() { return false; }
bool isHeadless() { return g_headless; }
void SetHeadless(bool headless) { g_headless = headless; }

void OpenURL(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::Warning("Refused to open a link that is not http or https: {}", url);
    return;
  }
  const std::string dir = Files::Join(Files::PersistentDataPath(), "sdk");
  Files::CreateDirectory(dir);
  const std::string path = Files::Join(dir, "opened_urls.txt");
  std::string text = Files::ReadAllText(path).value_or("");
  text += url + "\n";
  Files::WriteAllText(path, text);
  Log::Info("Open URL: {}", url);
}

}  // namespace platform::Application
