#pragma once
// Composers: the last, full-screen pass of a stack. It switches the modules' keywords on its
// material (those of disabled modules off), sets their compose data, and draws the stack's input
// into its target: the screen, or a temporary texture.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace ZuvoEngine {

class CPostProcessBase;

class CPostProcessComposer {
 public:
  CPostProcessComposer() = default;
  CPostProcessComposer(const CPostProcessComposer&) = delete;
  CPostProcessComposer& operator=(const CPostProcessComposer&) = delete;
  virtual ~CPostProcessComposer() = default;

  static constexpr const char* ShaderName = "Hidden/ZuvoGames/Compose";

  // Makes the material from the compose shader unless one exists (a subclass may make its own
  // first). The flag is never set here, so Init runs at every stack initialisation.
  virtual void Init();
  // The asset's disable hook.
  virtual void OnDisable() { IsInitialized = false; }
  // The texture to compose into; 0 means the screen.
  virtual platform::TextureId GetTargetRt() = 0;
  // Destroys the material.
  virtual void DoDestroy();

  void SetTargetTextureDescriptor(const platform::RenderTextureDesc& desc) { descriptor = desc; }
  const platform::RenderTextureDesc& Descriptor() const { return descriptor; }

  // Switches the keywords, applies the compose data and draws `input` into the target (clearing
  // its colour) with pass 0. Returns the target (0 = screen).
  platform::TextureId Compose(platform::TextureId input, std::span<const std::shared_ptr<CPostProcessBase>> modules);

  platform::Material* Material() const { return material.get(); }
  // The keywords switched on by the last compose.
  std::span<const std::string> ActivatedKeywords() const {
    return std::span<const std::string>(activatedKeywords).first(activeCount);
  }

  bool IsInitialized = false;

 protected:
  std::unique_ptr<platform::Material> material;
  platform::RenderTextureDesc descriptor;
  // The first `activeCount` entries are the record; the rest keep their storage for reuse.
  std::vector<std::string> activatedKeywords;
  std::size_t activeCount = 0;
};

// Composes to the screen.
class CPostProcessComposerToBackbuffer : public CPostProcessComposer {
 public:
  platform::TextureId GetTargetRt() override { return 0; }
};

// Composes into a temporary texture of the descriptor, a new one for every compose; the one of
// the previous compose is released then.
class CPostProcessComposerToRenderTexture : public CPostProcessComposer {
 public:
  ~CPostProcessComposerToRenderTexture() override;
  // The base Init, then the keyword "_IS_SCENE_CAMERA".
  void Init() override;
  platform::TextureId GetTargetRt() override;
  // Releases the texture of the last compose (the asset's destroy hook).
  void ReleaseTarget();
  platform::TextureId RenderTexture() const { return renderTexture; }

 protected:
  platform::TextureId renderTexture = 0;
};

}  // namespace ZuvoEngine
