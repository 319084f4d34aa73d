#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace platform::ui {
namespace {

struct CanvasState {
  std::vector<Canvas*> enabled;  // every enabled canvas, in the order enabled
  std::vector<Canvas*> drawn;    // the ones that draw a list, in draw order
  UiEvent<> willRender;
  bool hooked = false;
};

CanvasState& S() {
  static CanvasState state;
  return state;
}

void Hook() {
  CanvasState& s = S();
  if (s.hooked) return;
  s.hooked = true;
  RenderSystem::SetOverlay([](IRenderer& renderer) { Canvas::DrawAll(renderer); });
  World::AddResetHook([] {
    S().enabled.clear();
    S().drawn.clear();
    S().willRender.RemoveAllListeners();
  });
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.XMax(), b.XMax());
  const float y1 = std::min(a.YMax(), b.YMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// ---- Canvas

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    if (const auto* c = t->gameObject().GetComponent<Canvas>(); c != nullptr && c->enabled()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c != nullptr && c->enabled()) root = c;
  }
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (const auto* scaler = root->gameObject().GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled()) {
    return scaler->ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  }
  return root->referenceScaleFactor;
}

Rect Canvas::pixelRect() const {
  return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

RectTransform& Canvas::rectTransform() { return EnsureRectTransform(gameObject()); }

bool Canvas::DrawsOwnList() const { return overrideSorting || isRootCanvas(); }

void Canvas::OnCreated() { rectTransform(); }

void Canvas::PlaceRoot() {
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const float scale = std::max(scaleFactor(), 1e-4f);
  RectTransform& rt = rectTransform();
  rt.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
  rt.SetPivot(glm::vec2(0.5f));
  rt.SetSizeDelta(screen / scale);
  Transform& t = transform();
  const glm::vec3 centre(screen * 0.5f, 0.0f);
  if (t.position() != centre) t.SetPosition(centre);
  if (t.localScale() != glm::vec3(scale, scale, 1.0f)) t.SetLocalScale({scale, scale, 1.0f});
}

void Canvas::OnEnabled() {
  Hook();
  S().enabled.push_back(this);
}

void Canvas::OnDisabled() {
  std::erase(S().enabled, this);
  std::erase(S().drawn, this);
}

void Canvas::OnDestroyed() { OnDisabled(); }

const std::vector<Canvas*>& Canvas::AllCanvases() { return S().drawn; }

UiEvent<>& Canvas::willRenderCanvases() {
  Hook();
  return S().willRender;
}

void Canvas::ForceUpdateCanvases() {
  CanvasState& s = S();
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // Roots: size to the screen, lay out, place.
  for (Canvas* c : s.enabled) {
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    c->PlaceRoot();
    Transform& t = c->transform();
    RectTransform& rt = c->rectTransform();
    LayoutRebuilder::Run(t);
    PlaceChildren(t, rt.sizeDelta(), rt.pivot());
  }
  // Draw order: ascending sorting order; equal orders keep the order they were enabled in.
  s.drawn.clear();
  for (Canvas* c : s.enabled) {
    if (c->isActiveAndEnabled() && c->DrawsOwnList()) s.drawn.push_back(c);
  }
  // An insertion sort: stable, and unlike std::stable_sort it needs no buffer (few canvases).
  for (std::size_t i = 1; i < s.drawn.size(); ++i) {
    for (std::size_t j = i; j > 0 && s.drawn[j]->sortingOrder < s.drawn[j - 1]->sortingOrder; --j) {
      std::swap(s.drawn[j], s.drawn[j - 1]);
    }
  }
  for (std::size_t i = 0; i < s.drawn.size(); ++i) {
    s.drawn[i]->drawRank_ = static_cast<int>(i);
    s.drawn[i]->Collect();
  }
}

void Canvas::Collect() {
  items_.clear();
  WalkState state{1.0f, true, false, {}};
  // Groups above a nested canvas still fade and lock it.
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    const auto* g = t->gameObject().GetComponent<CanvasGroup>();
    if (g == nullptr || !g->enabled()) continue;
    state.alpha *= g->alpha;
    state.blocks = state.blocks && g->blocksRaycasts;
    if (g->ignoreParentGroups) break;
  }
  Walk(transform(), state, true);
}

