/*
 * Counts submitted frames; a screen read empties the image and fails.
 */
#include "platform/render/NullRenderer.h"

namespace platform {

bool NullRenderer::ReadScreen(Image& out) {
  out = {};
  return false;
}

void NullRenderer::Submit(const FrameRecord&) { ++frames_; }

}  // namespace platform
