/*
 * The level is stored before the listener runs, so a listener calling GetQualityLevel already sees
 * the new one.
 */
#include "game/core/CQualitySettings.h"

#include <utility>

namespace Cobaltfern {

void CQualitySettings::SetQualityLevel(int level) {
  qualityLevel = level;
  if (qualityLevelListener) qualityLevelListener(level);
}

void CQualitySettings::SetQualityLevelListener(std::function<void(int)> listener) {
  qualityLevelListener = std::move(listener);
}

}  // namespace Cobaltfern
