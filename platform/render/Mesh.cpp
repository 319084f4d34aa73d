/*
 * Keeps meshes in a process-wide registry and generates their geometry. MeshBuilder's primitives
 * append transformed vertices and triangle indices to one growing MeshData, and Build returns a
 * copy with its bounds worked out. Meshes::Create puts such data in a slot and returns the slot's
 * position plus one as the id, and the other registry calls go from that id back to the slot. A
 * revision of zero marks a free slot, so it serves both for reuse and for telling live ids from
 * dead ones. Create and Update store bounds as given, so data filled in by hand needs
 * RecalculateBounds first.
 */
#include "platform/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace platform {

void MeshData::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starts inverted, with the largest value as minimum and the lowest as maximum, so the first
  // vertex replaces both. Without the early return above, an empty mesh would keep these inverted
  // bounds.
  bounds.min = glm::vec3(std::numeric_limits<float>::max());
  bounds.max = glm::vec3(std::numeric_limits<float>::lowest());
  for (const Vertex& v : vertices) {
    bounds.min = glm::min(bounds.min, v.position);
    bounds.max = glm::max(bounds.max, v.position);
  }
}

namespace Meshes {
namespace {

// One registry slot. Assigning a default Entry frees it, as that puts the revision back to zero.
struct Entry {
  MeshData data;
  std::string name;
  std::uint64_t revision = 0;  // 0 = free slot
};

// Every change takes a new number from one counter, so a reused slot never repeats a revision a
// renderer has cached.
std::uint64_t nextRevision = 1;
std::vector<Entry>& Store() {
  // Never destroyed, so objects destroyed at exit (fonts, caches) may still use it.
  static auto* store = new std::vector<Entry>();
  return *store;
}

// Maps an id to its slot, with null for 0, for an id past the end and for a free slot. The pointer
// lasts only until Create grows the vector.
Entry* Lookup(MeshId id) {
  auto& store = Store();
  if (id == 0 || id > store.size()) return nullptr;
  Entry& e = store[id - 1];
  return e.revision == 0 ? nullptr : &e;
}

}  // namespace

// Takes the lowest free slot or adds one, so the id of a destroyed mesh can come to name a new
// one. Bad indices still yield a valid id, but its mesh is empty.
MeshId Create(MeshData data, std::string name) {
  auto& store = Store();
  std::size_t slot = 0;
  while (slot < store.size() && store[slot].revision != 0) ++slot;
  if (slot == store.size()) store.emplace_back();
  Entry& e = store[slot];
  // Each index must name an existing vertex, as code that draws the mesh would otherwise read past
  // the vertex data. With 4 vertices, index 3 passes and index 4 does not.
  for (std::uint32_t index : data.indices) {
    if (index >= data.vertices.size()) {
      Log::Error("Mesh '{}': index {} is past its {} vertices; the mesh is left empty", name, index,
                 data.vertices.size());
      data = {};
      break;
    }
  }
  e.data = std::move(data);
  e.name = std::move(name);
  e.revision = nextRevision++;
  return static_cast<MeshId>(slot + 1);
}

// Checks the indices before touching the entry, so a refused update leaves the old data and
// revision as they were. The name is kept in either case.
bool Update(MeshId id, MeshData data) {
  Entry* e = Lookup(id);
  if (e == nullptr) return false;
  for (std::uint32_t index : data.indices) {
    if (index >= data.vertices.size()) {
      Log::Error("Mesh '{}': index {} is past its {} vertices; the update is ignored", e->name,
                 index, data.vertices.size());
      return false;
    }
  }
  e->data = std::move(data);
  // A new number tells renderers that their uploaded copy is out of date.
  e->revision = nextRevision++;
  return true;
}

void Destroy(MeshId id) {
  Entry* e = Lookup(id);
  if (e == nullptr) return;
  *e = Entry{};
}

// The pointer must not be kept across a Create, which may move the entries, or across a Destroy of
// this mesh.
const MeshData* Get(MeshId id) {
  const Entry* e = Lookup(id);
  return e == nullptr ? nullptr : &e->data;
}

std::uint64_t Revision(MeshId id) {
  const Entry* e = Lookup(id);
  return e == nullptr ? 0 : e->revision;
}

MeshId Find(std::string_view name) {
  const auto& store = Store();
  for (std::size_t i = 0; i < store.size(); ++i) {
    // Free slots are skipped, and when live meshes share a name the one with the lowest id wins.
    if (store[i].revision != 0 && store[i].name == name) return static_cast<MeshId>(i + 1);
  }
  return 0;
}

}  // namespace Meshes

