#include "platform/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include "platform/core/Random.h"

namespace {

using platform::navigation::NavMesh;
using platform::navigation::NavMeshSource;

// A flat square of `size` centred on the origin at height y, wound either way.
void AddQuad(NavMeshSource& source, float size, float y, bool clockwise, glm::vec3 centre = {0, 0, 0}) {
  const float h = size * 0.5f;
  std::vector<glm::vec3> v = {centre + glm::vec3(-h, y, -h), centre + glm::vec3(h, y, -h),
                              centre + glm::vec3(h, y, h), centre + glm::vec3(-h, y, h)};
  std::vector<int> i = clockwise ? std::vector<int>{0, 1, 2, 0, 2, 3} : std::vector<int>{0, 2, 1, 0, 3, 2};
  source.Append(v, i);
}

// A box of `size` standing on the ground at `centre` (x, z).
void AddBox(NavMeshSource& source, glm::vec3 centre, glm::vec3 size) {
  const glm::vec3 h = size * 0.5f;
  std::vector<glm::vec3> v;
  for (int k = 0; k < 8; ++k) {
    v.push_back(centre + glm::vec3((k & 1) ? h.x : -h.x, (k & 2) ? size.y : 0.0f, (k & 4) ? h.z : -h.z));
  }
  std::vector<int> i = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                        2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  source.Append(v, i);
}

TEST(NavMesh, EmptySourceBuildsNothing) {
  NavMesh mesh;
  EXPECT_FALSE(mesh.Build(NavMeshSource{}));
  EXPECT_FALSE(mesh.IsBuilt());
  glm::vec3 p(1.0f);
  EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 10.0f, p));
  EXPECT_EQ(p, glm::vec3(0.0f));
}

TEST(NavMesh, EitherWindingOfTheGroundIsWalkable) {
  for (bool clockwise : {false, true}) {
    NavMeshSource source;
    AddQuad(source, 10.0f, 0.0f, clockwise);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(source)) << clockwise;
    EXPECT_GT(mesh.PolygonCount(), 0);
    EXPECT_NE(mesh.DetourNavMesh(), nullptr);
    EXPECT_NE(mesh.DetourQuery(), nullptr);
  }
}

struct SampleCase {
  glm::vec3 point;
  float maxDistance;
  bool found;
  glm::vec3 expected;  // checked when found
};

TEST(NavMesh, SamplePositionFindsTheNearestPointWithinTheDistance) {
  NavMeshSource source;
  AddQuad(source, 10.0f, 0.0f, false);
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(source));
  // The walkable area keeps the agent radius (0.5) from the open edge: x and z within 4.5.
  const SampleCase cases[] = {
      {{1, 0, 2}, 10.0f, true, {1, 0, 2}},         // on the mesh
      {{1, 3, 2}, 10.0f, true, {1, 0, 2}},         // above it
      {{8, 0, 0}, 10.0f, true, {4.5f, 0, 0}},      // beside it: onto the edge
      {{20, 0, 0}, 10.0f, false, {0, 0, 0}},       // too far
      {{0, 0, 0}, 0.0f, false, {0, 0, 0}},         // no distance
  };
  for (const SampleCase& c : cases) {
    glm::vec3 result(7.0f);
    EXPECT_EQ(mesh.SamplePosition(c.point, c.maxDistance, result), c.found) << c.point.x;
    if (c.found) {
      EXPECT_NEAR(result.x, c.expected.x, 0.15f);
      EXPECT_NEAR(result.y, c.expected.y, 0.15f);
      EXPECT_NEAR(result.z, c.expected.z, 0.15f);
    } else {
      EXPECT_EQ(result, glm::vec3(0.0f));
    }
  }
}

TEST(NavMesh, ObstaclesAreCutOut) {
  NavMeshSource source;
  AddQuad(source, 10.0f, 0.0f, false);
  AddBox(source, {0, 0, 0}, {0.8f, 1.0f, 0.8f});
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(source));
  glm::vec3 p;
  ASSERT_TRUE(mesh.SamplePosition({0, 0, 0}, 10.0f, p));
  // Out of the box and its radius, on the ground (the post's top is too small to stand on).
  EXPECT_GE(std::max(std::abs(p.x), std::abs(p.z)), 0.8f);
  EXPECT_NEAR(p.y, 0.0f, 0.2f);
}

TEST(NavMesh, RandomPointsLieOnTheMeshAndFollowTheGenerator) {
  NavMeshSource source;
  AddQuad(source, 10.0f, 0.0f, false);
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(source));
  platform::Rng a(7), b(7);
  for (int i = 0; i < 50; ++i) {
    glm::vec3 p, q;
    ASSERT_TRUE(mesh.FindRandomPoint(a, p));
    ASSERT_TRUE(mesh.FindRandomPoint(b, q));
    EXPECT_EQ(p, q);
    EXPECT_LE(std::abs(p.x), 4.6f);
    EXPECT_LE(std::abs(p.z), 4.6f);
  }
}

TEST(NavMesh, RebuildAndClearChangeTheRevision) {
  NavMeshSource source;
  AddQuad(source, 6.0f, 0.0f, false);
  NavMesh mesh;
  const auto r0 = mesh.Revision();
  ASSERT_TRUE(mesh.Build(source));
  const auto r1 = mesh.Revision();
  EXPECT_NE(r0, r1);
  mesh.Clear();
  EXPECT_FALSE(mesh.IsBuilt());
  EXPECT_NE(mesh.Revision(), r1);
  platform::Rng rng(1);
  glm::vec3 p;
  EXPECT_FALSE(mesh.FindRandomPoint(rng, p));
}

}  // namespace
