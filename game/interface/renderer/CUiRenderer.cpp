/*
 * Renders unit models with a separate camera and hands the result to a menu's raw image. Build
 * assembles the rig, Init connects the camera's render callbacks and the quality listener, and
 * SetRenderTarget picks content and image and switches the camera on. From then on OnBeforeRender
 * supplies the camera's texture and OnAfterRender passes it through the stack to the image, until
 * Release. The size is worked out in UpdateTextureDescriptor, on a new target or a quality change,
 * and reused for the frames between.
 */
#include "game/interface/renderer/CUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/core/CGameController.h"
#include "game/core/CLayer.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CPlayerDataSettings.h"
#include "engine/presentation/postprocess/CRenderTexture.h"
#include "game/interface/renderer/CPostProcessComposerUiRenderer.h"
#include "game/interface/renderer/CUiRendererContent.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

void CUiRenderer::Build(platform::GameObject& parent) {
  platform::GameObject* object = platform::GameObject::Create(ObjectName, &parent.transform());
  object->transform().SetLocalPosition({0.0f, RigDepth + 1.9f, -5.2f});
  object->transform().SetLocalEulerAngles({16.0f, 0.0f, 0.0f});
  auto* camera = object->AddComponent<platform::Camera>();
  camera->fieldOfView = 34.0f;
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 30.0f;
  camera->cullingMask = static_cast<std::uint32_t>(CLayerMask::UiRenderer);
  camera->clearFlags = platform::CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.0f, 0.0f, 0.0f, 0.0f};  // the menu shows through around the models
  camera->depth = -10.0f;
  camera->SetEnabled(false);
  auto* renderer = object->AddComponent<CUiRenderer>();
  renderer->renderStack = std::make_shared<ZuvoEngine::CPostProcessStack>();
  renderer->renderStack->composer = std::make_shared<CPostProcessComposerUiRenderer>();

  // The contents sit where the camera looks.
  platform::GameObject* merge = platform::GameObject::Create("Merge", &object->transform());
  // Placed in the parent's space first, then moved back under the camera with its world placement
  // kept. The models thus stand upright, 1.9 below and 5.2 in front of the camera, instead of
  // taking on its 16 degree tilt.
  merge->transform().SetParent(&parent.transform(), false);
  merge->transform().SetLocalPosition({0.0f, RigDepth, 0.0f});
  merge->transform().SetParent(&object->transform(), true);
  auto* content = merge->AddComponent<CUiRendererContentMerge>();
  for (std::size_t i = 0; i < content->roots.size(); ++i) {
    platform::GameObject* root = platform::GameObject::Create("Root" + std::to_string(i), &merge->transform());
    content->roots[i] = root;
  }
  auto* animation = merge->AddComponent<platform::Animation>();
  // The clip is made from the roots, so they must all exist by now.
  animation->AddClip(CUiRendererContentMerge::MakeClip(content->roots));
  content->animationMerge = animation;
  platform::GameObject::Create("Unit", &object->transform())->AddComponent<CUiRendererContentUnit>();
}

void CUiRenderer::Init() {
  Init(CGameController::IsNull() ? nullptr : CGameController::Instance()->PlayerDataManager());
}

// Can be run again: the contents are filed afresh, while the flag and the non-zero callback ids
// prevent a second registration. Without a data manager the preview still works, at render scale 1
// and deaf to quality changes.
void CUiRenderer::Init(CPlayerDataManager* pPlayerDataManager) {
  playerDataManager = pPlayerDataManager;
  renderCamera = gameObject().GetComponent<platform::Camera>();
  if (renderStack) renderStack->Init();
  contents.clear();
  for (CUiRendererContent* content : gameObject().GetComponentsInChildren<CUiRendererContent>(true)) {
    content->Init();
    contents[content->Type()] = content;
  }
  if (playerDataManager != nullptr && !listensToQuality) {
    playerDataManager->Settings().OnQualityChange.AddListener({this, &CUiRenderer::OnQualityChanged});
    listensToQuality = true;
  }
  if (platform::Camera* camera = renderCamera.Get()) {
    if (preRenderId == 0) preRenderId = camera->AddPreRender([this](platform::Camera&) { OnBeforeRender(); });
    if (postRenderId == 0) postRenderId = camera->AddPostRender([this](platform::Camera&) { OnAfterRender(); });
  }
  UpdateTextureDescriptor();
  SetState(false);
}

