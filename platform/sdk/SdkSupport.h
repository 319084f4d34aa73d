#pragma once
// Shared plumbing of the SDK stand-ins: the folder in the data folder where they write what a
// real service would send, JSON-lines output, and the service thread that answers requests.

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sdk::detail {

// <data>/sdk/<file>.
std::string SdkFilePath(std::string_view file);

// The stand-in's service file at `path` as a JSON object, read within the limits for JSON from
// outside (platform/io/Json.h; a larger file is not read at all). Nothing when there is no file,
// with `error` empty; nothing with the reason in `error` ("is not a JSON object", "is refused:
// nested deeper than 64 levels", ...) when the file cannot be used. The caller logs the reason
// and answers as with no file.
std::optional<nlohmann::json> ReadServiceFile(const std::string& path, std::string& error);

// Appends one compact JSON object and a newline to the file (creating <data>/sdk/ as needed).
// Lines from several threads never interleave. A failed write is logged once per call.
void AppendJsonLine(const std::string& path, const nlohmann::ordered_json& line);

// Runs `work` on a thread of its own, as the real services answer on their own threads, and
// waits for that thread to hand its answer in. The answer still reaches the game only through
// the main-thread queue, in the next frame; waiting here fixes the frame it arrives in, so a
// headless run stays deterministic however the threads are scheduled.
void RunOnServiceThread(const std::function<void()>& work);

}  // namespace platform::sdk::detail
