#pragma once
// The interface's 3D preview: a camera of its own draws unit models (on their own layer, far
// from the board) into a texture that a raw image of a menu shows. The camera is on only between
// SetRenderTarget and Release. Each frame it renders into a fresh temporary texture sized by the
// raw image, the canvas's scale and the quality's render scale; after it renders, the preview's
// own stack processes that picture and composes it, with its alpha, into the texture the raw
// image shows.

#include <map>
#include <memory>

#include "engine/presentation/postprocess/CPostProcessStack.h"
#include "game/core/CConfigUnit.h"
#include "game/core/Enums.h"
#include "game/interface/renderer/ERendererContentType.h"
#include "platform/core/Component.h"
#include "platform/render/Texture.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Graphic.h"

namespace Cobaltfern {

class CPlayerDataManager;
class CUiRendererContent;

class CUiRenderer : public platform::Component {
 public:
  static constexpr const char* ObjectName = "UiRenderer";
  static constexpr const char* TextureName = "UiRenderer";
  static constexpr int AntiAliasing = 4;
  static constexpr int DepthBits = 8;
  // Where the preview's models stand: far below the board, out of the game camera's view.
  static constexpr float RigDepth = -1000.0f;

  // Builds the preview under `parent`: the renderer on its camera's object with its stack (no
  // modules; the alpha composer), and its contents (the merge rig with its three roots and
  // animation, the plain unit content).
  static void Build(platform::GameObject& parent);

  // Editor data: the preview's own stack; its composer is a CPostProcessComposerUiRenderer.
  std::shared_ptr<ZuvoEngine::CPostProcessStack> renderStack;

  // The camera, every child content set up and filed by its kind, the quality listener, the
  // texture descriptor (none while no image is set); the camera stays off.
  void Init();
  void Init(CPlayerDataManager* pPlayerDataManager);
  // Shows content `type` for `unit` in `image`: the content's Process, the texture descriptor,
  // the camera on.
  void SetRenderTarget(ERendererContentType type, EUnit unit, platform::ui::RawImage* image);
  void SetState(bool on);
  void Hide();
  // Camera off; the image shows nothing and is forgotten; every content let go; both textures
  // released.
  void Release();
  void OnQualityChanged(ESettingsQuality quality);

  // Size: the image's rectangle x (render scale x the canvas's scale factor), truncated, at
  // least 1 x 1.
  static platform::RenderTextureDesc MakeDescriptor(float width, float height, float renderScale, float canvasScale);

  platform::Camera* RenderCamera() const { return renderCamera.Get(); }
  CUiRendererContent* Content(ERendererContentType type) const;
  const platform::RenderTextureDesc& TextureDescriptor() const { return textureDescriptor; }
  platform::TextureId RenderTexture() const { return renderTexture; }
  platform::TextureId ComposedTexture() const { return composedTexture; }
  platform::ui::RawImage* TargetImage() const { return targetImage.Get(); }

 protected:
  void OnDestroyed() override;

 private:
  void UpdateTextureDescriptor();
  void RecreateResources();
  void ReleaseRenderTexture();
  void ReleaseComposedTexture();
  void OnBeforeRender();
  void OnAfterRender();
  void RemoveQualityListener();

  std::map<ERendererContentType, CUiRendererContent*> contents;
  platform::Ref<platform::Camera> renderCamera;
  platform::TextureId renderTexture = 0;
  platform::TextureId composedTexture = 0;
  platform::RenderTextureDesc textureDescriptor;
  platform::Ref<platform::ui::RawImage> targetImage;
  CPlayerDataManager* playerDataManager = nullptr;
  int preRenderId = 0;
  int postRenderId = 0;
  bool listensToQuality = false;
};

}  // namespace Cobaltfern