CUiRendererContent* CUiRenderer::Content(ERendererContentType type) const {
  const auto found = contents.find(type);
  return found != contents.end() ? found->second : nullptr;
}

// The image is set first because UpdateTextureDescriptor does nothing without one, and the camera
// goes on last, when its texture exists. A type with no content filed is skipped, yet the camera
// still starts.
void CUiRenderer::SetRenderTarget(ERendererContentType type, EUnit unit, platform::ui::RawImage* image) {
  targetImage = image;
  if (CUiRendererContent* content = Content(type)) content->Process(unit);
  UpdateTextureDescriptor();
  SetState(true);
}

void CUiRenderer::SetState(bool on) {
  if (platform::Camera* camera = renderCamera.Get()) camera->SetEnabled(on);
}

// Unlike Release, this leaves the camera, the target image and the textures as they are.
void CUiRenderer::Hide() {
  for (const auto& [type, content] : contents) content->Hide();
}

void CUiRenderer::Release() {
  SetState(false);
  // The image lets go of its texture before the textures are released below, so it is not left
  // showing one that has been given back.
  if (platform::ui::RawImage* image = targetImage.Get()) image->texture = 0;
  targetImage = nullptr;
  for (const auto& [type, content] : contents) content->Release();
  ReleaseRenderTexture();
  ReleaseComposedTexture();
}

void CUiRenderer::OnQualityChanged(ESettingsQuality /*quality*/) { UpdateTextureDescriptor(); }

// For example, a 400 x 300 rectangle at render scale 0.75 and canvas scale 1.5 gets a factor of
// 1.125, so 450 x 337 (337.5 truncated).
platform::RenderTextureDesc CUiRenderer::MakeDescriptor(float width, float height, float renderScale, float canvasScale) {
  platform::RenderTextureDesc desc;
  const float scale = renderScale * canvasScale;
  // A zero-sized image (a minimised window) still gets a texture a renderer can make.
  const auto side = [scale](float length) {
    const float scaled = length * scale;
    if (!std::isfinite(scaled) || scaled < 1.0f) return 1;
    // The cap comes before the cast, keeping the value within int. Each side is capped separately,
    // so a very long one changes the proportions.
    return static_cast<int>(std::min(scaled, 8192.0f));
  };
  desc.width = side(width);
  desc.height = side(height);
  desc.depthBits = DepthBits;
  return desc;
}

void CUiRenderer::UpdateTextureDescriptor() {
  platform::ui::RawImage* image = targetImage.Get();
  if (image == nullptr) return;
  float renderScale = 1.0f;
  if (playerDataManager != nullptr) {
    // An std::out_of_range from the settings means full scale; uncaught, it would leave
    // SetRenderTarget before the camera is switched on.
    try {
      renderScale = playerDataManager->Settings().ScreenDownsample();
    } catch (const std::out_of_range&) {
      renderScale = 1.0f;
    }
  }
  float canvasScale = 1.0f;
  if (const auto* canvas = image->gameObject().GetComponentInParent<platform::ui::Canvas>()) {
    canvasScale = canvas->scaleFactor();
  }
  const auto* rect = image->gameObject().GetComponent<platform::ui::RectTransform>();
  const platform::Rect r = rect != nullptr ? rect->rect() : platform::Rect{};
  textureDescriptor = MakeDescriptor(r.width, r.height, renderScale, canvasScale);
  if (renderStack && renderStack->Composer() != nullptr) renderStack->Composer()->SetTargetTextureDescriptor(textureDescriptor);
  RecreateResources();
}

