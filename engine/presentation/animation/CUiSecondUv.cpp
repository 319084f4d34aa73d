#include "engine/presentation/animation/CUiSecondUv.h"

#include <algorithm>

#include "platform/ui/Graphic.h"

namespace ZuvoEngine {
namespace {

// The far corner of a sliced image's nine-slice grid: 9 quads of 4 vertices.
constexpr std::size_t SlicedFarCorner = 34;

float Fraction(float value, float from, float to) { return to != from ? (value - from) / (to - from) : 0.0f; }

}  // namespace

void CUiSecondUv::OnCreated() {
  if (!image) image = gameObject().GetComponent<platform::ui::Image>();
}

void CUiSecondUv::ModifyMesh(std::vector<SUiVertex>& vertices) {
  if (vertices.empty()) return;
  const platform::ui::Image* target = image.Get();
  if (target != nullptr && target->type == platform::ui::ImageType::Sliced) {
    glm::vec3 a = vertices[0].position;
    glm::vec3 b;
    if (vertices.size() > SlicedFarCorner) {
      b = vertices[SlicedFarCorner].position;
    } else {
      // A sliced image drawn without its grid (a sprite without borders): the mesh's own corners.
      a = b = vertices[0].position;
      for (const SUiVertex& v : vertices) {
        a = glm::min(a, v.position);
        b = glm::max(b, v.position);
      }
    }
    for (SUiVertex& v : vertices) {
      v.uv1 = glm::vec4(Fraction(v.position.x, a.x, b.x), Fraction(v.position.y, a.y, b.y), 0.0f, 0.0f);
    }
    return;
  }
  const float f = target != nullptr ? target->fillAmount() : 1.0f;
  const glm::vec4 corners[4] = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {f, 1.0f, 0.0f, 0.0f},
                                {f, 0.0f, 0.0f, 0.0f}};
  for (std::size_t i = 0; i < std::min<std::size_t>(4, vertices.size()); ++i) vertices[i].uv1 = corners[i];
}

}  // namespace ZuvoEngine
