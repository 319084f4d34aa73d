#pragma once
// Shared plumbing of the SDK stand-ins: the folder in the data folder where they write what a
// real service would send, JSON-lines output, and the service thread that answers requests.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace platform::sdk::detail {

// <data>/sdk/<file>.
std::string SdkFilePath(std::string_view file);

// Appends one compact JSON object and a newline to the file (creating <data>/sdk/ as needed).
// Lines from several threads never interleave. A failed write is logged once per call.
void AppendJsonLine(const std::string& path, const nlohmann::ordered_json& line);

// Runs `work` on a thread of its own, as the real services answer on their own threads, and
// waits for that thread to hand its answer in. The answer still reaches the game only through
// the main-thread queue, in the next frame; waiting here fixes the frame it arrives in, so a
// headless run stays deterministic however the threads are scheduled.
void RunOnServiceThread(const std::function<void()>& work);

}  // namespace platform::sdk::detail
