#pragma once
// The OpenGL 3.3 back end. Meshes and textures are uploaded on first use and again only when
// they change; particles and 2-D quads go into two streaming buffers filled once a frame; draws
// of a 3-D pass are sorted so that shader programs, materials and meshes change as rarely as
// possible, and uniform values are only sent when they differ from what a program already has.

#include <memory>

#include "platform/render/Renderer.h"

namespace platform {

class GlRenderer final : public IRenderer {
 public:
  // Needs a current OpenGL 3.3 core context (the window's). Null, with a log line, when the
  // built-in shaders cannot be compiled on it.
  static std::unique_ptr<GlRenderer> Create();
  ~GlRenderer() override;

  bool ReadScreen(Image& out) override;
  const char* Name() const override { return "gl"; }

 protected:
  void Submit(const FrameRecord& frame) override;

 private:
  GlRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
