/*
 * Assembles low-poly models from boxes, cylinders, cones and spheres. Tank and Helicopter first
 * limit the values in their look, then fill one MeshBuilder per part and push the parts in order,
 * the root first and others after the part they name. Each part's mesh is laid out around its own
 * origin, which for turrets, barrels and rotors is the pivot. The remaining functions return a
 * single mesh each, without parts. Models face +z with y up, so cylinders and cones, which are
 * built along y, are turned to lie lengthwise.
 */
#include "platform/render/Models.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

// Returns the first match, or null when there is none. The pointer refers into `model` and lasts
// only as long as that element does.
const ModelPart* FindPart(const Model& model, const std::string& name) {
  for (const ModelPart& part : model) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

namespace {

glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }
// Rotates first and then moves, so `p` is the final centre. A turn of 90 degrees takes +y to +z
// and -90 takes +y to -z, which decides where a cone's tip points.
glm::mat4 AtRotX(glm::vec3 p, float degrees) {
  return glm::rotate(At(p), glm::radians(degrees), glm::vec3(1, 0, 0));
}

constexpr Color kBody{0.85f, 0.85f, 0.85f, 1.0f};
constexpr Color kLight{0.95f, 0.95f, 0.95f, 1.0f};
constexpr Color kDark{0.35f, 0.35f, 0.38f, 1.0f};
constexpr Color kGlass{0.45f, 0.65f, 0.85f, 1.0f};

}  // namespace

