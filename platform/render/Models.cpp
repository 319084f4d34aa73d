#include "platform/render/Models.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

const ModelPart* FindPart(const Model& model, const std::string& name) {
  for (const ModelPart& part : model) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

namespace {

glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }
glm::mat4 AtRotX(glm::vec3 p, float degrees) {
  return glm::rotate(At(p), glm::radians(degrees), glm::vec3(1, 0, 0));
}

constexpr Color kBody{0.85f, 0.85f, 0.85f, 1.0f};
constexpr Color kLight{0.95f, 0.95f, 0.95f, 1.0f};
constexpr Color kDark{0.35f, 0.35f, 0.38f, 1.0f};
constexpr Color kGlass{0.45f, 0.65f, 0.85f, 1.0f};

}  // namespace

namespace Models {

Model Tank() {
  Model model;
  MeshBuilder hull;
  hull.Box({0.3f, 0.35f, 1.6f}, kDark, At({-0.45f, 0.175f, 0.0f}))
      .Box({0.3f, 0.35f, 1.6f}, kDark, At({0.45f, 0.175f, 0.0f}))
      .Box({0.7f, 0.3f, 1.4f}, kBody, At({0.0f, 0.35f, 0.0f}))
      .Box({0.5f, 0.08f, 0.4f}, kLight, AtRotX({0.0f, 0.42f, 0.62f}, 20.0f));
  model.push_back({"Hull", "", {0, 0, 0}, hull.Build()});

  MeshBuilder turret;
  turret.Cylinder(0.38f, 0.28f, 16, kLight, At({0, 0.14f, -0.05f}))
      .Box({0.2f, 0.1f, 0.25f}, kBody, At({0.18f, 0.32f, -0.15f}));
  model.push_back({"Turret", "Hull", {0, 0.5f, 0}, turret.Build()});

  MeshBuilder barrel;
  barrel.Cylinder(0.07f, 0.8f, 10, kDark, AtRotX({0, 0, 0.4f}, 90.0f))
      .Cylinder(0.1f, 0.12f, 10, kDark, AtRotX({0, 0, 0.8f}, 90.0f));
  model.push_back({"Barrel", "Turret", {0, 0.16f, 0.3f}, barrel.Build()});
  return model;
}

Model Helicopter() {
  Model model;
  MeshBuilder body;
  body.Sphere(0.45f, 16, 10, kBody, glm::scale(At({0, 0, 0}), {1.0f, 0.9f, 1.4f}))
      .Sphere(0.3f, 12, 8, kGlass, glm::scale(At({0, 0.08f, 0.35f}), {1.0f, 0.8f, 1.0f}))
      .Box({0.06f, 0.06f, 1.1f}, kDark, At({-0.32f, -0.55f, 0}))
      .Box({0.06f, 0.06f, 1.1f}, kDark, At({0.32f, -0.55f, 0}))
      .Box({0.05f, 0.2f, 0.05f}, kDark, At({-0.32f, -0.45f, 0.25f}))
      .Box({0.05f, 0.2f, 0.05f}, kDark, At({0.32f, -0.45f, 0.25f}))
      .Box({0.05f, 0.2f, 0.05f}, kDark, At({-0.32f, -0.45f, -0.25f}))
      .Box({0.05f, 0.2f, 0.05f}, kDark, At({0.32f, -0.45f, -0.25f}))
      .Cylinder(0.05f, 0.15f, 8, kDark, At({0, 0.45f, 0}));
  model.push_back({"Body", "", {0, 0, 0}, body.Build()});

  MeshBuilder tail;
  tail.Cone(0.14f, 1.1f, 10, kBody, AtRotX({0, 0, -0.55f}, -90.0f))
      .Box({0.04f, 0.35f, 0.22f}, kLight, At({0, 0.15f, -1.0f}))
      .Box({0.5f, 0.03f, 0.14f}, kLight, At({0, 0.02f, -0.95f}));
  model.push_back({"Tail", "Body", {0, 0.05f, -0.45f}, tail.Build()});

  MeshBuilder rotor;
  rotor.Box({2.2f, 0.03f, 0.14f}, kDark)
      .Box({0.14f, 0.03f, 2.2f}, kDark)
      .Cylinder(0.08f, 0.08f, 10, kDark);
  model.push_back({"Rotor", "Body", {0, 0.55f, 0}, rotor.Build()});
  return model;
}

MeshData Projectile() {
  MeshBuilder b;
  b.Cylinder(0.05f, 0.2f, 8, kLight, AtRotX({0, 0, 0}, 90.0f))
      .Sphere(0.05f, 8, 6, kLight, At({0, 0, 0.1f}))
      .Sphere(0.05f, 8, 6, kLight, At({0, 0, -0.1f}));
  return b.Build();
}

MeshData GroundTile(float size) {
  MeshBuilder b;
  b.Plane({size, size}, {0.55f, 0.62f, 0.45f, 1.0f});
  return b.Build();
}

MeshData WallTile(float size) {
  MeshBuilder b;
  const float h = 0.45f * size;
  b.Box({size, h, 0.3f * size}, {0.62f, 0.6f, 0.56f, 1.0f}, At({0, h * 0.5f, 0}))
      .Box({size, 0.06f * size, 0.36f * size}, {0.72f, 0.7f, 0.66f, 1.0f}, At({0, h, 0}));
  return b.Build();
}

MeshData CornerTile(float size) {
  MeshBuilder b;
  const float h = 0.6f * size;
  b.Box({0.4f * size, h, 0.4f * size}, {0.6f, 0.58f, 0.54f, 1.0f}, At({0, h * 0.5f, 0}))
      .Box({0.48f * size, 0.08f * size, 0.48f * size}, {0.72f, 0.7f, 0.66f, 1.0f}, At({0, h, 0}));
  return b.Build();
}

MeshData BomberPlane() {
  MeshBuilder b;
  b.Cylinder(0.35f, 3.2f, 12, kBody, AtRotX({0, 0, 0}, 90.0f))
      .Sphere(0.35f, 12, 8, kBody, glm::scale(At({0, 0, 1.6f}), {1.0f, 1.0f, 1.5f}))
      .Cone(0.35f, 1.0f, 12, kBody, AtRotX({0, 0, -2.1f}, -90.0f))
      .Box({4.6f, 0.08f, 0.8f}, kLight, At({0, 0, 0.2f}))
      .Box({1.6f, 0.06f, 0.45f}, kLight, At({0, 0.05f, -2.2f}))
      .Box({0.06f, 0.6f, 0.45f}, kLight, At({0, 0.35f, -2.2f}));
  for (float x : {-1.5f, -0.8f, 0.8f, 1.5f}) {
    b.Cylinder(0.12f, 0.6f, 10, kDark, AtRotX({x, -0.1f, 0.35f}, 90.0f));
  }
  return b.Build();
}

MeshData FighterPlane() {
  MeshBuilder b;
  b.Cylinder(0.18f, 1.6f, 10, kBody, AtRotX({0, 0, 0}, 90.0f))
      .Cone(0.18f, 0.6f, 10, kBody, AtRotX({0, 0, 1.1f}, 90.0f))
      .Sphere(0.14f, 10, 6, kGlass, glm::scale(At({0, 0.15f, 0.35f}), {0.8f, 0.7f, 1.8f}))
      .Box({2.0f, 0.05f, 0.5f}, kLight, At({0, 0, -0.1f}))
      .Box({0.8f, 0.04f, 0.3f}, kLight, At({0, 0.02f, -0.7f}))
      .Box({0.04f, 0.4f, 0.3f}, kLight, At({0, 0.2f, -0.7f}));
  return b.Build();
}

MeshData GridCell(float size, float border, Color fill, Color borderColor) {
  MeshBuilder b;
  const float w = border * size;
  const float inner = size - 2.0f * w;
  const float y = 0.01f;
  b.Plane({inner, inner}, fill, At({0, y, 0}));
  const float off = (size - w) * 0.5f;
  b.Plane({size, w}, borderColor, At({0, y, off}))
      .Plane({size, w}, borderColor, At({0, y, -off}))
      .Plane({w, inner}, borderColor, At({off, y, 0}))
      .Plane({w, inner}, borderColor, At({-off, y, 0}));
  return b.Build();
}

}  // namespace Models
}  // namespace platform
