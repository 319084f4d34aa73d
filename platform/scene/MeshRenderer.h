#pragma once
// A mesh drawn with a material at its object's transform, with optional per-renderer overrides.

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshId meshId, std::shared_ptr<Material> sharedMaterial)
      : mesh(meshId), material(std::move(sharedMaterial)) {}

  MeshId mesh = 0;
  std::shared_ptr<Material> material;  // shared between renderers
  bool castShadows = true;
  bool shadowsOnly = false;  // casts a shadow but is not drawn itself (a blob shadow under a unit)
  // Drawn (and shadowed) by a combined static batch in its place; see StaticBatching.
  bool staticBatched = false;

  // Per-renderer overrides (the hit flash, the dissolve). Empty blocks are not sent.
  MaterialPropertyBlock& propertyBlock() { return block_; }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void ClearPropertyBlock() { block_.Clear(); }

  static const std::vector<MeshRenderer*>& All();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  MaterialPropertyBlock block_;
};

}  // namespace platform
