#pragma once
// The base of every post-processing module. A module either returns a new texture from Apply,
// which replaces the stack's input for the modules after it and the composer, or returns none
// and hands its results to the compose pass through its keyword and compose data.
//
// Modules are shared configuration assets: IsInitialized survives from one stack's Init to the
// next and is cleared only when the asset is disabled (OnDisable).

#include <span>
#include <string>
#include <vector>

#include "engine/presentation/postprocess/SComposeData.h"
#include "platform/render/RenderTypes.h"

namespace ZuvoEngine {

class CPostProcessStack;

class CPostProcessBase {
 public:
  CPostProcessBase() = default;
  CPostProcessBase(const CPostProcessBase&) = delete;
  CPostProcessBase& operator=(const CPostProcessBase&) = delete;
  virtual ~CPostProcessBase() = default;

  bool IsEnabled() const { return isEnabled; }
  void SetEnabled(bool on) { isEnabled = on; }

  // The keyword the composer switches on while the module is enabled; empty means none.
  virtual const std::string& ComposeKeyword() const { return composeKeyword; }
  // The inputs the composer passes to its shader while the module is enabled.
  virtual std::span<const SComposeData> ComposeData() const { return composeData; }
  // Releases per-frame resources.
  virtual void DoCleanup() {}
  // The asset's disable hook.
  virtual void OnDisable() { IsInitialized = false; }
  // Destroys what Init made.
  virtual void DoDestroy() {}
  virtual void Init(CPostProcessStack& stack) {
    postProcessController = &stack;
    IsInitialized = true;
  }
  // End-of-frame release.
  virtual void OnAfterRenderCompleted() {}
  // Processes `input`; a returned texture (not 0) becomes the next input.
  virtual platform::TextureId Apply(platform::TextureId input) = 0;

  // Editor data.
  bool isEnabled = true;

  bool IsInitialized = false;

 protected:
  std::string composeKeyword;
  std::vector<SComposeData> composeData;
  // The stack that initialised the module.
  CPostProcessStack* postProcessController = nullptr;
};

}  // namespace ZuvoEngine