void CUiRenderer::RecreateResources() {
  ReleaseRenderTexture();
  // Works on a copy, so the sample count set here stays out of the stored descriptor, which the
  // composer was given too.
  platform::RenderTextureDesc desc = textureDescriptor;
  desc.antiAliasing = AntiAliasing;
  renderTexture = ZuvoEngine::CRenderTexture::GetTemporary(desc.width, desc.height, desc.depthBits, desc.antiAliasing,
                                                           TextureName);
  if (platform::Camera* camera = renderCamera.Get()) {
    camera->targetTexture = renderTexture;
    camera->targetWidth = desc.width;
    camera->targetHeight = desc.height;
  }
}

void CUiRenderer::ReleaseRenderTexture() {
  ZuvoEngine::CRenderTexture::ReleaseTemporary(renderTexture);
  // The camera is detached as well; otherwise it would go on pointing at a texture that has been
  // given back.
  if (platform::Camera* camera = renderCamera.Get()) {
    camera->targetTexture = 0;
    camera->targetWidth = 0;
    camera->targetHeight = 0;
  }
}

// The composed picture belongs to the composer, which gives it back itself when it composes
// the next one: releasing it here as well would give back, a second time, a texture the pool may
// already have handed to a module of this frame.
void CUiRenderer::ReleaseComposedTexture() {
  auto* composer = renderStack ? dynamic_cast<ZuvoEngine::CPostProcessComposerToRenderTexture*>(renderStack->Composer())
                               : nullptr;
  // Without a composer the picture shown is the render texture itself.
  if (composer != nullptr) composer->ReleaseTarget();
  composedTexture = 0;
}

// Needed before each render, because OnAfterRender takes the texture away from the camera. The
// size is not measured again here, so a resized image keeps the old one until the descriptor is
// next updated.
void CUiRenderer::OnBeforeRender() {
  if (targetImage.Get() == nullptr) return;
  RecreateResources();
}

void CUiRenderer::OnAfterRender() {
  platform::ui::RawImage* image = targetImage.Get();
  if (image == nullptr || renderTexture == 0) return;
  // Only the camera lets go here; the texture itself lives until the next RecreateResources, since
  // the stack reads it now or the image shows it directly.
  if (platform::Camera* camera = renderCamera.Get()) camera->targetTexture = 0;
  if (!renderStack) {
    composedTexture = renderTexture;  // shown as rendered
    image->texture = composedTexture;
    return;
  }
  // The composer gives back the picture of the previous frame as it takes the new one.
  const platform::TextureId processed = renderStack->ApplyPostprocess(renderTexture);
  composedTexture = renderStack->Compose(processed);
  image->texture = composedTexture;
  // Clean-up waits until Compose has read the processed picture.
  renderStack->CleanupAfterRender();
}

void CUiRenderer::RemoveQualityListener() {
  if (!listensToQuality) return;
  listensToQuality = false;
  if (playerDataManager != nullptr && !CGameController::IsNull()) {
    playerDataManager->Settings().OnQualityChange.RemoveListener({this, &CUiRenderer::OnQualityChanged});
  }
}

void CUiRenderer::OnDestroyed() {
  // The textures go first, as the composed one is released through the composer, which has to be
  // there still.
  ReleaseRenderTexture();
  ReleaseComposedTexture();
  if (renderStack) {
    renderStack->Cleanup();
    renderStack->Destroy();
  }
  // The callbacks capture this object, so a camera that outlives it must not keep them.
  if (platform::Camera* camera = renderCamera.Get()) {
    if (preRenderId != 0) camera->RemoveCallback(preRenderId);
    if (postRenderId != 0) camera->RemoveCallback(postRenderId);
  }
  preRenderId = postRenderId = 0;
  RemoveQualityListener();
}

}  // namespace Cobaltfern