void Canvas::Walk(Transform& t, WalkState state, bool isSelf) {
  GameObject& o = t.gameObject();
  if (!o.activeInHierarchy() || o.IsDestroyRequested()) return;
  Graphic* graphic = nullptr;
  RectTransform* rt = nullptr;
  bool clips = false;
  bool showGraphic = true;
  for (const auto& c : o.components()) {
    Component* comp = c.get();
    if (comp->IsDestroyRequested() || !comp->enabled()) continue;
    if (auto* r = dynamic_cast<RectTransform*>(comp)) {
      rt = r;
    } else if (auto* g = dynamic_cast<Graphic*>(comp)) {
      if (graphic == nullptr) graphic = g;
    } else if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
      if (group->ignoreParentGroups) {
        state.alpha = group->alpha;
        state.blocks = group->blocksRaycasts;
      } else {
        state.alpha *= group->alpha;
        state.blocks = state.blocks && group->blocksRaycasts;
      }
    } else if (auto* mask = dynamic_cast<Mask*>(comp)) {
      clips = true;
      showGraphic = mask->showMaskGraphic;
    } else if (dynamic_cast<RectMask2D*>(comp) != nullptr) {
      clips = true;
    } else if (auto* nested = dynamic_cast<Canvas*>(comp)) {
      if (!isSelf && nested->overrideSorting) return;  // it draws this subtree itself
    }
  }
  if (graphic != nullptr && rt != nullptr) {
    CanvasItem item;
    item.graphic = graphic;
    item.alpha = state.alpha;
    item.blocksRaycasts = state.blocks;
    item.clipped = state.clipped;
    item.clip = state.clip;
    item.screenRect = rt->CurrentScreenRect();
    item.scale = glm::vec2(t.lossyScale());
    item.visible = showGraphic;
    items_.push_back(item);
  }
  if (clips && rt != nullptr) {
    const Rect own = rt->CurrentScreenRect();
    state.clip = state.clipped ? Intersect(state.clip, own) : own;
    state.clipped = true;
  }
  for (Transform* child : t.children()) Walk(*child, state, false);
}

void Canvas::Draw(IRenderer& renderer) const {
  bool scissorOn = false;
  Rect scissor;
  for (const CanvasItem& item : items_) {
    if (!item.visible || item.alpha <= 0.0f) continue;
    if (item.clipped) {
      if (!Overlaps(item.screenRect, item.clip)) continue;  // wholly masked away
      if (!scissorOn || !(scissor == item.clip)) {
        scissor = item.clip;
        scissorOn = true;
        renderer.SetScissor(&scissor);
      }
    } else if (scissorOn) {
      scissorOn = false;
      renderer.SetScissor(nullptr);
    }
    item.graphic->Draw(renderer, item.screenRect, item.scale, item.alpha);
  }
  if (scissorOn) renderer.SetScissor(nullptr);
}

void Canvas::DrawAll(IRenderer& renderer) {
  S().willRender.Invoke();
  if (S().enabled.empty()) return;
  ForceUpdateCanvases();
  renderer.BeginScreen(0);
  for (const Canvas* c : S().drawn) c->Draw(renderer);
}

// ---- CanvasScaler

float CanvasScaler::ScaleFor(glm::vec2 screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  // Blend in log space, so matching half way between a wide and a tall screen stays fair.
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

// ---- CanvasGroup

bool GroupsAllowInteraction(const GameObject& object) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    const auto* g = t->gameObject().GetComponent<CanvasGroup>();
    if (g == nullptr || !g->enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

}  // namespace platform::ui