namespace {

// The inverse transpose keeps normals perpendicular to surfaces under uneven scaling. Scaling x by
// 2 turns the surface direction (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1,
// 0), and their dot product is still 0. The transform must be invertible.
glm::mat3 NormalTransform(const glm::mat4& t) { return glm::transpose(glm::inverse(glm::mat3(t))); }

}  // namespace

// Appends one vertex and returns its index for the caller's triangles. `nt` is passed in so that a
// primitive computes it once and not per vertex.
std::uint32_t MeshBuilder::AddVertex(const glm::mat4& t, const glm::mat3& nt, glm::vec3 p,
                                     glm::vec3 n, Color c, glm::vec2 uv) {
  Vertex v;
  // A w of 1 lets the translation act on the position; normals go through the 3x3 matrix and are
  // not moved.
  v.position = glm::vec3(t * glm::vec4(p, 1.0f));
  const glm::vec3 tn = nt * n;
  const float len = glm::length(tn);
  // Scaling changes the length of a normal, so it is made unit again; a zero normal becomes +y to
  // avoid a division by zero.
  v.normal = len > 0.0f ? tn / len : glm::vec3(0.0f, 1.0f, 0.0f);
  v.color = c;
  v.uv = uv;
  data_.vertices.push_back(v);
  return static_cast<std::uint32_t>(data_.vertices.size() - 1);
}

// Takes the corners counter-clockwise and splits the quad along its a-c diagonal, so both
// triangles keep that winding.
void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  data_.indices.insert(data_.indices.end(), {a, b, c, a, c, d});
}

