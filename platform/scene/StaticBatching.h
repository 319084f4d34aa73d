#pragma once
// Static batching: the mesh renderers on a set of objects are combined, one mesh per
// material, layer and shadow mode, into renderers under a root object. The originals stay where
// they are but stop drawing and casting (`staticBatched`); the combined renderers draw in their
// place. Meant for scenery that no longer moves once placed.

#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/scene/MeshRenderer.h"

namespace platform {

// The combined mesh of one batch, owned by the object that draws it (freed with it).
class StaticBatchMesh : public Component {
 public:
  explicit StaticBatchMesh(MeshId meshId) : mesh(meshId) {}
  ~StaticBatchMesh() override;
  StaticBatchMesh(const StaticBatchMesh&) = delete;
  StaticBatchMesh& operator=(const StaticBatchMesh&) = delete;

  MeshId Mesh() const { return mesh; }
  // The renderers it stands in for.
  std::vector<Ref<MeshRenderer>> sources;

 private:
  MeshId mesh = 0;
};

namespace StaticBatching {

// Combines every active, enabled renderer on `objects` themselves (with a mesh and a material, no
// per-renderer overrides and not batched already) into new objects under `root`, baked into
// `root`'s space. Renderers are taken in the order found. Returns the new batch objects (none
// when nothing could be combined).
std::vector<GameObject*> Combine(const std::vector<GameObject*>& objects, GameObject& root);

// Gives a batch's renderers back their own drawing and destroys the batch object.
void Dissolve(GameObject& batch);

}  // namespace StaticBatching
}  // namespace platform
