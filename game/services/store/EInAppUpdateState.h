#pragma once
// The state of a store update flow as the analytics event "InAppUpdate" sends it.

#include <cstdint>

namespace Cobaltfern {

enum class EInAppUpdateState : std::int32_t { None = 0, Start = 1, Failed = 2, NotDownloaded = 3 };

inline const char* EInAppUpdateStateName(EInAppUpdateState state) {
  switch (state) {
    case EInAppUpdateState::None: return "None";
    case EInAppUpdateState::Start: return "Start";
    case EInAppUpdateState::Failed: return "Failed";
    case EInAppUpdateState::NotDownloaded: return "NotDownloaded";
  }
  return "None";
}

}  // namespace Cobaltfern
