#pragma once
// Library-wide constants and links: the Unix epoch and this application's store page.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/CPlatform.h"

namespace ZuvoEngine {

class CZuvoEngine {
 public:
  CZuvoEngine() = delete;

  // 1970-01-01 00:00:00 UTC.
  static constexpr std::chrono::sys_seconds epoch{};

  // The store page of this application for the running platform: the Android store page of the
  // application id, the iOS page of `iosId` or the desktop page of `steamId`; none on any other
  // platform. The store addresses are settings of CConfigZuvo.
  static std::optional<std::string> GetStoreURL(std::string_view iosId = {}, std::string_view steamId = {});
  // The same for a given platform.
  static std::optional<std::string> GetStoreURL(EPlatform platform, std::string_view iosId, std::string_view steamId);
};

}  // namespace ZuvoEngine
