/*
 * Turns log enum values into text and passes engine errors to the platform log, adding the context
 * when there is one.
 */
#include "engine/core/CDebug.h"

#include "platform/core/Log.h"

namespace ZuvoEngine {

const char* ELogLevelName(ELogLevel value) {
  static constexpr std::array<const char*, 5> kNames{"None", "Info", "Warning", "Error", "Fatal"};
  // A negative value becomes a huge index here, so the single bound check below covers both ends.
  const auto i = static_cast<std::size_t>(value);
  return i < kNames.size() ? kNames[i] : "Unknown";
}

const char* ELogCategoryName(ELogCategory value) {
  return value == ELogCategory::None ? "None" : "Unknown";
}

void CEngineDebug::LogError(std::string_view message) { platform::Log::Error("{}", message); }

void CEngineDebug::LogError(std::string_view message, std::string_view context) {
  if (context.empty()) {
    platform::Log::Error("{}", message);
    return;
  }
  platform::Log::Error("{} (context: {})", message, context);
}

}  // namespace ZuvoEngine
