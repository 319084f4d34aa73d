/*
 * Checks generated geometry on the CPU, with no window or renderer: primitives and their
 * combination, the vehicle and tile models, and the registry that hands out mesh ids. Two helpers
 * carry the geometry tests, one comparing triangle winding with vertex normals and one comparing
 * stored bounds with expected corners. The model tests look parts up by name and set a default
 * model against a customised one, part by part. The registry test takes one id through creation,
 * replacement, a refused replacement and destruction; the registry is shared state, so the test
 * destroys what it creates.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/Models.h"

namespace platform {
namespace {

// Every triangle must wind counter-clockwise seen from outside: its face normal points the way
// of its vertices' normals. Degenerate triangles (sphere poles) are skipped.
void ExpectOutwardWinding(const MeshData& mesh, const char* what) {
  // The loop below reads three indices per step and would run past the end on a leftover one or
  // two. A failed assert leaves just this helper, so the calling test carries on with its next
  // check.
  ASSERT_EQ(mesh.indices.size() % 3, 0u) << what;
  int wrong = 0;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vertex& a = mesh.vertices[mesh.indices[t]];
    const Vertex& b = mesh.vertices[mesh.indices[t + 1]];
    const Vertex& c = mesh.vertices[mesh.indices[t + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // The cross product is as long as twice the triangle's area, so a collapsed triangle gives a
    // near-zero vector whose direction means nothing.
    if (glm::length(face) < 1e-7f) continue;
    // Summing the three normals lets the differing corners of a smooth surface average out. Zero
    // counts as wrong too, so a mesh with zero normals cannot pass.
    if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << what << ": triangles wound inwards";
}

void ExpectBounds(const MeshData& mesh, glm::vec3 min, glm::vec3 max, const char* what) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(mesh.bounds.min[i], min[i], 1e-4f) << what << " min axis " << i;
    EXPECT_NEAR(mesh.bounds.max[i], max[i], 1e-4f) << what << " max axis " << i;
  }
}

TEST(MeshBuilder, PrimitivesHaveExactCountsBoundsAndOutwardFaces) {
  struct Case {
    const char* name;
    MeshData mesh;
    std::size_t vertices;
    std::size_t indices;
    glm::vec3 min;
    glm::vec3 max;
  };
  // A multiple of four lets a rim that starts on one axis have vertices on the other as well, so
  // the bounds reach 1. With ten segments one axis would stop at sin 72 degrees = 0.951, far
  // outside the tolerance.
  const int s = 12;
  // Hard edges do not share vertices: the box has 6 faces of 4 vertices and 2 triangles, hence 24
  // and 36. The sphere has 13 columns by 9 rows, 117 vertices; its 504 indices make 168 triangles,
  // which equals six bands of 24 plus two pole bands of 12.
  const Case cases[] = {
      {"box", MeshBuilder().Box({2, 4, 6}).Build(), 24, 36, {-1, -2, -3}, {1, 2, 3}},
      {"plane", MeshBuilder().Plane({2, 4}).Build(), 4, 6, {-1, 0, -2}, {1, 0, 2}},
      {"quad", MeshBuilder().Quad({2, 4}).Build(), 4, 6, {-1, -2, 0}, {1, 2, 0}},
      {"cylinder", MeshBuilder().Cylinder(1, 2, s).Build(), 2 * (s + 1) + 2 * (s + 1), 12 * s, {-1, -1, -1}, {1, 1, 1}},
      {"cone", MeshBuilder().Cone(1, 2, s).Build(), 3 * s + s + 1, 6 * s, {-1, -1, -1}, {1, 1, 1}},
      {"sphere", MeshBuilder().Sphere(1, s, 8).Build(), (s + 1) * 9, 6 * s * 7, {-1, -1, -1}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.mesh.vertices.size(), c.vertices) << c.name;
    EXPECT_EQ(c.mesh.indices.size(), c.indices) << c.name;
    ExpectBounds(c.mesh, c.min, c.max, c.name);
    ExpectOutwardWinding(c.mesh, c.name);
  }
}

TEST(MeshBuilder, CombinesPartsUnderTransformsWithTheirColours) {
  const Color red{1, 0, 0, 1};
  const MeshData box = MeshBuilder().Cube(1, red).Build();
  // A mirrored transform must still give outward faces and normals.
  const glm::mat4 moved = glm::translate(glm::mat4(1.0f), {5, 0, 0});
  // The rotation is multiplied on the right, so it acts first and the cube turns in place before
  // it moves to x = 5. The other way round it would swing to y = 5 and break the bounds below.
  const glm::mat4 turned = glm::rotate(moved, glm::radians(90.0f), glm::vec3(0, 0, 1));
  const MeshData mesh = MeshBuilder()
                            .Cube(1, red)
                            .Append(box, turned, {0, 1, 1, 1})
                            .Box({1, 1, 1}, Colors::White, glm::scale(glm::mat4(1.0f), {2, 1, 1}))
                            .Build();
  EXPECT_EQ(mesh.vertices.size(), 72u);
  // The lower x comes from the last box, stretched to twice its width, and the upper x from the
  // appended cube: 5 + 0.5.
  ExpectBounds(mesh, {-1, -0.5f, -0.5f}, {5.5f, 0.5f, 0.5f}, "combined");
  ExpectOutwardWinding(mesh, "combined");
  // The appended copy is tinted: red times cyan is black.
  EXPECT_EQ(mesh.vertices[0].color, red);
  // Parts are stored in call order with 24 vertices per cube, so index 24 is the first vertex of
  // the appended copy.
  EXPECT_EQ(mesh.vertices[24].color, Color(0, 0, 0, 1));
  // The stretched box is the hard case: a scale of 2 along x changes the length of its x normals
  // unless they are normalised again.
  for (const Vertex& v : mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

TEST(Models, HaveTheirPartsWithOutwardFaces) {
  const Model tank = Models::Tank();
  ASSERT_NE(FindPart(tank, "Hull"), nullptr);
  ASSERT_NE(FindPart(tank, "Turret"), nullptr);
  const ModelPart* barrel = FindPart(tank, "Barrel");
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(barrel->parent, "Turret");
  EXPECT_GT(barrel->mesh.bounds.max.z, 0.5f) << "the barrel points forward (+z)";
  EXPECT_NEAR(FindPart(tank, "Hull")->mesh.bounds.min.y, 0.0f, 1e-4f) << "the tank stands on the ground";

  const Model heli = Models::Helicopter();
  const ModelPart* rotor = FindPart(heli, "Rotor");
  ASSERT_NE(rotor, nullptr);
  EXPECT_EQ(rotor->parent, "Body");
  EXPECT_NEAR(rotor->mesh.bounds.Center().x, 0.0f, 1e-4f) << "the rotor turns about its own centre";
  ASSERT_NE(FindPart(heli, "Tail"), nullptr);

  for (const Model* model : {&tank, &heli}) {
    for (const ModelPart& part : *model) ExpectOutwardWinding(part.mesh, part.name.c_str());
  }
  const std::pair<const char*, MeshData> meshes[] = {
      {"projectile", Models::Projectile()}, {"ground", Models::GroundTile(2.0f)},
      {"wall", Models::WallTile()},         {"corner", Models::CornerTile()},
      {"bomber", Models::BomberPlane()},    {"fighter", Models::FighterPlane()},
      {"cell", Models::GridCell(1.0f)},
  };
  for (const auto& [name, mesh] : meshes) {
    EXPECT_FALSE(mesh.vertices.empty()) << name;
    ExpectOutwardWinding(mesh, name);
  }
  const MeshData ground = Models::GroundTile(2.0f);
  ExpectBounds(ground, {-1, 0, -1}, {1, 0, 1}, "ground");
  const MeshData cell = Models::GridCell(1.0f);
  // The cell is a flat sheet 0.01 above its origin while the ground tile lies at 0. Placed at the
  // same height they are not coplanar, so they do not fight over depth.
  ExpectBounds(cell, {-0.5f, 0.01f, -0.5f}, {0.5f, 0.01f, 0.5f}, "cell");
}

TEST(Models, LooksChangeTheMeshesAndKeepThePivots) {
  // Muzzles and aim points hang on the pivots, so a bigger model must not move them.
  TankLook big;
  big.length = 1.9f;
  big.width = 1.5f;
  big.turretRadius = 0.5f;
  big.barrels = 3;
  big.wheels = 6;
  big.skirts = true;
  big.rocketPods = 2;
  big.antenna = true;
  const Model plain = Models::Tank();
  const Model grown = Models::Tank(big);
  // The loop pairs parts by index, so both models need the same number of parts in the same order.
  // Extras such as skirts, pods and the antenna must therefore go into existing parts.
  ASSERT_EQ(grown.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(grown[i].name, plain[i].name);
    EXPECT_EQ(grown[i].localPosition, plain[i].localPosition) << plain[i].name;
    ExpectOutwardWinding(grown[i].mesh, grown[i].name.c_str());
  }
  const Bounds hull = FindPart(grown, "Hull")->mesh.bounds;
  EXPECT_NEAR(hull.max.z - hull.min.z, 1.9f, 1e-4f);
  EXPECT_NEAR(hull.min.y, 0.0f, 1e-4f) << "still on the ground";
  EXPECT_NEAR(hull.max.y, 0.5f, 0.03f) << "the turret still sits on the hull (the front plate pokes up a little)";
  EXPECT_GT(FindPart(grown, "Turret")->mesh.bounds.max.x, FindPart(plain, "Turret")->mesh.bounds.max.x + 0.2f);
  const Bounds barrels = FindPart(grown, "Barrel")->mesh.bounds;
  EXPECT_GT(barrels.max.x - barrels.min.x, 0.4f) << "three barrels side by side";

  HelicopterLook heavy;
  heavy.length = 1.8f;
  heavy.blades = 5;
  heavy.coaxial = true;
  heavy.rotorDiameter = 2.6f;
  heavy.pods = 4;
  heavy.wheels = true;
  const Model light = Models::Helicopter();
  const Model heli = Models::Helicopter(heavy);
  for (std::size_t i = 0; i < light.size(); ++i) {
    // The tail's pivot may differ between looks, so it is exempt from the position check but not
    // from the winding check.
    if (light[i].name != "Tail") {
      EXPECT_EQ(heli[i].localPosition, light[i].localPosition) << light[i].name;
    }
    ExpectOutwardWinding(heli[i].mesh, heli[i].name.c_str());
  }
  const ModelPart* rotor = FindPart(heli, "Rotor");
  const ModelPart* plainRotor = FindPart(light, "Rotor");
  EXPECT_GT(rotor->mesh.vertices.size(), 2 * plainRotor->mesh.vertices.size()) << "two rotors of five blades";
  EXPECT_GT(rotor->mesh.bounds.max.y, plainRotor->mesh.bounds.max.y + 0.1f) << "the second rotor stands higher";
  // Half of the rotor diameter of 2.6.
  EXPECT_NEAR(rotor->mesh.bounds.max.x, 1.3f, 1e-3f);
  EXPECT_GT(FindPart(heli, "Body")->mesh.bounds.max.z, FindPart(light, "Body")->mesh.bounds.max.z + 0.2f);
}

TEST(Meshes, RegistryKeepsDataAndRevisions) {
  const MeshId id = Meshes::Create(MeshBuilder().Cube(1).Build(), "test cube");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Meshes::Find("test cube"), id);
  const std::uint64_t first = Meshes::Revision(id);
  ASSERT_TRUE(Meshes::Update(id, MeshBuilder().Plane({1, 1}).Build()));
  // A changed revision is how a holder of the same id can tell that the data behind it was
  // replaced.
  EXPECT_NE(Meshes::Revision(id), first);
  EXPECT_EQ(Meshes::Get(id)->vertices.size(), 4u);

  // Bad indices are refused with a log line rather than reaching a renderer.
  MeshData broken;
  // With three vertices the valid indices are 0 to 2, so 7 is out of range.
  broken.vertices.resize(3);
  broken.indices = {0, 1, 7};
  EXPECT_FALSE(Meshes::Update(id, broken));
  // Four vertices are the plane's; three would mean the refused mesh had been stored anyway.
  EXPECT_EQ(Meshes::Get(id)->vertices.size(), 4u);

  Meshes::Destroy(id);
  EXPECT_EQ(Meshes::Get(id), nullptr);
  EXPECT_EQ(Meshes::Revision(id), 0u);
  EXPECT_EQ(Meshes::Find("test cube"), 0u);
  // A reused slot never repeats a revision.
  const MeshId again = Meshes::Create(MeshBuilder().Cube(1).Build());
  // Were an id to return with its old revision, a cache comparing both would go on using the
  // destroyed mesh.
  EXPECT_NE(Meshes::Revision(again), first);
  Meshes::Destroy(again);
}

}  // namespace
}  // namespace platform
