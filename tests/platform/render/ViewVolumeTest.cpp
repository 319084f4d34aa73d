// The renderer's view volume: what lies outside a camera's frustum is skipped, and opaque draws
// are ordered by the nearest point of their bounds.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <limits>

#include "platform/render/ViewVolume.h"

namespace platform {
namespace {

// A camera at (0, 10, -10) looking at the origin, 60 degrees high, portrait.
ViewVolume Camera() {
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 10, -10), glm::vec3(0), glm::vec3(0, 1, 0));
  return ViewVolume(view, glm::perspective(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, 100.0f));
}

const Bounds kUnitCube{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};

glm::mat4 At(glm::vec3 p, float scale = 1.0f) {
  return glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale));
}

TEST(ViewVolumeTest, SeesWhatReachesIntoTheFrustumOnly) {
  const ViewVolume camera = Camera();
  struct Case {
    const char* what;
    glm::mat4 model;
    bool seen;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"at the point looked at", At({0, 0, 0}), true},
      {"far to the side", At({40, 0, 0}), false},
      {"centred just past the side edge: its sphere still reaches in", At({5.1f, 0, 0}), true},
      {"past the side edge by more than its size", At({6.5f, 0, 0}), false},
      {"behind the camera", At({0, 10, -20}), false},
      {"past the far plane", At({0, -80, 80}), false},
      {"a large mesh centred outside that reaches in", At({30, 0, 0}, 70.0f), true},
      {"out of sight at infinity (a decoration before its first move)", At({inf, inf, inf}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(camera.Sees(kUnitCube, c.model), c.seen) << c.what;
  // A mesh without computed bounds is never skipped on a guess.
  EXPECT_TRUE(camera.Sees(Bounds{}, At({40, 0, 0})));
}

TEST(ViewVolumeTest, NearDepthPutsWhatStandsOnTheGroundBeforeTheGround) {
  const ViewVolume camera = Camera();
  // A unit standing on a tile: their origins are the same point, but the unit comes nearer.
  const Bounds tile{{-1, 0, -1}, {1, 0, 1}};
  const Bounds unit{{-0.5f, 0, -0.5f}, {0.5f, 1.2f, 0.5f}};
  EXPECT_LT(camera.NearDepth(unit, At({0, 0, 0})), camera.NearDepth(tile, At({0, 0, 4})));
  EXPECT_LT(camera.NearDepth(kUnitCube, At({0, 0, -2})), camera.NearDepth(kUnitCube, At({0, 0, 2})));
  // Along the view: the centre of the cube at the origin is |(0, 10, -10)| away.
  EXPECT_NEAR(camera.CenterDepth(kUnitCube, At({0, 0, 0})), std::sqrt(200.0f), 1e-4f);
  EXPECT_NEAR(camera.NearDepth(kUnitCube, At({0, 0, 0})), std::sqrt(200.0f) - std::sqrt(0.75f), 1e-4f);
  EXPECT_NEAR(camera.NearDepth(kUnitCube, At({0, 0, 0}, 2.0f)), std::sqrt(200.0f) - 2 * std::sqrt(0.75f), 1e-4f);
}

}  // namespace
}  // namespace platform
