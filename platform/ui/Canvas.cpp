#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiKinds.h"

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

// ---- What a root canvas's update reads, as one 64-bit fingerprint
//
// The update (layout, placement, collection) is a function of the screen and of the state of the
// objects under the root: their order, activity, local poses, components and the components'
// settings, and the layout inputs of the elements that groups and fitters size. When the
// fingerprint of that state is the one left by the canvas's last update, running it again would
// give the same placement and the same list, so it is skipped. Objects and components are
// counted by instance id, so one made where a destroyed one was is still a change.
// Checkpoints of a walk: the running value every NodesPerCheckpoint objects, the first
// FingerprintCheckpoints of them (Canvas::checkpoints_).
constexpr int NodesPerCheckpoint = 8;
constexpr int FingerprintCheckpoints = 64;

class Fingerprint {
 public:
  // Each step is a bijection of the running value for a fixed word and of the word for a fixed
  // running value, so a tree that differs from the last one in a single word always gives
  // another fingerprint; the shift carries high bits down so later words mix with them.
  void Add(std::uint64_t v) {
    hash_ = (hash_ ^ v) * 0x9e3779b97f4a7c15ULL;
    hash_ ^= hash_ >> 29;
  }
  static std::uint64_t Bits(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
  }
  void Add(float a, float b) { Add(Bits(a) << 32 | Bits(b)); }
  void Add(float v) { Add(Bits(v)); }
  void Add(bool v) { Add(static_cast<std::uint64_t>(v ? 0x5bd1e995u : 0x1b873593u)); }
  void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
  void Add(glm::vec2 v) { Add(v.x, v.y); }
  void AddLayoutInputs(const Component& c) {
    const auto* e = dynamic_cast<const ILayoutElement*>(&c);
    if (e == nullptr) return;
    Add(e->minWidth(), e->minHeight());
    Add(e->preferredWidth(), e->preferredHeight());
    Add(e->flexibleWidth(), e->flexibleHeight());
  }
  std::uint64_t value() const { return hash_; }

  // At the start of every object of the tree walk: every NodesPerCheckpoint objects the running
  // value is kept, or compared with the one kept last time.
  void Node() {
    if (++nodes_ % NodesPerCheckpoint != 0) return;
    const int slot = nodes_ / NodesPerCheckpoint - 1;
    if (slot >= FingerprintCheckpoints) return;
    if (record_ != nullptr) record_[slot] = hash_;
    if (expect_ != nullptr && expect_[slot] != hash_) differs_ = true;
  }
  bool differs() const { return differs_; }
  void Checkpoints(const std::uint64_t* expect, std::uint64_t* record) {
    expect_ = expect;
    record_ = record;
  }

 private:
  std::uint64_t hash_ = 0x84222325cbf29ce4ULL;
  int nodes_ = 0;
  const std::uint64_t* expect_ = nullptr;
  std::uint64_t* record_ = nullptr;
  bool differs_ = false;
};

// An instance id with a few flags in one word.
std::uint64_t Tagged(int id, std::uint64_t flags) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 32 | flags;
}

