/*
 * Picks a sheet column from the scene time after the other updates and writes its texture
 * rectangle into the quad image. The column comes from the clock alone, so no frame counter has to
 * be kept in step.
 */
#include "engine/presentation/animation/CSimpleSheetAnimation.h"

#include <cmath>

#include "engine/presentation/ui/CUiQuadImage.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ZuvoEngine {

// At 2.5 s with 30 fps and 8 columns: ceil(0.5 x 30) = 15, and 15 % 8 gives column 7.
int CSimpleSheetAnimation::ColumnAt(float seconds, int framesPerSecond, int columnCount) {
  if (columnCount <= 0) return 0;
  const float fraction = seconds - std::floor(seconds);
  const int frame = static_cast<int>(std::ceil(fraction * static_cast<float>(framesPerSecond)));
  const int column = frame % columnCount;
  return column < 0 ? column + columnCount : column;
}

void CSimpleSheetAnimation::OnCreated() {
  if (!image) image = gameObject().GetComponent<CUiQuadImage>();
  if (!image) platform::Log::Error("CSimpleSheetAnimation on {} has no quad image to animate", gameObject().name());
}

void CSimpleSheetAnimation::OnLateUpdate() {
  if (columns <= 0) return;
  const int column = ColumnAt(platform::Time::timeSinceLevelLoad(), fps, columns);
  // The shown flag forces the first write, since currentColumn already starts at 0.
  if (shown && column == currentColumn) return;
  ShowColumn(column);
}

void CSimpleSheetAnimation::ShowColumn(int column) {
  const float w = 1.0f / static_cast<float>(columns);
  const float c = w * static_cast<float>(column);
  uvs = {glm::vec2(c, 0.0f), glm::vec2(c, 1.0f), glm::vec2(c + w, 1.0f), glm::vec2(c + w, 0.0f)};
  currentColumn = column;
  shown = true;
  if (CUiQuadImage* target = image.Get()) {
    target->SetUvRect({c, 0.0f, w, 1.0f});
    target->SetVerticesDirty();
  }
}

}  // namespace ZuvoEngine
