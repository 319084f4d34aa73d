#pragma once
// The application: the quit path, focus and pause, sending the game to the background.

#include <string>

namespace platform::Application {

// Asks the frame loop to end through the quit path (quit hooks run, then the world shuts down).
void Quit();
bool IsQuitRequested();
void ClearQuitRequest();

// Exit codes of the program.
enum ExitCode : int {
  ExitDone = 0,           // the run ended normally
  ExitCouldNotRun = 1,    // no display, no data folder, content or set-up errors, a screenshot not written
  ExitBadOptions = 2,     // bad options or a bad script
  ExitScriptFailed = 3,   // the run ended normally but a script event failed
};

// Ends the run through the quit path with a failure: logs `reason` as an error and makes the run
// exit with `exitCode`. The first failure's code wins; a later plain Quit keeps it.
void Fail(int exitCode, const std::string& reason);
// Out of memory while doing `what`: the run cannot go on sanely, so it ends through the quit path
// with ExitCouldNotRun ("Out of memory in <what>; the game stops"). Every place that catches
// exceptions at a frame or task edge calls this for std::bad_alloc rather than logging and going on.
void FailOutOfMemory(const char* what);
// Records a failure that does not end the run (a script event that failed): the run goes on and
// exits with `exitCode` once it ends, unless Fail gave a code of its own, which wins.
void FailAtEnd(int exitCode);
// The code the run exits with: Fail's, else FailAtEnd's, else 0.
int ExitCodeRequested();

// The game's own "quit": on a phone it sends the game to the background; on the desktop it
// ends the run through the quit path.
void MoveTaskToBack();

// The device's focus and pause: sets the flag and tells every active component. Pausing also
// writes the preference store, as the phone does before it may kill the game.
void NotifyFocus(bool hasFocus);
void NotifyPause(bool paused);

bool isFocused();
bool isPaused();
void SetFocused(bool focused);
void SetPaused(bool paused);

int targetFrameRate();
void SetTargetFrameRate(int fps);

bool isEditor();
bool isHeadless();
void SetHeadless(bool headless);

// Store pages and other links: recorded in <data>/sdk/opened_urls.txt; only http and https links.
void OpenURL(const std::string& url);

}  // namespace platform::Application