void AddComponentState(Fingerprint& f, const Component& c, std::uint16_t kinds) {
  if ((kinds & KindRectTransform) != 0) {
    const auto& rt = static_cast<const RectTransform&>(c);
    f.Add(rt.anchorMin());
    f.Add(rt.anchorMax());
    f.Add(rt.pivot());
    f.Add(rt.sizeDelta());
  }
  if ((kinds & KindCanvasGroup) != 0) {
    const auto& g = static_cast<const CanvasGroup&>(c);
    f.Add(g.alpha);
    f.Add(g.interactable);
    f.Add(g.blocksRaycasts);
    f.Add(g.ignoreParentGroups);
  }
  if ((kinds & KindMask) != 0) f.Add(static_cast<const Mask&>(c).showMaskGraphic);
  if ((kinds & KindCanvas) != 0) {
    const auto& canvas = static_cast<const Canvas&>(c);
    f.Add(canvas.overrideSorting);
    f.Add(canvas.sortingOrder);
    f.Add(canvas.referenceScaleFactor);
  }
  if ((kinds & KindCanvasScaler) != 0) {
    const auto& scaler = static_cast<const CanvasScaler&>(c);
    f.Add(static_cast<int>(scaler.uiScaleMode));
    f.Add(scaler.referenceResolution);
    f.Add(scaler.matchWidthOrHeight);
    f.Add(scaler.scaleFactor);
  }
  if ((kinds & KindLayoutGroup) != 0) {
    const auto& g = static_cast<const LayoutGroup&>(c);
    f.Add(g.padding.left);
    f.Add(g.padding.right);
    f.Add(g.padding.top);
    f.Add(g.padding.bottom);
    f.Add(static_cast<int>(g.childAlignment));
    if (const auto* line = dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(&g)) {
      f.Add(line->spacing);
      f.Add(line->childForceExpandWidth);
      f.Add(line->childForceExpandHeight);
      f.Add(line->childControlWidth);
      f.Add(line->childControlHeight);
    } else if (const auto* grid = dynamic_cast<const GridLayoutGroup*>(&g)) {
      f.Add(grid->cellSize);
      f.Add(grid->spacing);
      f.Add(static_cast<int>(grid->constraint));
      f.Add(grid->constraintCount);
    }
  }
  if ((kinds & KindContentSizeFitter) != 0) {
    const auto& fitter = static_cast<const ContentSizeFitter&>(c);
    f.Add(static_cast<int>(fitter.horizontalFit));
    f.Add(static_cast<int>(fitter.verticalFit));
  }
}

// `sized`: a layout group or fitter sizes this object, so its layout inputs count.
void AddTree(Fingerprint& f, const Transform& t, bool sized) {
  f.Node();
  if (f.differs()) return;  // changed: the rest of the walk cannot make it the same again
  const GameObject& o = t.gameObject();
  const bool walked = o.activeInHierarchy() && !o.IsDestroyRequested();
  f.Add(Tagged(o.GetInstanceID(), (o.activeSelf() ? 1u : 0u) | (o.activeInHierarchy() ? 2u : 0u) |
                                      (o.IsDestroyRequested() ? 4u : 0u) | 0x100u));
  if (!walked) return;  // nothing under it is read
  const glm::vec3& p = t.localPosition();
  const glm::quat& r = t.localRotation();
  const glm::vec3& s = t.localScale();
  f.Add(p.x, p.y);
  f.Add(p.z, s.z);
  f.Add(s.x, s.y);
  f.Add(r.x, r.y);
  f.Add(r.z, r.w);
  bool sizesChildren = false;
  bool fitted = false;
  for (const auto& c : o.components()) {
    f.Add(Tagged(c->GetInstanceID(), (c->enabled() ? 1u : 0u) | (c->IsDestroyRequested() ? 2u : 0u) | 0x200u));
    if (c->IsDestroyRequested()) continue;
    const std::uint16_t kinds = KindsOf(*c);
    if (kinds == 0) continue;
    AddComponentState(f, *c, kinds);
    if (c->enabled() && (kinds & KindLayoutGroup) != 0) sizesChildren = true;
    if (c->enabled() && (kinds & KindContentSizeFitter) != 0) fitted = true;
  }
  if (sized || fitted) {
    for (const auto& c : o.components()) {
      if (c->IsDestroyRequested() || !c->enabled()) continue;
      const std::uint16_t kinds = KindsOf(*c);
      if ((kinds & KindLayoutElement) != 0 && (kinds & KindLayoutGroup) == 0) f.AddLayoutInputs(*c);
    }
  }
  f.Add(Tagged(t.childCount(), 0x300u));
  for (const Transform* child : t.children()) {
    AddTree(f, *child, sizesChildren);
    if (f.differs()) return;
  }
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
    if (const auto* c = FindUi<Canvas>(t->gameObject()); c != nullptr && c->enabled()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    if (auto* c = FindUi<Canvas>(t->gameObject()); c != nullptr && c->enabled()) root = c;
  }
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (const auto* scaler = FindUi<CanvasScaler>(root->gameObject()); scaler != nullptr && scaler->enabled()) {
    return scaler->ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  }
  return root->referenceScaleFactor;
}

