/*
 * Draws a dimmed frame with a hole in it and filters presses around a target. Build makes the
 * objects, and Init must follow before the first Show, since it finds the canvas group and the
 * raycaster that the switching works on. Show sizes the hole from the target, places it and turns
 * input on; OnLateUpdate then keeps it over the target until Release. The flag isOn changes at
 * once, while the visible fade runs behind it in stateTween, so the end of each fade checks the
 * flag before acting.
 */
#include "game/interface/tutorial/CTutorialHighlight.h"

#include <cmath>

#include "engine/core/CExtension.h"
#include "game/arena/input/CInputController.h"
#include "game/core/CGameController.h"
#include "game/interface/CPressCatcher.h"
#include "game/interface/CodePictures.h"
#include "game/interface/menus/MenuLook.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {
namespace {

using platform::ui::RectTransform;

// Far enough past the hole to cover any screen at any scale.
constexpr float kFar = 20000.0f;
// Sets the picture's size, its sliced border and how far the rim reaches past the hole, so these
// change together.
constexpr int kRimRadius = 24;

// Rounds to three decimals: 123.45678 becomes 123.457.
float Round3(float v) { return std::round(v * 1000.0f) / 1000.0f; }

// A light rounded outline with a soft glow on both sides, sliced so it fits any hole.
const platform::Sprite& RimSprite() {
  static platform::Sprite sprite;
  // Drawn on the first call and then reused; a texture other than 0 marks it as done.
  if (sprite.texture != 0) return sprite;
  // With a radius of 24 the picture is 50 pixels wide, its centre 25, `half` 13 and `r` 12, which
  // puts the outline 12 pixels inside the picture's edges. The border of 24 on each side leaves 2
  // pixels in the middle to stretch.
  const int size = kRimRadius * 2 + 2;
  CodePictures::Picture picture(size, size);
  const glm::vec2 c(static_cast<float>(size) * 0.5f);
  const glm::vec2 half = c - glm::vec2(kRimRadius * 0.5f);
  const float r = static_cast<float>(kRimRadius) * 0.5f;
  for (int i = 0; i < 4; ++i) {  // the glow, fading outwards in steps
    // The widths are 7, 5.5, 4 and 2.5. The bands lie over each other, so the area next to the
    // outline is covered by all four and the outermost part by one.
    const float width = 7.0f - 1.5f * static_cast<float>(i);
    picture.Fill([&](glm::vec2 p) { return std::abs(CodePictures::Box(p, c, half, r)) - width; },
                 platform::Color(1.0f, 1.0f, 1.0f, 0.18f));
  }
  picture.Fill([&](glm::vec2 p) { return std::abs(CodePictures::Box(p, c, half, r)) - 1.5f; },
               platform::Color(1.0f, 1.0f, 1.0f, 0.9f));
  sprite = picture.ToSprite("tutorial-rim");
  sprite.border = glm::vec4(static_cast<float>(kRimRadius));
  return sprite;
}

platform::ui::Image* AddDim(RectTransform& rect) {
  auto* image = rect.gameObject().AddComponent<platform::ui::Image>();
  image->SetColor(MenuLook::Dim);
  // Presses are left to the Blocker image, so the dimmed pieces stay out of raycasts.
  image->raycastTarget = false;
  return image;
}

// A dimmed piece of the frame beside the hole: anchored to one edge of the hole and reaching
// far outside it.
void Piece(const char* name, RectTransform& hole, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
           glm::vec2 size) {
  // With an anchored position of zero, the pivot puts the piece's inner edge exactly on the hole's
  // edge. Being a child anchored to the hole, it follows every move and resize without further
  // code.
  RectTransform& rt = platform::ui::CreateUiObject(name, &hole);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot(pivot);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(glm::vec2(0.0f));
  AddDim(rt);
}

}  // namespace