namespace Models {

Model Tank(const TankLook& look) {
  constexpr float kHullTop = 0.5f;  // the turret's pivot height
  // The lower limits keep zero or negative looks from giving flat or inside-out boxes.
  const float length = std::max(look.length, 0.4f);
  const float width = std::max(look.width, 0.4f);
  const float trackWidth = std::clamp(width * 0.25f, 0.15f, 0.4f);
  const float trackHeight = 0.35f;
  // Puts the outer edge of the tracks at half the width. For width 2, the track is 0.4 wide and
  // centred at 0.8, so it ends at 1.0.
  const float trackX = (width - trackWidth) * 0.5f;
  // The hull hangs down from kHullTop, so this upper limit leaves at least 0.05 between its
  // underside and the ground.
  const float hullHeight = std::clamp(look.hullHeight, 0.1f, kHullTop - 0.05f);
  // The extra 0.1 pushes the hull 0.05 into each track, so no gap shows. For width 2 it is 1.3
  // wide and reaches x = 0.65, while the track begins at 0.6.
  const float hullWidth = width - 2.0f * trackWidth + 0.1f;
  const float hullLength = length * 0.88f;

  Model model;
  MeshBuilder hull;
  for (const float side : {-1.0f, 1.0f}) {
    hull.Box({trackWidth, trackHeight, length}, kDark, At({side * trackX, trackHeight * 0.5f, 0.0f}));
    const int wheels = std::clamp(look.wheels, 0, 12);
    if (wheels > 0) {
      // Shrinks the wheels when many must share the length. At length 2, five wheels get the full
      // 0.13, but twelve get 1.9 / 12 * 0.45 = 0.071.
      const float wheelRadius = std::min(0.13f, (length - 0.1f) / static_cast<float>(wheels) * 0.45f);
      for (int i = 0; i < wheels; ++i) {
        // A single wheel goes in the middle, which also avoids dividing by zero.
        const float t = wheels > 1 ? static_cast<float>(i) / static_cast<float>(wheels - 1) : 0.5f;
        // Keeps the end wheels within the track. With length 2 and radius 0.13, z runs from -0.857
        // to 0.857, and the wheel edge ends at 0.987.
        const float z = (t - 0.5f) * (length - 2.2f * wheelRadius);
        // Turning by 90 degrees about z lays the cylinder's axis along x, so it becomes an axle.
        hull.Cylinder(wheelRadius, 0.04f, 10, kLight,
                      glm::rotate(At({side * (trackX + trackWidth * 0.5f + 0.02f), wheelRadius + 0.03f, z}),
                                  glm::radians(90.0f), glm::vec3(0, 0, 1)));
      }
    }
    if (look.skirts) {
      hull.Box({0.05f, 0.16f, length * 0.92f}, kBody, At({side * (trackX + trackWidth * 0.5f + 0.03f), 0.26f, 0.0f}));
    }
  }
  // The sloped front plate stays within the hull's length.
  const float glacis = std::min(0.4f, hullLength * 0.25f);
  hull.Box({hullWidth, hullHeight, hullLength}, kBody, At({0.0f, kHullTop - hullHeight * 0.5f, 0.0f}))
      .Box({hullWidth * 0.7f, 0.08f, glacis}, kLight,
           AtRotX({0.0f, kHullTop - 0.08f, hullLength * 0.5f - glacis * 0.55f}, 20.0f));
  model.push_back({"Hull", "", {0, 0, 0}, hull.Build()});

  const float r = std::max(look.turretRadius, 0.1f);
  const float h = std::max(look.turretHeight, 0.08f);
  MeshBuilder turret;
  const int sides = std::clamp(look.turretSides, 3, 32);
  // A four-sided cylinder would have its corners on the x and z axes and stand as a diamond; the
  // box has its faces there.
  if (sides == 4) {
    turret.Box({r * 1.8f, h, r * 2.1f}, kLight, At({0, h * 0.5f, -0.05f}));
  } else {
    turret.Cylinder(r, h, sides, kLight, At({0, h * 0.5f, -0.05f}));
  }
  turret.Box({r * 0.5f, 0.1f, r * 0.65f}, kBody, At({r * 0.45f, h + 0.04f, -0.05f - r * 0.4f}));
  for (int i = 0; i < std::clamp(look.rocketPods, 0, 2); ++i) {
    // The first pod goes on the +x side, so a look with one pod is lopsided by design of this
    // order.
    const float side = i == 0 ? 1.0f : -1.0f;
    turret.Box({0.18f, 0.2f, r * 1.8f}, kBody, At({side * (r + 0.1f), h * 0.6f, -0.05f}));
    // Four tube mouths on the pod's front.
    for (const float dx : {-0.045f, 0.045f}) {
      for (const float dy : {-0.05f, 0.05f}) {
        // Centred on the pod's front face, so half of the 0.04 length sticks out.
        turret.Cylinder(0.035f, 0.04f, 8, kDark, AtRotX({side * (r + 0.1f) + dx, h * 0.6f + dy, -0.05f + r * 0.9f}, 90.0f));
      }
    }
  }
  if (look.antenna) turret.Cylinder(0.015f, 0.6f, 6, kDark, At({-r * 0.55f, h + 0.3f, -0.05f - r * 0.5f}));
  model.push_back({"Turret", "Hull", {0, kHullTop, 0}, turret.Build()});

  MeshBuilder barrel;
  const int barrels = std::clamp(look.barrels, 1, 4);
  const float barrelRadius = std::max(look.barrelRadius, 0.02f);
  const float barrelLength = std::max(look.barrelLength, 0.2f);
  const float gap = barrelRadius * 2.6f;
  for (int i = 0; i < barrels; ++i) {
    // Spreads the barrels evenly about x = 0: one sits at 0, two at half a gap either side, three
    // at -gap, 0 and gap. The gap of 2.6 radii leaves 0.6 of a radius between neighbours.
    const float x = (static_cast<float>(i) - static_cast<float>(barrels - 1) * 0.5f) * gap;
    // Moved forward by half its length, so the rear end lies at the part's origin and the barrel
    // pitches about it.
    barrel.Cylinder(barrelRadius, barrelLength, 10, kDark, AtRotX({x, 0, barrelLength * 0.5f}, 90.0f));
    if (look.muzzleBrake) {
      barrel.Cylinder(barrelRadius * 1.45f, 0.12f, 10, kDark, AtRotX({x, 0, barrelLength}, 90.0f));
    }
  }
  model.push_back({"Barrel", "Turret", {0, 0.16f, 0.3f}, barrel.Build()});
  return model;
}

Model Helicopter(const HelicopterLook& look) {
  // The body's sphere of radius 0.45 scaled to the look; the skids hang under it and the mast
  // stands on it up to the rotor's pivot at y 0.55.
  const glm::vec3 half(std::max(look.width, 0.2f) * 0.5f, std::max(look.height, 0.2f) * 0.5f,
                       std::max(look.length, 0.3f) * 0.5f);
  // Dividing by the sphere's radius makes the scaled body reach exactly `half` on each axis.
  const glm::vec3 scale = half / 0.45f;
  Model model;
  MeshBuilder body;
  body.Sphere(0.45f, 16, 10, kBody, glm::scale(At({0, 0, 0}), scale))
      .Sphere(0.3f, 12, 8, kGlass,
              glm::scale(At({0, half.y * 0.18f, half.z * 0.55f}), {scale.x * 0.95f, scale.y * 0.85f, scale.z * 0.7f}));
  const float footY = -half.y - 0.12f;
  const float footX = half.x * 0.75f;
  if (look.wheels) {
    // Two wheels stand at the front and one on the centre line behind; each strut rises from its
    // wheel's centre.
    for (const glm::vec3 at : {glm::vec3(-footX, footY, half.z * 0.4f), glm::vec3(footX, footY, half.z * 0.4f),
                               glm::vec3(0.0f, footY, -half.z * 0.6f)}) {
      body.Box({0.05f, 0.16f, 0.05f}, kDark, At(at + glm::vec3(0, 0.08f, 0)))
          .Cylinder(0.07f, 0.05f, 10, kDark, glm::rotate(At(at), glm::radians(90.0f), glm::vec3(0, 0, 1)));
    }
  } else {
    const float skid = half.z * 1.6f;
    for (const float side : {-1.0f, 1.0f}) {
      body.Box({0.06f, 0.06f, skid}, kDark, At({side * footX, footY, 0}))
          .Box({0.05f, 0.2f, 0.05f}, kDark, At({side * footX, footY + 0.1f, skid * 0.22f}))
          .Box({0.05f, 0.2f, 0.05f}, kDark, At({side * footX, footY + 0.1f, -skid * 0.22f}));
    }
  }
  // Integer division rounds down to whole pairs, so 3 pods become 2 and the wing stays balanced.
  const int pods = std::clamp(look.pods, 0, 4) / 2 * 2;
  if (pods > 0) {
    const float span = half.x + 0.1f + 0.14f * static_cast<float>(pods / 2);
    body.Box({span * 2.0f, 0.04f, 0.18f}, kLight, At({0, -half.y * 0.2f, 0.05f}));
    for (int i = 0; i < pods; ++i) {
      const float side = (i % 2 == 0) ? 1.0f : -1.0f;
      // Both pods of a pair share i / 2, so they sit equally far out on opposite sides, and the
      // next pair is 0.14 further.
      const float x = side * (half.x + 0.08f + 0.14f * static_cast<float>(i / 2));
      body.Cylinder(0.06f, 0.4f, 8, kDark, AtRotX({x, -half.y * 0.2f - 0.07f, 0.1f}, 90.0f));
    }
  }
  // The mast starts inside the body to hide its lower end. For height 0.8 it runs from 0.34 to
  // 0.55, centred at 0.445. A body tall enough to reach the rotor still gets a stub of 0.05.
  const float mastBottom = half.y * 0.85f;
  body.Cylinder(0.05f, std::max(0.55f - mastBottom, 0.05f), 8, kDark, At({0, (0.55f + mastBottom) * 0.5f, 0}));
  model.push_back({"Body", "", {0, 0, 0}, body.Build()});

  const float tail = std::max(look.tailLength, 0.3f);
  MeshBuilder tailMesh;
  // The tip points to -z and the centre is half a length back, so the wide end sits at the part's
  // origin, where the tail joins the body.
  tailMesh.Cone(0.14f, tail, 10, kBody, AtRotX({0, 0, -tail * 0.5f}, -90.0f))
      .Box({0.04f, 0.35f, 0.22f}, kLight, At({0, 0.15f, -tail * 0.91f}))
      .Box({0.5f, 0.03f, 0.14f}, kLight, At({0, 0.02f, -tail * 0.86f}));
  model.push_back({"Tail", "Body", {0, 0.05f, -half.z * 0.7f}, tailMesh.Build()});

  MeshBuilder rotor;
  const int blades = std::clamp(look.blades, 2, 8);
  const float bladeLength = std::max(look.rotorDiameter, 0.4f) * 0.5f;
  const int layers = look.coaxial ? 2 : 1;
  for (int layer = 0; layer < layers; ++layer) {
    const float y = static_cast<float>(layer) * 0.14f;
    // Turns the upper rotor by half a blade step. With 3 blades the step is 120 degrees and the
    // offset 60, so each upper blade lies midway between two lower ones.
    const float offset = static_cast<float>(layer) * 180.0f / static_cast<float>(blades);
    for (int i = 0; i < blades; ++i) {
      const float angle = offset + 360.0f * static_cast<float>(i) / static_cast<float>(blades);
      // The right-hand translation acts first and puts the blade's inner end on the axis; rotating
      // before it would leave the blades spinning about their own centres.
      rotor.Box({bladeLength, 0.03f, 0.14f}, kDark,
                glm::rotate(At({0, y, 0}), glm::radians(angle), glm::vec3(0, 1, 0)) *
                    glm::translate(glm::mat4(1.0f), {bladeLength * 0.5f, 0.0f, 0.0f}));
    }
    rotor.Cylinder(0.08f, 0.08f, 10, kDark, At({0, y, 0}));
  }
  // A shaft joins the two hubs, from y = 0 to y = 0.14.
  if (look.coaxial) rotor.Cylinder(0.04f, 0.14f, 8, kDark, At({0, 0.07f, 0}));
  model.push_back({"Rotor", "Body", {0, 0.55f, 0}, rotor.Build()});
  return model;
}

MeshData Projectile() {
  MeshBuilder b;
  // The spheres are centred on the cylinder's ends and round them off, for a total length of 0.3
  // along z.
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
  // Raised by half its height to stand on y = 0. The cap is centred on the top edge: for size 2,
  // the wall is 0.9 high and the cap spans 0.84 to 0.96.
  b.Box({size, h, 0.3f * size}, {0.62f, 0.6f, 0.56f, 1.0f}, At({0, h * 0.5f, 0}))
      .Box({size, 0.06f * size, 0.36f * size}, {0.72f, 0.7f, 0.66f, 1.0f}, At({0, h, 0}));
  return b.Build();
}

MeshData CornerTile(float size) {
  MeshBuilder b;
  const float h = 0.6f * size;
  // Taller and thicker than a wall tile of the same size, so the post stands out above walls that
  // meet it.
  b.Box({0.4f * size, h, 0.4f * size}, {0.6f, 0.58f, 0.54f, 1.0f}, At({0, h * 0.5f, 0}))
      .Box({0.48f * size, 0.08f * size, 0.48f * size}, {0.72f, 0.7f, 0.66f, 1.0f}, At({0, h, 0}));
  return b.Build();
}

MeshData BomberPlane() {
  MeshBuilder b;
  // The parts meet end to end along z: the fuselage spans -1.6 to 1.6, the stretched sphere forms
  // the nose, and the cone continues from -1.6 to its tip at -2.6.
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
  // The cone points forward here: it starts at z = 0.8, where the fuselage ends, and its tip is at
  // 1.4.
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
  // `border` is a fraction of the size and must stay below 0.5 for the fill to have an area. With
  // size 1 and border 0.1, the strips are 0.1 wide, the fill is 0.8 and the strips are centred
  // 0.45 out.
  const float w = border * size;
  const float inner = size - 2.0f * w;
  // Lifts the cell just above y = 0, so it does not flicker against a ground tile lying there.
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