Rect Canvas::pixelRect() const {
  return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

RectTransform& Canvas::rectTransform() {
  if (RectTransform* rt = FindUi<RectTransform>(gameObject())) return *rt;
  return EnsureRectTransform(gameObject());
}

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
  updated_ = false;
  collected_ = false;
}

void Canvas::OnDisabled() {
  std::erase(S().enabled, this);
  std::erase(S().drawn, this);
  updated_ = false;
  collected_ = false;
}

void Canvas::OnDestroyed() { OnDisabled(); }

const std::vector<Canvas*>& Canvas::AllCanvases() { return S().drawn; }

UiEvent<>& Canvas::willRenderCanvases() {
  Hook();
  return S().willRender;
}

std::uint64_t Canvas::TreeFingerprint(const std::uint64_t* expect, std::uint64_t* record, bool& differs) const {
  Fingerprint f;
  f.Checkpoints(expect, record);
  f.Add(Tagged(Screen::width(), static_cast<std::uint32_t>(Screen::height())));
  // Above the root: the poses that place it in the world, and the groups and canvases that fade,
  // lock or nest it.
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    const glm::vec3& p = t->localPosition();
    const glm::quat& r = t->localRotation();
    const glm::vec3& s = t->localScale();
    f.Add(Tagged(t->gameObject().GetInstanceID(), 0x400u));
    f.Add(p.x, p.y);
    f.Add(p.z, s.z);
    f.Add(s.x, s.y);
    f.Add(r.x, r.y);
    f.Add(r.z, r.w);
    for (const auto& c : t->gameObject().components()) {
      const std::uint16_t kinds = KindsOf(*c);
      if ((kinds & (KindCanvasGroup | KindCanvas)) == 0) continue;
      f.Add(Tagged(c->GetInstanceID(), (c->enabled() ? 1u : 0u) | (c->IsDestroyRequested() ? 2u : 0u) | 0x500u));
      AddComponentState(f, *c, kinds);
    }
  }
  static_assert(sizeof checkpoints_ / sizeof checkpoints_[0] == FingerprintCheckpoints);
  AddTree(f, transform(), false);
  differs = f.differs();
  return f.value();
}

void Canvas::ForceUpdateCanvases() { Update(false); }
void Canvas::UpdateRaycastCanvases() { Update(true); }

void Canvas::Update(bool raycastOnly) {
  CanvasState& s = S();
  if (raycastOnly) {
    for (Canvas* c : s.enabled) c->castInto_ = false;
    for (Canvas* c : s.enabled) {
      if (!c->isActiveAndEnabled()) continue;
      const auto* caster = FindUi<GraphicRaycaster>(c->gameObject());
      if (caster == nullptr || !caster->enabled()) continue;
      c->rootCanvas()->castInto_ = true;
    }
  }
  // Roots: size to the screen, lay out, place; a root whose tree is as its last update left it
  // is not touched, and neither it nor the canvases under it are collected again. A root left
  // for the draw counts as untouched, so its nested canvases keep their lists until then.
  for (Canvas* c : s.enabled) {
    c->changed_ = true;
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    if (raycastOnly && !c->castInto_) {
      c->changed_ = false;
      continue;
    }
    bool differs = false;
    if (c->updated_ && c->TreeFingerprint(c->checkpoints_, nullptr, differs) == c->fingerprint_ && !differs) {
      c->changed_ = false;
      continue;
    }
    c->PlaceRoot();
    Transform& t = c->transform();
    RectTransform& rt = c->rectTransform();
    LayoutRebuilder::Run(t);
    PlaceChildren(t, rt.sizeDelta(), rt.pivot());
    // The state the update leaves: the same again next time means the update would change nothing.
    c->fingerprint_ = c->TreeFingerprint(nullptr, c->checkpoints_, differs);
    c->updated_ = true;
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
    Canvas* c = s.drawn[i];
    c->drawRank_ = static_cast<int>(i);
    // A nested canvas is collected again when its root was updated, or when it was not
    // collected since it last began to draw a list of its own.
    const Canvas* root = c->rootCanvas();  // itself when it is a root
    if (root->changed_ || !c->collected_) {
      c->Collect();
      c->collected_ = true;
    }
  }
}