CTutorialHighlight* CTutorialHighlight::Build(platform::Transform& parent) {
  RectTransform& root = platform::ui::CreateUiObject("TutorialHighlight", nullptr);
  root.transform().SetParent(&parent, false);
  auto* canvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  canvas->sortingOrder = SortingOrder;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  root.gameObject().AddComponent<platform::ui::GraphicRaycaster>();
  root.gameObject().AddComponent<platform::ui::CanvasGroup>();
  auto* highlight = root.gameObject().AddComponent<CTutorialHighlight>();

  // The press catcher: invisible, over the whole screen; the filter above lets the target's
  // presses through.
  RectTransform& catcher = MenuLook::Stretched("Blocker", root);
  // The one image in the overlay whose raycastTarget is not turned off, so it takes the presses
  // for the whole overlay.
  catcher.gameObject().AddComponent<platform::ui::Image>()->SetColor(platform::Colors::Clear);
  catcher.gameObject().AddComponent<CPressCatcher>();

  RectTransform& hole = platform::ui::CreateUiObject("Content", &root);
  // Anchored to the bottom left corner with a centred pivot, so the anchored position is the
  // hole's centre measured from that corner. FollowTarget depends on this.
  hole.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
  hole.SetPivot(glm::vec2(0.5f));
  hole.SetSizeDelta(glm::vec2(0.0f));
  highlight->content = &hole;
  // The top and bottom pieces are the hole's width plus 40,000 wide and cover the corners. The
  // left and right ones have no extra height, so they are just as tall as the hole and no area is
  // dimmed twice.
  Piece("DimTop", hole, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {2.0f * kFar, kFar});
  Piece("DimBottom", hole, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {2.0f * kFar, kFar});
  Piece("DimLeft", hole, {0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.5f}, {kFar, 0.0f});
  Piece("DimRight", hole, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {kFar, 0.0f});
  // The rim sits on the hole's edge, its inner glow reaching a little into the hole.
  RectTransform& rim = MenuLook::Stretched("Rim", hole);
  // Growing a stretched rect by 24 adds 12 on each side, which matches the 12 pixels between the
  // sprite's edge and its outline.
  rim.SetSizeDelta(glm::vec2(static_cast<float>(kRimRadius)));
  auto* rimImage = rim.gameObject().AddComponent<platform::ui::Image>();
  rimImage->SetSprite(RimSprite());
  rimImage->type = platform::ui::ImageType::Sliced;
  rimImage->SetColor(platform::Color(1.0f, 0.96f, 0.85f, 1.0f));
  rimImage->raycastTarget = false;
  return highlight;
}

void CTutorialHighlight::Init() {
  if (!CGameController::IsNull()) inputControler = CGameController::Instance()->InputController();
  // Both must be found before SetOn, which skips whatever is missing.
  canvasGroup = gameObject().GetComponent<platform::ui::CanvasGroup>();
  raycaster = gameObject().GetComponent<platform::ui::GraphicRaycaster>();
  SetOn(false);
  if (canvasGroup.Get() != nullptr) ZuvoEngine::CExtension::SetEnableCanvas(canvasGroup.Get(), false);
}

// Switches input and the flag only. How visible the overlay is stays with Show and Release, so
// input can change at once while the picture fades.
void CTutorialHighlight::SetOn(bool on) {
  isOn = on;
  if (platform::ui::GraphicRaycaster* caster = raycaster.Get()) caster->SetEnabled(on);
  if (platform::ui::CanvasGroup* group = canvasGroup.Get()) {
    group->interactable = on;
    group->blocksRaycasts = on;
  }
}

