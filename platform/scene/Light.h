#pragma once
// A directional light in the scene (the sun). The frame is lit by the first one that is active
// and enabled; with none, by the render system's default light.

#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Renderer.h"

namespace platform {

class Light : public Component {
 public:
  Color color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 1.0f;
  // The sky's light on every surface, whatever it faces.
  Color ambient{0.45f, 0.47f, 0.52f, 1.0f};

  // The light as the renderer takes it: it travels along the object's forward axis.
  DirectionalLight State() const;

  // The first active and enabled light, in the order they were switched on; null when none.
  static const Light* FirstDirectional();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace platform
