#include "platform/sdk/SdkSupport.h"

#include <fstream>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace platform::sdk::detail {
namespace {
std::mutex& FileMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

std::string SdkFilePath(std::string_view file) {
  return Files::Join(Files::Join(Files::PersistentDataPath(), "sdk"), file);
}

void AppendJsonLine(const std::string& path, const nlohmann::ordered_json& line) {
  // Invalid UTF-8 in a parameter is replaced rather than thrown: one bad text loses no event.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
      work();
    } catch (const std::exception& e) {
      Log::Exception("SDK service thread: {}", e.what());
    }
  });
  thread.join();
}

}  // namespace platform::sdk::detail