void CTutorialHighlight::Show(RectTransform& rectTransform, glm::vec2 sizeOffset, float fade, RectTransform* press) {
  // Stops a fade-out still running from an earlier Release, which would otherwise go on pulling
  // the alpha to zero.
  stateTween.Kill();
  target = &rectTransform;
  pressTarget = press != nullptr ? press : &rectTransform;
  RectTransform* hole = content.Get();
  if (hole != nullptr) {
    const platform::ui::Canvas* canvas = ZuvoEngine::CExtension::GetRootCanvas(this);
    const float scale = canvas != nullptr && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    const platform::Rect screen = rectTransform.ScreenRect();
    // ScreenRect is in screen pixels, the hole in canvas units, hence the division; sizeOffset is
    // added in canvas units and is the total for both sides. A target of 300 by 150 pixels at
    // scale 1.5 with an offset of 250 gives 200 + 250 by 100 + 250, so 450 by 350. The size is
    // taken only here; later frames update just the position.
    const glm::vec2 size = glm::vec2(screen.width, screen.height) / scale + sizeOffset;
    hole->SetSizeDelta(glm::vec2(Round3(size.x), Round3(size.y)));
  }
  // Places the hole now, so it does not appear at the previous target until the next late update.
  FollowTarget();
  platform::ui::CanvasGroup* group = canvasGroup.Get();
  if (group != nullptr) {
    // Moving from one target to the next does not fade out and in again.
    const float duration = isOn ? 0.0f : fade;
    if (duration <= 0.0f) {
      ZuvoEngine::CExtension::SetEnableCanvas(group, true);
    } else {
      // The tween can outlive the overlay, so it holds a Ref and not `this`.
      const platform::Ref<CTutorialHighlight> self(this);
      stateTween = platform::Tweens::Fade(*group, 1.0f, duration).SetUpdate(true).OnComplete([self] {
        if (CTutorialHighlight* h = self.Get(); h != nullptr && h->isOn && h->canvasGroup.Get() != nullptr) {
          ZuvoEngine::CExtension::SetEnableCanvas(h->canvasGroup.Get(), true);
        }
      });
    }
  }
  // Comes last because the duration above depends on the old value of isOn. Presses are caught
  // from here on, even while the overlay is still fading in.
  SetOn(true);
}

void CTutorialHighlight::Release(bool destroy) {
  stateTween.Kill();
  target = nullptr;
  pressTarget = nullptr;
  if (!isOn || destroy) {
    // When the overlay is being destroyed, it is switched off without starting a tween on it.
    if (destroy) SetOn(false);
    return;
  }
  // Input is given back at once, while the dimming takes another 0.3 seconds to fade.
  SetOn(false);
  platform::ui::CanvasGroup* group = canvasGroup.Get();
  if (group == nullptr) return;
  const platform::Ref<CTutorialHighlight> self(this);
  stateTween = platform::Tweens::Fade(*group, 0.0f, ReleaseFade).SetUpdate(true).OnComplete([self] {
    // A Show since then sets isOn again, and the canvas must then stay enabled.
    if (CTutorialHighlight* h = self.Get(); h != nullptr && !h->isOn && h->canvasGroup.Get() != nullptr) {
      ZuvoEngine::CExtension::SetEnableCanvas(h->canvasGroup.Get(), false);
    }
  });
}

// The sense is that of a filter: true means the overlay takes the press. The test uses the press
// target's own rectangle, not the larger hole, so a press in the clear margin around the target is
// still caught.
bool CTutorialHighlight::IsRaycastLocationValid(glm::vec2 screenPoint) {
  RectTransform* rect = pressTarget.Get();
  if (rect == nullptr) return false;  // no target: every press goes through
  const platform::Rect r = rect->ScreenRect();
  const bool inside = CInputController::IsPointCollision(glm::vec4(r.x, r.y, r.width, r.height), screenPoint);
  // The overlay takes the press only outside the target.
  return !inside;
}

void CTutorialHighlight::FollowTarget() {
  RectTransform* rect = target.Get();
  RectTransform* hole = content.Get();
  // If the target is gone, the hole stays where it was last placed.
  if (rect == nullptr || hole == nullptr) return;
  const platform::ui::Canvas* canvas = ZuvoEngine::CExtension::GetRootCanvas(this);
  const float scale = canvas != nullptr && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
  const platform::Rect screen = rect->ScreenRect();
  const glm::vec2 centre(screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f);
  // A target at (600, 300) of 300 by 150 pixels has its centre at (750, 375), which at scale 1.5
  // is (500, 250) in canvas units.
  hole->SetAnchoredPosition(centre / scale);
}

void CTutorialHighlight::OnLateUpdate() {
  // Runs in the late update, so moves made in the normal update of the same frame are already in
  // the target's position.
  if (isOn) FollowTarget();
}

}  // namespace Cobaltfern
