/*
 * Bakes the vertices of many renderers into one mesh per group and switches the originals over to
 * it by flag. Combine first sorts the renderers into groups, then builds each group's mesh, object
 * and components, and marks the sources once the new renderer exists. Dissolve undoes the marks
 * before destroying the batch; destroying the batch object without it frees the mesh but leaves
 * the sources marked and undrawn.
 */
#include "platform/scene/StaticBatching.h"

#include <string>

#include "platform/core/World.h"
#include "platform/render/Mesh.h"

namespace platform {

StaticBatchMesh::~StaticBatchMesh() {
  if (mesh != 0) Meshes::Destroy(mesh);
}

namespace StaticBatching {
namespace {

struct Group {
  const Material* material = nullptr;
  int layer = 0;
  bool castShadows = true;
  bool shadowsOnly = false;
  std::shared_ptr<Material> shared;
  std::vector<MeshRenderer*> renderers;
};

// A combined mesh is drawn without overrides, so renderers that have some stay out. The mesh
// lookup lets Combine use the mesh data later without a null check.
bool Batchable(const MeshRenderer& r) {
  return r.mesh != 0 && r.material && !r.staticBatched && r.propertyBlock().Empty() && r.isActiveAndEnabled() &&
         Meshes::Get(r.mesh) != nullptr;
}

}  // namespace

std::vector<GameObject*> Combine(const std::vector<GameObject*>& objects, GameObject& root) {
  std::vector<Group> groups;
  std::vector<MeshRenderer*> found;
  for (GameObject* object : objects) {
    if (object == nullptr || object->IsDestroyRequested()) continue;
    found.clear();
    object->GetComponents<MeshRenderer>(found);
    for (MeshRenderer* r : found) {
      if (!Batchable(*r)) continue;
      Group* group = nullptr;
      for (Group& g : groups) {
        if (g.material == r->material.get() && g.layer == r->gameObject().layer() &&
            g.castShadows == r->castShadows && g.shadowsOnly == r->shadowsOnly) {
          group = &g;
          break;
        }
      }
      if (group == nullptr) {
        groups.push_back({r->material.get(), r->gameObject().layer(), r->castShadows, r->shadowsOnly, r->material, {}});
        // Taken after push_back, which may have moved the groups; the pointer is not kept past
        // this renderer.
        group = &groups.back();
      }
      // The same renderer reached through two listed objects is combined once.
      bool seen = false;
      for (const MeshRenderer* other : group->renderers) seen = seen || other == r;
      if (!seen) group->renderers.push_back(r);
    }
  }

  std::vector<GameObject*> batches;
  const glm::mat4 toRoot = root.transform().worldToLocalMatrix();
  for (Group& g : groups) {
    MeshData combined;
    for (MeshRenderer* r : g.renderers) {
      const MeshData* data = Meshes::Get(r->mesh);
      const glm::mat4 m = toRoot * r->transform().localToWorldMatrix();
      // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling.
      const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
      // Indices count from their own mesh's first vertex: after a mesh of 24 vertices, the next
      // one's index 0 becomes 24.
      const auto base = static_cast<std::uint32_t>(combined.vertices.size());
      for (Vertex v : data->vertices) {
        v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        const glm::vec3 normal = n * v.normal;
        v.normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : v.normal;
        combined.vertices.push_back(v);
      }
      for (std::uint32_t index : data->indices) combined.indices.push_back(base + index);
    }
    // A group without indices makes no batch, and its renderers go on drawing themselves.
    if (combined.indices.empty()) continue;
    combined.RecalculateBounds();
    const MeshId mesh = Meshes::Create(std::move(combined));
    GameObject* object = GameObject::Create("Combined Mesh (root: " + root.name() + ")", &root.transform());
    object->SetLayer(g.layer);
    // The vertices are already in root's space, so the object must add no offset.
    object->transform().SetLocalPosition(glm::vec3(0.0f));
    auto* owner = object->AddComponent<StaticBatchMesh>(mesh);
    auto* renderer = object->AddComponent<MeshRenderer>(mesh, g.shared);
    renderer->castShadows = g.castShadows;
    renderer->shadowsOnly = g.shadowsOnly;
    for (MeshRenderer* r : g.renderers) {
      r->staticBatched = true;
      owner->sources.emplace_back(r);
    }
    batches.push_back(object);
  }
  return batches;
}

void Dissolve(GameObject& batch) {
  if (auto* owner = batch.GetComponent<StaticBatchMesh>()) {
    for (const Ref<MeshRenderer>& source : owner->sources) {
      // A source destroyed meanwhile gives null and is passed over.
      if (MeshRenderer* r = source.Get()) r->staticBatched = false;
    }
    owner->sources.clear();
  }
  World::Destroy(&batch);
}

}  // namespace StaticBatching
}  // namespace platform