MeshBuilder& MeshBuilder::Box(glm::vec3 size, Color color, const glm::mat4& transform) {
  const glm::mat3 nt = NormalTransform(transform);
  const glm::vec3 h = size * 0.5f;
  // Each face: its normal and two edge directions u, v with u x v = normal, so the corners
  // -u-v, +u-v, +u+v, -u+v run counter-clockwise seen from outside.
  struct Face {
    glm::vec3 n, u, v;
  };
  static constexpr Face faces[6] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const Face& f : faces) {
    // Multiplying by the half size picks out the extent along each axis. For size (2, 4, 6), h is
    // (1, 2, 3); the +x face has its centre at (1, 0, 0) and its first corner at (1, -2, -3).
    const glm::vec3 c = f.n * h;
    const glm::vec3 u = f.u * h;
    const glm::vec3 v = f.v * h;
    const auto a = AddVertex(transform, nt, c - u - v, f.n, color, {0, 0});
    const auto b = AddVertex(transform, nt, c + u - v, f.n, color, {1, 0});
    const auto cc = AddVertex(transform, nt, c + u + v, f.n, color, {1, 1});
    const auto d = AddVertex(transform, nt, c - u + v, f.n, color, {0, 1});
    AddQuad(a, b, cc, d);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Cube(float size, Color color, const glm::mat4& transform) {
  return Box(glm::vec3(size), color, transform);
}

MeshBuilder& MeshBuilder::Plane(glm::vec2 size, Color color, const glm::mat4& transform) {
  const glm::mat3 nt = NormalTransform(transform);
  const float hx = size.x * 0.5f;
  // The second component of `size` is the depth along z, as the plane lies flat.
  const float hz = size.y * 0.5f;
  const glm::vec3 n(0, 1, 0);
  // u = +x, v = -z: u x v = +y.
  const auto a = AddVertex(transform, nt, {-hx, 0, hz}, n, color, {0, 0});
  const auto b = AddVertex(transform, nt, {hx, 0, hz}, n, color, {1, 0});
  const auto c = AddVertex(transform, nt, {hx, 0, -hz}, n, color, {1, 1});
  const auto d = AddVertex(transform, nt, {-hx, 0, -hz}, n, color, {0, 1});
  AddQuad(a, b, c, d);
  return *this;
}

MeshBuilder& MeshBuilder::Quad(glm::vec2 size, Color color, const glm::mat4& transform) {
  const glm::mat3 nt = NormalTransform(transform);
  const float hx = size.x * 0.5f;
  const float hy = size.y * 0.5f;
  const glm::vec3 n(0, 0, 1);
  const auto a = AddVertex(transform, nt, {-hx, -hy, 0}, n, color, {0, 0});
  const auto b = AddVertex(transform, nt, {hx, -hy, 0}, n, color, {1, 0});
  const auto c = AddVertex(transform, nt, {hx, hy, 0}, n, color, {1, 1});
  const auto d = AddVertex(transform, nt, {-hx, hy, 0}, n, color, {0, 1});
  AddQuad(a, b, c, d);
  return *this;
}

namespace {

// Points around the y axis at angle index i: the angle grows clockwise seen from above
// (from +x towards -z), which is left to right seen from outside.
glm::vec2 Ring(int i, int segments) {
  // With 4 segments, index 0 gives (1, 0) and index 1 gives (0, -1). The second component is used
  // as z, so index 1 lies towards -z.
  const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
  return {std::cos(a), -std::sin(a)};
}

}  // namespace

MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int segments, Color color,
                                   const glm::mat4& transform) {
  // Fewer than three segments would enclose no volume.
  segments = std::max(segments, 3);
  const glm::mat3 nt = NormalTransform(transform);
  const float hy = height * 0.5f;
  const std::uint32_t side = static_cast<std::uint32_t>(data_.vertices.size());
  // Runs one step past the last segment, so the seam has two sets of vertices in the same place,
  // with u = 0 and u = 1. Sharing them would squeeze the whole texture backwards into the last
  // segment.
  for (int i = 0; i <= segments; ++i) {
    const glm::vec2 r = Ring(i, segments);
    const glm::vec3 n(r.x, 0, r.y);
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    AddVertex(transform, nt, {r.x * radius, -hy, r.y * radius}, n, color, {u, 0});
    AddVertex(transform, nt, {r.x * radius, hy, r.y * radius}, n, color, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    // Each step added a bottom and then a top vertex, so column i starts at 2 * i. The corners go
    // bottom left, bottom right, top right, top left as seen from outside.
    const std::uint32_t b0 = side + static_cast<std::uint32_t>(2 * i);
    AddQuad(b0, b0 + 2, b0 + 3, b0 + 1);
  }
  // The caps repeat the rim positions with their own vertices, because their normals point along y
  // and not outwards.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? hy : -hy;
    const glm::vec3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
    const auto centre = AddVertex(transform, nt, {0, y, 0}, n, color, {0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
      const glm::vec2 r = Ring(i, segments);
      AddVertex(transform, nt, {r.x * radius, y, r.y * radius}, n, color,
                {0.5f + 0.5f * r.x, 0.5f + 0.5f * r.y});
    }
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(i);
      // The modulo joins the last rim vertex to the first; a cap has no duplicated seam.
      const std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((i + 1) % segments);
      if (cap == 0) {
        data_.indices.insert(data_.indices.end(), {centre, a, b});
      } else {
        // The bottom is seen from below, where the ring runs the other way, so two corners are
        // swapped to keep it counter-clockwise.
        data_.indices.insert(data_.indices.end(), {centre, b, a});
      }
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::Cone(float radius, float height, int segments, Color color,
                               const glm::mat4& transform) {
  segments = std::max(segments, 3);
  const glm::mat3 nt = NormalTransform(transform);
  const float hy = height * 0.5f;
  const glm::vec3 tip(0, hy, 0);
  for (int i = 0; i < segments; ++i) {
    const glm::vec2 r0 = Ring(i, segments);
    const glm::vec2 r1 = Ring(i + 1, segments);
    const glm::vec3 p0(r0.x * radius, -hy, r0.y * radius);
    const glm::vec3 p1(r1.x * radius, -hy, r1.y * radius);
    // The cross product of the base edge and the edge to the tip points outwards. It is taken
    // before the transform, which AddVertex then applies to it. Each face has its own three
    // vertices, so the tip is repeated once per segment.
    const glm::vec3 n = glm::normalize(glm::cross(p1 - p0, tip - p0));
    const auto a = AddVertex(transform, nt, p0, n, color, {0, 0});
    const auto b = AddVertex(transform, nt, p1, n, color, {1, 0});
    const auto c = AddVertex(transform, nt, tip, n, color, {0.5f, 1});
    data_.indices.insert(data_.indices.end(), {a, b, c});
  }
  const glm::vec3 down(0, -1, 0);
  const auto centre = AddVertex(transform, nt, {0, -hy, 0}, down, color, {0.5f, 0.5f});
  for (int i = 0; i < segments; ++i) {
    const glm::vec2 r = Ring(i, segments);
    AddVertex(transform, nt, {r.x * radius, -hy, r.y * radius}, down, color,
              {0.5f + 0.5f * r.x, 0.5f + 0.5f * r.y});
  }
  for (int i = 0; i < segments; ++i) {
    const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(i);
    const std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((i + 1) % segments);
    // The base faces down, hence the reversed order.
    data_.indices.insert(data_.indices.end(), {centre, b, a});
  }
  return *this;
}

MeshBuilder& MeshBuilder::Sphere(float radius, int segments, int rings, Color color,
                                 const glm::mat4& transform) {
  segments = std::max(segments, 3);
  // Two rings are the least that leave a row of vertices between the poles.
  rings = std::max(rings, 2);
  const glm::mat3 nt = NormalTransform(transform);
  const std::uint32_t first = static_cast<std::uint32_t>(data_.vertices.size());
  // Each row repeats its first vertex at the end for the texture seam, so the vertex below is
  // segments + 1 further on.
  const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
  for (int j = 0; j <= rings; ++j) {
    const float phi = glm::pi<float>() * static_cast<float>(j) / static_cast<float>(rings);
    for (int i = 0; i <= segments; ++i) {
      const glm::vec2 r = Ring(i, segments);
      // The unit direction from the centre serves as the normal and, times the radius, as the
      // position. phi runs from 0 at the top pole to pi at the bottom.
      const glm::vec3 n(std::sin(phi) * r.x, std::cos(phi), std::sin(phi) * r.y);
      AddVertex(transform, nt, n * radius, n, color,
                {static_cast<float>(i) / static_cast<float>(segments),
                 1.0f - static_cast<float>(j) / static_cast<float>(rings)});
    }
  }
  for (int j = 0; j < rings; ++j) {
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t top = first + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
      const std::uint32_t bottom = top + stride;
      // All vertices of the first and last rows lie at a pole, where a quad would have one
      // triangle of no area, so only the other is added. With 16 segments and 10 rings that is 2 *
      // 16 * 3 + 8 * 16 * 6 = 864 indices.
      if (j == 0) {
        data_.indices.insert(data_.indices.end(), {bottom, bottom + 1, top});
      } else if (j == rings - 1) {
        data_.indices.insert(data_.indices.end(), {bottom, top + 1, top});
      } else {
        AddQuad(bottom, bottom + 1, top + 1, top);
      }
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::Append(const MeshData& mesh, const glm::mat4& transform, Color tint) {
  const glm::mat3 nt = NormalTransform(transform);
  // Must be read before the vertices are added, because the appended indices count from it. If 24
  // vertices exist already, index 5 of the appended mesh becomes 29.
  const std::uint32_t base = static_cast<std::uint32_t>(data_.vertices.size());
  for (const Vertex& v : mesh.vertices) AddVertex(transform, nt, v.position, v.normal, v.color * tint, v.uv);
  for (std::uint32_t i : mesh.indices) data_.indices.push_back(base + i);
  return *this;
}

MeshData MeshBuilder::Build() const {
  // Works on a copy, so the builder keeps its contents and can be extended and built again.
  MeshData out = data_;
  out.RecalculateBounds();
  return out;
}

}  // namespace platform
