#pragma once
// Turns a UI image into a looping strip animation: the image's texture is a row of `columns`
// frames, and the quad shows one of them at a time, `fps` frames a second, restarting the strip
// at every whole second of the scene's time.

#include <array>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace ZuvoEngine {

class CUiQuadImage;

class CSimpleSheetAnimation : public platform::Component {
 public:
  // Runs after every other component's update.
  static constexpr int UpdateOrder = 10000;

  // The image whose quad is rewritten; the one on this object when not set.
  platform::Ref<CUiQuadImage> image;
  int columns = 1;
  int fps = 30;
  int currentColumn = 0;
  // Texture coordinates of the quad's corners: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec2, 4> uvs{};

  // The column shown at `seconds` of scene time: ceil(frac(seconds) x fps) modulo columns.
  static int ColumnAt(float seconds, int fps, int columns);

  int ExecutionOrder() const override { return UpdateOrder; }

 protected:
  void OnCreated() override;
  void OnLateUpdate() override;

 private:
  // Writes the column's coordinates into the quad.
  void ShowColumn(int column);
  bool shown = false;
};

}  // namespace ZuvoEngine
