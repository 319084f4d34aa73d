/*
 * Keeps the picture behind the menus in step with the set of open menus that want a blurred
 * background. Menu events change blurSet, UpdateBlurState reduces it to one on/off state, and
 * SetBlur acts when that state changes, then starts Blend. Blend moves blurAlpha, which
 * OnAfterRender reads to draw the frozen picture over the finished frame. The picture outlives
 * customRenderEnabled, because the fade-out still needs it.
 */
#include "game/interface/renderer/CPostProcessControllerCobaltfern.h"

#include <algorithm>
#include <cmath>

#include "engine/presentation/postprocess/CGraphics.h"
#include "engine/presentation/postprocess/CPostProcessBlur.h"
#include "engine/presentation/postprocess/CRenderTexture.h"
#include "game/arena/camera/CCameraController.h"
#include "game/core/CGameController.h"
#include "game/core/CLayer.h"
#include "game/interface/menus/CMenuCobaltfern.h"
#include "game/interface/menus/CMenuManager.h"
#include "platform/core/Time.h"

namespace Cobaltfern {

void CPostProcessControllerCobaltfern::SetCollaborators(CCameraController* camera, CMenuManager* menus) {
  cameraController = camera;
  menuManager = menus;
}

void CPostProcessControllerCobaltfern::Init() {
  CPostProcessController::Init();
  if (!materialComposeBlur) materialComposeBlur = std::make_unique<platform::Material>(ComposeBlurShader, "ComposeBlur");
  if (!CGameController::IsNull()) {
    CGameController* root = CGameController::Instance();
    if (cameraController == nullptr) cameraController = root->CameraController();
    if (menuManager == nullptr) menuManager = root->MenuManager();
  }
  // The flag keeps a second Init from adding the listeners twice; without a menu manager it stays
  // false, so a later Init can still attach them.
  if (menuManager != nullptr && !listening) {
    listening = true;
    menuManager->OnMenuOpenStartCallback.AddListener({this, [this](ZuvoEngine::CMenuBase* menu) { OnMenuOpenStart(menu); }});
    menuManager->OnMenuCloseStartCallback.AddListener({this, [this](ZuvoEngine::CMenuBase* menu) { OnMenuCloseStart(menu); }});
    menuManager->OnMenuClosedCallback.AddListener({this, [this](ZuvoEngine::CMenuBase* menu) { OnMenuClosed(menu); }});
  }
}

// Ids are held rather than a count, so a menu that starts opening twice counts once. With {3, 7}
// held, closing 3 leaves the blur on and closing 7 ends it.
void CPostProcessControllerCobaltfern::OnMenuOpenStart(ZuvoEngine::CMenuBase* menu) {
  const auto* game = dynamic_cast<const CMenuCobaltfern*>(menu);
  if (game != nullptr && game->BlurBackground()) blurSet.insert(menu->GetMenuId());
  UpdateBlurState();
}

void CPostProcessControllerCobaltfern::OnMenuCloseStart(ZuvoEngine::CMenuBase* menu) {
  if (menu != nullptr) blurSet.erase(menu->GetMenuId());
  UpdateBlurState();
}

void CPostProcessControllerCobaltfern::OnMenuClosed(ZuvoEngine::CMenuBase* menu) {
  if (menu == nullptr || blurSet.erase(menu->GetMenuId()) == 0) return;
  UpdateBlurState();
}

void CPostProcessControllerCobaltfern::UpdateBlurState() { SetBlur(!blurSet.empty()); }

platform::TextureId CPostProcessControllerCobaltfern::BlurredTexture() const {
  return heldBlur != nullptr ? heldBlur->BlurredTexture() : 0;
}

void CPostProcessControllerCobaltfern::BlurFrozenPicture() {
  heldBlur = GetPostProcessModule<ZuvoEngine::CPostProcessBlur>();
  if (heldBlur != nullptr && renderTextureBlur != 0) heldBlur->Apply(renderTextureBlur);
}

void CPostProcessControllerCobaltfern::SetBlur(bool on) {
  if (on == customRenderEnabled) return;
  if (on) {
    // Still non-zero when a menu opens during the fade-out: the picture already held is used again
    // and freezeCount does not rise.
    if (renderTextureBlur == 0) {
      if (ZuvoEngine::CRenderInputBase* input = RenderInput()) renderTextureBlur = input->GetRenderInput();
      if (renderTextureBlur != 0) {
        CustomRender(0xFFFFFFFFu, renderTextureBlur);
        ++freezeCount;
        BlurFrozenPicture();
      }
    }
  } else if (renderTextureBlur != 0 && cameraController != nullptr) {
    // The world shows through the thinning picture, so it must be drawn again before the fade-out
    // starts.
    cameraController->SetCullingMask(static_cast<std::uint32_t>(CLayerMask::All));
  }
  // An unfinished blend left running would write blurAlpha against the new one, and its
  // OnBlendComplete could release the picture while it is wanted again.
  if (blendRoutine) StopRoutine(blendRoutine);
  blendRoutine = {};
  blendRoutine = StartRoutine(Blend(on ? 1.0f : 0.0f));
  customRenderEnabled = on;
  if (cameraController != nullptr) cameraController->OnRendererBlurChanged.Invoke(on);
}

platform::Routine CPostProcessControllerCobaltfern::Blend(float target) {
  float t = 0.0f;
  blurAlpha = 1.0f - target;
  while (t < BlendDuration) {
    co_await platform::NextFrame{};
    // Unscaled time lets the fade run while game time is slowed or stopped.
    t += platform::Time::unscaledDeltaTime();
    // Held at the end, however long the last frame took.
    const float k = std::min(t / BlendDuration, 1.0f);
    // Quadratic in k: halfway (k = 0.5) a fade-in stands at 0.25 and a fade-out at 0.75; at k = 1
    // the result is the target itself.
    blurAlpha = (1.0f - target) + (target - (1.0f - target)) * k * k;
  }
  blendRoutine = {};
  OnBlendComplete(target);
}

void CPostProcessControllerCobaltfern::OnBlendComplete(float target) {
  if (target > 0.5f) {
    // Faded in: the world behind the picture stops rendering.
    if (cameraController != nullptr) cameraController->SetCullingMask(0);
    return;
  }
  ReleaseFrozenPicture();
}

void CPostProcessControllerCobaltfern::ReleaseFrozenPicture() {
  ZuvoEngine::CRenderTexture::ReleaseTemporary(renderTextureBlur);
  if (heldBlur != nullptr) heldBlur->DoCleanup();
  heldBlur = nullptr;
}

void CPostProcessControllerCobaltfern::OnAfterRender() {
  CPostProcessController::OnAfterRender();
  // During a fade-out customRenderEnabled is already false, so the running blend alone keeps the
  // picture drawn.
  if (!customRenderEnabled && !blendRoutine) return;
  if (renderTextureBlur == 0 || !materialComposeBlur) return;
  // A stack switched meanwhile (a quality change in the menu) cleaned its blur up, or the
  // current stack's blur is another module: the frozen picture is blurred again.
  if (heldBlur != GetPostProcessModule<ZuvoEngine::CPostProcessBlur>() || BlurredTexture() == 0) BlurFrozenPicture();
  const platform::TextureId blurred = BlurredTexture();
  if (blurred == 0) return;
  materialComposeBlur->SetFloat(AlphaProperty, blurAlpha);
  ZuvoEngine::CGraphics::Blit(blurred, 0, *materialComposeBlur, 0, false);
}

void CPostProcessControllerCobaltfern::RemoveListeners() {
  if (!listening) return;
  listening = false;
  // The menu manager is held as a plain pointer, so it is left untouched once the gameplay root is
  // gone.
  if (menuManager != nullptr && !CGameController::IsNull()) {
    const auto key = ZuvoEngine::CEvent<ZuvoEngine::CMenuBase*>::Listener::Key(this);
    menuManager->OnMenuOpenStartCallback.RemoveListener(key);
    menuManager->OnMenuCloseStartCallback.RemoveListener(key);
    menuManager->OnMenuClosedCallback.RemoveListener(key);
  }
}

void CPostProcessControllerCobaltfern::OnDestroyHook() {
  CPostProcessController::OnDestroyHook();
  RemoveListeners();
  ReleaseFrozenPicture();
  materialComposeBlur.reset();
}

}  // namespace Cobaltfern
