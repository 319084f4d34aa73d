#pragma once
// Hands the player's id to the crash-report service, so reports can be matched to a player.

#include <string>

namespace ZuvoEngine {

class CFirebaseCrashlytics {
 public:
  void SetUserId(const std::string& userId);
};

}  // namespace ZuvoEngine
