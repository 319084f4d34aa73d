#include "platform/sdk/SdkSupport.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform::sdk::detail {
namespace {
// A function-local static is built on first use, and the language makes that construction
// thread-safe.
std::mutex& FileMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

std::string SdkFilePath(std::string_view file) {
  return Files::Join(Files::Join(Files::PersistentDataPath(), "sdk"), file);
}

std::optional<nlohmann::json> ReadServiceFile(const std::string& path, std::string& error) {
  error.clear();
  std::error_code code;
  const std::filesystem::file_status status = std::filesystem::status(path, code);
  if (!std::filesystem::exists(status)) return std::nullopt;
  if (!std::filesystem::is_regular_file(status)) {
    error = "is not a file";
    return std::nullopt;
  }
  const Json::Limits limits;
  const std::uintmax_t size = std::filesystem::file_size(path, code);
  // The size is checked before the text is loaded, so an oversized file never fills memory. If the
  // size cannot be obtained, the read goes on and CheckLimits still examines the text.
  if (!code && size > limits.maxBytes) {
    error = fmt::format("is refused: larger than {} bytes", limits.maxBytes);
    return std::nullopt;
  }
  const std::optional<std::string> text = Files::ReadAllText(path);
  if (!text) {
    error = "cannot be read";
    return std::nullopt;
  }
  if (const std::string refused = Json::CheckLimits(*text, limits); !refused.empty()) {
    error = "is refused: " + refused;
    return std::nullopt;
  }
  std::string reason;
  std::optional<nlohmann::json> doc = Json::Parse(*text, reason, limits);
  // Valid JSON such as [1] is refused too, so callers can use find on the result without checking
  // its type.
  if (!doc || !doc->is_object()) {
    error = "is not a JSON object";
    return std::nullopt;
  }
  return doc;
}

void AppendJsonLine(const std::string& path, const nlohmann::ordered_json& line) {
  // Invalid UTF-8 in a parameter is replaced rather than thrown: one bad text loses no event.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The line is already serialised at this point, so the lock covers only the folder check and the
  // write.
  std::lock_guard lock(FileMutex());
  const std::string folder = Files::Join(Files::PersistentDataPath(), "sdk");
  if (!Files::DirectoryExists(folder)) Files::CreateDirectory(folder);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << text << '\n';
  if (!out) Log::Error("SDK stand-in could not write to {}", path);
}

void RunOnServiceThread(const std::function<void()>& work) {
  std::thread thread([&work] {
    try {
      // An exception that left the thread function would end the process through std::terminate.
      work();
    } catch (const std::exception& e) {
      Log::Exception("SDK service thread: {}", e.what());
    }
  });
  // Callers capture locals by reference in their work and rely on this join; a detached thread
  // could use them after they are gone.
  thread.join();
}

}  // namespace platform::sdk::detail
