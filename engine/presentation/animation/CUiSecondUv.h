#pragma once
// Gives the vertices of a UI image's mesh a second texture coordinate that runs 0..1 across the
// whole image, so a shader can tell where on the image it is. The image's mesh builder passes
// its vertices to ModifyMesh after building them.

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace platform::ui {
class Image;
}

namespace ZuvoEngine {

// One vertex of a UI mesh as the modifier sees it.
struct SUiVertex {
  glm::vec3 position{0.0f};
  glm::vec4 uv1{0.0f};
};

class CUiSecondUv : public platform::Component {
 public:
  // The image whose mesh is modified; the one on this object when not set.
  platform::Ref<platform::ui::Image> image;

  void ModifyMesh(std::vector<SUiVertex>& vertices);

 protected:
  void OnCreated() override;
};

}  // namespace ZuvoEngine