void Canvas::Collect() {
  items_.clear();
  WalkState state{1.0f, true, false, {}};
  // Groups above a nested canvas still fade and lock it.
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    const auto* g = FindUi<CanvasGroup>(t->gameObject());
    if (g == nullptr || !g->enabled()) continue;
    state.alpha *= g->alpha;
    state.blocks = state.blocks && g->blocksRaycasts;
    if (g->ignoreParentGroups) break;
  }
  // The canvas's own size as its rect transform gives it; below it each child's size follows
  // from its parent's as the walk goes down (what RectTransform::size works out upwards).
  const RectTransform* own = FindUi<RectTransform>(gameObject());
  Walk(transform(), state, true, own != nullptr ? own->size() : glm::vec2(0.0f));
}

void Canvas::Walk(Transform& t, WalkState state, bool isSelf, glm::vec2 size) {
  GameObject& o = t.gameObject();
  if (!o.activeInHierarchy() || o.IsDestroyRequested()) return;
  Graphic* graphic = nullptr;
  RectTransform* rt = nullptr;
  bool clips = false;
  bool showGraphic = true;
  for (const auto& c : o.components()) {
    Component* comp = c.get();
    if (comp->IsDestroyRequested() || !comp->enabled()) continue;
    const std::uint16_t kinds = KindsOf(*comp);
    if ((kinds & KindRectTransform) != 0) {
      rt = static_cast<RectTransform*>(comp);
    } else if ((kinds & KindGraphic) != 0) {
      if (graphic == nullptr) graphic = static_cast<Graphic*>(comp);
    } else if ((kinds & KindCanvasGroup) != 0) {
      const auto* group = static_cast<CanvasGroup*>(comp);
      if (group->ignoreParentGroups) {
        state.alpha = group->alpha;
        state.blocks = group->blocksRaycasts;
      } else {
        state.alpha *= group->alpha;
        state.blocks = state.blocks && group->blocksRaycasts;
      }
    } else if ((kinds & KindMask) != 0) {
      clips = true;
      showGraphic = static_cast<Mask*>(comp)->showMaskGraphic;
    } else if ((kinds & KindRectMask2D) != 0) {
      clips = true;
    } else if ((kinds & KindCanvas) != 0) {
      if (!isSelf && static_cast<Canvas*>(comp)->overrideSorting) return;  // it draws this subtree itself
    }
  }
  // `size` belongs to the object's first rect transform, enabled or not, as RectTransform::size.
  const RectTransform* sized = FindUi<RectTransform>(o);
  Rect screenRect;
  if (rt != nullptr && (graphic != nullptr || clips)) {
    screenRect = rt == sized ? rt->CurrentScreenRectOfSize(size) : rt->CurrentScreenRect();
  }
  if (graphic != nullptr && rt != nullptr) {
    CanvasItem item;
    item.graphic = graphic;
    item.alpha = state.alpha;
    item.blocksRaycasts = state.blocks;
    item.clipped = state.clipped;
    item.clip = state.clip;
    item.screenRect = screenRect;
    item.scale = glm::vec2(t.lossyScale());
    item.visible = showGraphic;
    items_.push_back(item);
  }
  if (clips && rt != nullptr) {
    state.clip = state.clipped ? Intersect(state.clip, screenRect) : screenRect;
    state.clipped = true;
  }
  for (Transform* child : t.children()) {
    // A child's size: its anchors' span of this object's rectangle plus its sizeDelta; this
    // object's rectangle counts as empty when it has no rect transform.
    const glm::vec2 parentSize = sized != nullptr ? size : glm::vec2(0.0f);
    const RectTransform* childRect = FindUi<RectTransform>(child->gameObject());
    const glm::vec2 childSize = childRect != nullptr ? childRect->SizeIn(parentSize) : glm::vec2(0.0f);
    Walk(*child, state, false, childSize);
  }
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
    const auto* g = FindUi<CanvasGroup>(t->gameObject());
    if (g == nullptr || !g->enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

}  // namespace platform::ui
