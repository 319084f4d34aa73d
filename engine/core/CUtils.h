#pragma once
// Small shared helpers: the active-object switch and the comparer for int-keyed maps.

#include "engine/core/CExtension.h"
#include "engine/core/CMath.h"
#include "platform/core/Object.h"

namespace ZuvoEngine {

class CUtils {
 public:
  CUtils() = delete;

  // Sets the object's active flag only when it differs.
  static void SetActive(platform::GameObject* object, bool state) { CExtension::SetActiveObject(object, state); }

  // For maps keyed by int: std::unordered_map<int, V, ZuvoEngine::IntDictionaryComparer,
  // ZuvoEngine::IntDictionaryComparer>.
  static constexpr ZuvoEngine::IntDictionaryComparer IntDictionaryComparer{};
};

}  // namespace ZuvoEngine
