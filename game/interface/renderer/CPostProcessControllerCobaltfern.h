#pragma once
// The game camera's post-processing controller. Besides the per-frame stack, it blurs the board
// behind the menus that ask for it: when the first such menu starts opening, it renders the
// camera once into a texture, blurs that with the stack's blur module (kept out of the per-frame
// chain), fades the blurred picture in over 0.3 s and then stops rendering the world; when the
// last such menu starts closing, the world renders again and the picture fades out and is let go.

#include <memory>
#include <set>

#include "engine/presentation/postprocess/CPostProcessController.h"
#include "game/core/Enums.h"
#include "platform/core/Routine.h"
#include "platform/render/Material.h"

namespace ZuvoEngine {
class CMenuBase;
class CPostProcessBlur;
}  // namespace ZuvoEngine

namespace Cobaltfern {

class CCameraController;
class CMenuManager;

class CPostProcessControllerCobaltfern : public ZuvoEngine::CPostProcessController {
 public:
  static constexpr const char* ComposeBlurShader = "Hidden/ZuvoGames/ComposeAlphaBlended";
  static constexpr const char* AlphaProperty = "_Alpha";
  static constexpr float BlendDuration = 0.3f;

  // The base set-up, the blend material, and the gameplay root's camera controller and menu
  // manager (unless set), whose menu events it listens to.
  void Init() override;
  void SetCollaborators(CCameraController* camera, CMenuManager* menus);

  void OnMenuOpenStart(ZuvoEngine::CMenuBase* menu);
  void OnMenuCloseStart(ZuvoEngine::CMenuBase* menu);
  // Turns the blurred background on or off; the current state again does nothing.
  void SetBlur(bool on);

  const std::set<int>& BlurSet() const { return blurSet; }
  bool IsBlurOn() const { return customRenderEnabled; }
  bool IsFading() const { return static_cast<bool>(blendRoutine); }
  float BlurAlpha() const { return blurAlpha; }
  platform::TextureId FrozenPicture() const { return renderTextureBlur; }
  // The blurred picture drawn over the frame (0 when none).
  platform::TextureId BlurredTexture() const;
  const platform::Material* ComposeBlurMaterial() const { return materialComposeBlur.get(); }
  // How often the board was rendered for a frozen picture.
  int FreezeCount() const { return freezeCount; }

 protected:
  void OnAfterRender() override;
  void OnDestroyHook() override;

 private:
  void UpdateBlurState();
  // A menu gone without its close start (killed) leaves the set as well.
  void OnMenuClosed(ZuvoEngine::CMenuBase* menu);
  // Blurs the frozen picture with the current stack's blur (none without one).
  void BlurFrozenPicture();
  platform::Routine Blend(float target);
  void OnBlendComplete(float target);
  void ReleaseFrozenPicture();
  void RemoveListeners();

  std::set<int> blurSet;
  platform::TextureId renderTextureBlur = 0;
  std::unique_ptr<platform::Material> materialComposeBlur;
  platform::RoutineHandle blendRoutine;
  float blurAlpha = 0.0f;
  CCameraController* cameraController = nullptr;
  CMenuManager* menuManager = nullptr;
  // The module that made the blurred picture (its clean-up lets go of it).
  ZuvoEngine::CPostProcessBlur* heldBlur = nullptr;
  bool listening = false;
  int freezeCount = 0;
};

}  // namespace Cobaltfern
