#pragma once
// The frame loop shared by the windowed and the headless run.

#include <vector>

#include "app/Options.h"
#include "platform/runner/Script.h"

namespace app {

// Runs until the quit path is asked for or the frame limit is reached; returns the exit code.
int RunHeadless(const Options& options, const std::vector<platform::Script::Event>& script);
// Opens the window; when that fails, says why and how to run headless, and returns 1.
int RunWindowed(const Options& options, const std::vector<platform::Script::Event>& script);

}  // namespace app
