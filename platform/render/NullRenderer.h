#pragma once
// The headless renderer: keeps what each frame was given (Frame()) and draws nothing.

#include "platform/render/Renderer.h"

namespace platform {

class NullRenderer final : public IRenderer {
 public:
  NullRenderer() = default;
  bool ReadScreen(Image& out) override;
  const char* Name() const override { return "null"; }
  // Frames ended so far.
  int FrameCount() const { return frames_; }

 protected:
  void Submit(const FrameRecord& frame) override;

 private:
  int frames_ = 0;
};

}  // namespace platform
