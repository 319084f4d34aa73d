/*
 * Builds the game screen's UI and runs its full-screen covers: two coloured sliding panels, the
 * battle bands and an invisible input block. Build creates the object tree and hands its parts to
 * CGameScreen, so Init, which looks up children and sizes the panels, has to come after it.
 * CGameScreen forwards requests to a panel and wraps the caller's callback so that input blocks
 * are lifted when the slide ends. A panel keeps one movement and one pendingEnd, the work to do
 * when that movement finishes. Battle loading hangs on the animation clip instead: its sampler
 * fires the stored action while the bands are closed.
 */
#include "game/interface/CGameScreen.h"

#include <utility>

#include "engine/core/CExtension.h"
#include "engine/core/CScreen.h"
#include "game/arena/camera/CCameraController.h"
#include "game/core/CGameController.h"
#include "game/core/CLayer.h"
#include "game/interface/CScreenUtilities.h"
#include "game/interface/widgets/CUiCurrency.h"
#include "game/interface/widgets/WidgetTemplates.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"

namespace Cobaltfern {
namespace {

using platform::ui::RectTransform;

// A rectangle that fills its parent.
RectTransform& Stretched(const char* name, RectTransform& parent) {
  RectTransform& rt = platform::ui::CreateUiObject(name, &parent);
  rt.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
  // Size delta is added to the span between the anchors, so zero makes the rectangle exactly as
  // large as its parent.
  rt.SetSizeDelta(glm::vec2(0.0f));
  rt.SetAnchoredPosition(glm::vec2(0.0f));
  return rt;
}

platform::ui::Image* AddImage(RectTransform& rt, const platform::Color& color) {
  auto* image = rt.gameObject().AddComponent<platform::ui::Image>();
  image->SetColor(color);
  return image;
}

// A sliding panel: the content covers the screen, with an edge band above and below it.
CGameScreenTransition* BuildPanel(const char* name, RectTransform& parent, float edgeHeight) {
  RectTransform& rt = Stretched(name, parent);
  // Init fetches this group from the panel's own object, and SetState switches the whole panel
  // through it.
  rt.gameObject().AddComponent<platform::ui::CanvasGroup>();
  auto* panel = rt.gameObject().AddComponent<CGameScreenTransition>();
  RectTransform& content = Stretched("Content", rt);
  panel->content = &content;
  panel->backgrounds.push_back(AddImage(Stretched("Fill", content), panel->Red));
  // The bands lie outside the content: the top one is anchored at y = 1 with its pivot at its
  // lower side and grows upward, the bottom one mirrors it. Both have the same height, so Init
  // needs only the top one to measure them.
  for (const float side : {1.0f, -1.0f}) {
    RectTransform& edge = platform::ui::CreateUiObject(side > 0 ? "EdgeTop" : "EdgeBottom", &content);
    edge.SetAnchors(glm::vec2(0.0f, side > 0 ? 1.0f : 0.0f), glm::vec2(1.0f, side > 0 ? 1.0f : 0.0f));
    edge.SetPivot(glm::vec2(0.5f, side > 0 ? 0.0f : 1.0f));
    edge.SetSizeDelta(glm::vec2(0.0f, edgeHeight));
    panel->transitions.push_back(AddImage(edge, panel->RedLight));
    if (side > 0) panel->transitionRectTransform = &edge;
  }
  return panel;
}

}  // namespace

// ---- CGameScreenTransition ----

void CGameScreenTransition::Init() {
  rectTransform = gameObject().GetComponent<RectTransform>();
  canvasGroup = gameObject().GetComponent<platform::ui::CanvasGroup>();
  if (!CGameController::IsNull()) cameraController = CGameController::Instance()->CameraController();
  // The height is read from the built edge, so a panel without one simply counts zero here.
  const float edge = transitionRectTransform != nullptr ? transitionRectTransform->sizeDelta().y : 0.0f;
  float screenHeight = static_cast<float>(ZuvoEngine::CScreen::height());
  if (platform::ui::Canvas* root = ZuvoEngine::CExtension::GetRootCanvas(this)) {
    const float scale = root->scaleFactor();
    if (scale > 0.0f) screenHeight /= scale;  // canvas units, as the content moves in them
  }
  // The travel for a position change of 1. With edges of 60 and a screen of 1080 units it is 1200,
  // so at -1 the content's top is 120 below the screen's bottom and its upper band still ends 60
  // below it.
  transitionHeight = 2.0f * edge + screenHeight;
  SetState(false);
}

void CGameScreenTransition::SetState(bool state) {
  isActive = state;
  ZuvoEngine::CExtension::SetEnableCanvas(canvasGroup, state);
}

// Position -1 is below the screen, 0 covers it and 1 is above it, so a panel enters from below and
// leaves at the top.
void CGameScreenTransition::SetPosition(float parameter) {
  position = parameter;
  if (content != nullptr) content->SetAnchoredPosition(glm::vec2(0.0f, transitionHeight * parameter));
}

void CGameScreenTransition::StopMovement() {
  if (!movement) return;
  StopRoutine(movement);
  movement = {};
  // A slide cut short by a new one still runs what it was to run at its end, so a caller's
  // completion (a game-system switch, the removal of its input block) is never lost.
  if (pendingEnd) {
    // Moved to a local first, because the callback may store a new pendingEnd, as the one from
    // ShowLoading does; it must neither overwrite itself while running nor have its successor
    // cleared afterwards.
    auto end = std::move(pendingEnd);
    pendingEnd = nullptr;
    end();
  }
}

// Called as the last step of both slides. The movement is cleared before the callback runs, since
// the callback may start the next slide, and clearing later would throw away that slide's handle.
void CGameScreenTransition::RunEnd() {
  movement = {};
  if (pendingEnd) {
    auto end = std::move(pendingEnd);
    pendingEnd = nullptr;
    end();
  }
}

void CGameScreenTransition::ShowTransition(std::function<void()> onComplete) {
  StopMovement();
  SetState(true);
  // Stored only after StopMovement, which consumes the pendingEnd of the slide it cuts short.
  pendingEnd = std::move(onComplete);
  movement = StartRoutine(SlideIn());
}

void CGameScreenTransition::HideTransition(std::function<void()> onComplete) {
  StopMovement();
  pendingEnd = [this, onComplete = std::move(onComplete)] {
    // Switched off before the caller's callback, which therefore already finds the panel inactive.
    SetState(false);
    if (onComplete) onComplete();
  };
  movement = StartRoutine(SlideOut());
}

// Chains two slides: slide in, run loadingAction while the panel covers the screen, slide out,
// switch off, then run onComplete. Each half is a pendingEnd, and the first one installs the
// second and starts the slide out.
void CGameScreenTransition::ShowLoading(std::function<void()> loadingAction, std::function<void()> onComplete) {
  StopMovement();
  SetState(true);
  pendingEnd = [this, loadingAction = std::move(loadingAction), onComplete = std::move(onComplete)]() mutable {
    if (loadingAction) loadingAction();
    pendingEnd = [this, onComplete = std::move(onComplete)] {
      SetState(false);
      if (onComplete) onComplete();
    };
    movement = StartRoutine(SlideOut());
  };
  movement = StartRoutine(SlideIn());
}

platform::Routine CGameScreenTransition::SlideIn() {
  float time = 0.0f;
  SetPosition(-1.0f);
  while (time < TransitionDuration) {
    time += platform::Time::deltaTime();
    // Runs from -1 to 0 at two units of position per unit of time: at time 0.25 the position is
    // -0.5.
    SetPosition(2.0f * time - 1.0f);
    co_await platform::NextFrame{};
  }
  // Time is advanced before the position is set, so the last frame can overshoot: a time of 0.51
  // gives 0.02. This puts the panel exactly in place before the end callback runs.
  SetPosition(0.0f);
  if (cameraController != nullptr) cameraController->SetCullingMask(0u);  // nothing drawn behind the panel
  RunEnd();
}

platform::Routine CGameScreenTransition::SlideOut() {
  // Restored before the first movement, because the scene shows again as soon as the panel starts
  // to leave.
  if (cameraController != nullptr) cameraController->SetCullingMask(static_cast<std::uint32_t>(CLayerMask::All));
  float time = 0.0f;
  SetPosition(0.0f);
  while (time < TransitionDuration) {
    time += platform::Time::deltaTime();
    SetPosition(2.0f * time);
    co_await platform::NextFrame{};
  }
  SetPosition(1.0f);
  RunEnd();
}

// Red is the fallback for every result other than Victory and Draw. The fill takes the base colour
// and the edge bands the lighter one.
void CGameScreenTransition::SetColor(EBattleResult result) {
  platform::Color base = Red;
  platform::Color light = RedLight;
  if (result == EBattleResult::Victory) {
    base = Green;
    light = GreenLight;
  } else if (result == EBattleResult::Draw) {
    base = Yellow;
    light = YellowLight;
  }
  for (platform::ui::Image* image : backgrounds) {
    if (image != nullptr) image->SetColor(base);
  }
  for (platform::ui::Image* image : transitions) {
    if (image != nullptr) image->SetColor(light);
  }
}

// ---- CGameScreenBattle ----

void CGameScreenBattle::Init() { ZuvoEngine::CExtension::SetEnableCanvas(canvasGroup, false); }

void CGameScreenBattle::Release() { ZuvoEngine::CExtension::SetEnableCanvas(canvasGroup, false); }

// Makes the bands visible and plays the clip from its start; the action waits until the clip's
// sampler calls ProcessLoading.
void CGameScreenBattle::Show(std::function<void()> action) {
  ZuvoEngine::CExtension::SetEnableCanvas(canvasGroup, true);
  loadingAction = std::move(action);
  if (anim == nullptr) return;
  if (platform::AnimationState* state = anim->operator[](ClipName)) {
    // Build leaves both bands stretched over the whole screen, and an earlier run may have left
    // them elsewhere. Sampling at time 0 puts them in the open pose before Play.
    state->normalizedTime = 0.0f;
    state->enabled = true;
    anim->Sample();
  }
  anim->Play(ClipName);
}

// The sampler calls this on every sample from the middle of the clip on. Emptying loadingAction
// before the call makes the action run once per Show and lets it store a new one.
void CGameScreenBattle::ProcessLoading() {
  if (!loadingAction) return;
  auto action = std::move(loadingAction);
  loadingAction = nullptr;
  action();
}

bool CGameScreenBattle::IsProcessing() const { return anim != nullptr && anim->isPlaying(); }

// ---- CGameScreenBlock ----

void CGameScreenBlock::SetState(EInputBlockType type, bool state) {
  // Each type is a separate reason to block, and input is free only when none is left: with
  // Loading and Background set, clearing Background keeps the block. Calls are not counted, so one
  // false undoes several trues of the same type.
  if (state) {
    activeSet.insert(type);
  } else {
    activeSet.erase(type);
  }
  UpdateBlock();
}

void CGameScreenBlock::UpdateBlock() {
  const bool blocked = !activeSet.empty();
  if (blocked != isActive) {
    isActive = blocked;
    // Listeners hear only real changes, and they are called before the block object itself is
    // switched.
    if (gameScreen != nullptr) gameScreen->OnBlockChanged.Invoke(isActive);
  }
  // Done even without a change, so that the first call from Init brings the freshly built object
  // in line with isActive.
  ZuvoEngine::CExtension::SetActiveObject(&gameObject(), isActive);
}

// ---- CGameScreen ----

void CGameScreen::Init() {
  // Emptied first so that a repeated Init does not keep counters from the earlier one.
  currencies.clear();
  gameObject().GetComponentsInChildren<CUiCurrency>(currencies, true);
  for (CUiCurrency* counter : currencies) counter->Init();
  screenBlock = gameObject().GetComponentInChildren<CGameScreenBlock>(true);
  if (transition != nullptr) transition->Init();
  if (background != nullptr) background->Init();
  if (battle != nullptr) battle->Init();
  if (screenBlock != nullptr) {
    screenBlock->SetOwner(this);
    screenBlock->UpdateBlock();
  } else {
    platform::Log::Error("CGameScreen: no input blocker below the game screen");
  }
}

void CGameScreen::BlockUiInput(EInputBlockType type, bool state) {
  if (screenBlock != nullptr) screenBlock->SetState(type, state);
}

// Acts on the screen the controller holds, not on this object. Without a controller or a screen
// the request is dropped, not kept for later.
void CGameScreen::Block(EInputBlockType type, bool state) {
  if (CGameController::IsNull()) return;
  if (CGameScreen* screen = CGameController::Instance()->GameScreen()) screen->BlockUiInput(type, state);
}

bool CGameScreen::IsScreenBlocked() const { return screenBlock != nullptr && screenBlock->IsActive(); }

bool CGameScreen::IsProcessing() const {
  return (background != nullptr && background->IsProcessing()) || (transition != nullptr && transition->IsProcessing()) ||
         (battle != nullptr && battle->IsProcessing());
}

void CGameScreen::ShowTransition(std::function<void()> onComplete) {
  // Without a panel the callback still runs, at once, so a caller's chain of steps does not stall;
  // the other show and hide methods do the same.
  if (transition == nullptr) {
    if (onComplete) onComplete();
    return;
  }
  transition->ShowTransition(std::move(onComplete));
  // Must follow the panel call: if that cuts a running HideTransition short, the old callback
  // lifts the Loading block, and a block set earlier would be lost. It stays on after the slide
  // in, until a HideTransition ends.
  BlockUiInput(EInputBlockType::Loading, true);
}

void CGameScreen::HideTransition(std::function<void()> onComplete) {
  if (transition == nullptr) {
    if (onComplete) onComplete();
    return;
  }
  transition->HideTransition([this, onComplete = std::move(onComplete)] {
    BlockUiInput(EInputBlockType::Loading, false);
    if (onComplete) onComplete();
  });
}

void CGameScreen::ShowBackground(EBattleResult result, std::function<void()> onComplete) {
  // A panel that is already active is not slid in again and keeps its colour; the new result is
  // ignored and only the callback runs.
  if (background == nullptr || background->IsActive()) {
    if (onComplete) onComplete();
    return;
  }
  // Unlike the Loading block, this one covers only the slide itself, so the menus above the
  // background can be used once it stands.
  BlockUiInput(EInputBlockType::Background, true);
  background->SetColor(result);
  background->ShowTransition([this, onComplete = std::move(onComplete)] {
    BlockUiInput(EInputBlockType::Background, false);
    if (onComplete) onComplete();
  });
}

void CGameScreen::HideBackground(std::function<void()> onComplete) {
  if (background == nullptr || !background->IsActive()) {
    if (onComplete) onComplete();
    return;
  }
  BlockUiInput(EInputBlockType::Background, true);
  background->HideTransition([this, onComplete = std::move(onComplete)] {
    BlockUiInput(EInputBlockType::Background, false);
    if (onComplete) onComplete();
  });
}

void CGameScreen::PlayBattleAnimation(std::function<void()> loadingAction) {
  if (battle != nullptr) battle->Show(std::move(loadingAction));
}

void CGameScreen::ShowLoading(EBattleResult result, std::function<void()> loadingAction, std::function<void()> onComplete) {
  if (transition == nullptr) {
    if (loadingAction) loadingAction();
    if (onComplete) onComplete();
    return;
  }
  // The colour stays on the panel afterwards, so a later ShowTransition, which sets none, uses it
  // too.
  transition->SetColor(result);
  transition->ShowLoading(std::move(loadingAction), std::move(onComplete));
}

// ---- the screen's objects ----

void CGameScreen::Build(platform::GameObject& parent) {
  RectTransform& root = platform::ui::CreateUiObject("GameScreen", nullptr);
  root.transform().SetParent(&parent.transform(), false);
  auto* canvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  canvas->sortingOrder = SortingOrder;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  root.gameObject().AddComponent<platform::ui::GraphicRaycaster>();
  auto* screen = root.gameObject().AddComponent<CGameScreen>();

  // The result background sits under the menus (the reward wheel opens over it).
  RectTransform& under = Stretched("Underlay", root);
  auto* underCanvas = under.gameObject().AddComponent<platform::ui::Canvas>();
  underCanvas->overrideSorting = true;
  underCanvas->sortingOrder = UnderlaySortingOrder;
  screen->background = BuildPanel("Background", under, 40.0f);

  // The coin counter, top left inside the safe area: the arena menu's top bar leaves its place.
  RectTransform& topBar = Stretched("TopBar", root);
  topBar.gameObject().AddComponent<CUiSafeArea>();
  // No pointer is kept here; Init finds the counter by its type among the children.
  WidgetTemplates::BuildCurrencyCounter(topBar, glm::vec2(0.0f, 1.0f), glm::vec2(150.0f, -64.0f));

  RectTransform& battleRect = Stretched("Battle", root);
  screen->battle = battleRect.gameObject().AddComponent<CGameScreenBattle>();
  screen->battle->canvasGroup = battleRect.gameObject().AddComponent<platform::ui::CanvasGroup>();
  screen->battle->anim = battleRect.gameObject().AddComponent<platform::Animation>();
  {
    // Two bands close in from above and below and part again: the battle begins.
    RectTransform& top = Stretched("BandTop", battleRect);
    RectTransform& bottom = Stretched("BandBottom", battleRect);
    AddImage(top, platform::Color(0.118f, 0.165f, 0.267f, 1.0f));
    AddImage(bottom, platform::Color(0.118f, 0.165f, 0.267f, 1.0f));
    auto clip = std::make_shared<platform::AnimationClip>();
    clip->name = CGameScreenBattle::ClipName;
    clip->length = 1.0f;
    // The raw pointers hold because both bands and the battle component belong to the object that
    // also carries the animation, or sit below it.
    clip->sample = [top = &top, bottom = &bottom, battle = screen->battle](platform::GameObject&, float t) {
      // Closed at the middle of the clip, open at both ends.
      const float closed = 1.0f - std::abs(2.0f * t - 1.0f);
      // At t = 0.25 closed is 0.5, so the top band covers the height from 0.75 to 1 and the bottom
      // one from 0 to 0.25. At t = 0.5 they meet at half height and cover everything.
      top->SetAnchors(glm::vec2(0.0f, 1.0f - 0.5f * closed), glm::vec2(1.0f, 1.0f));
      bottom->SetAnchors(glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 0.5f * closed));
      // Compared with >= because samples fall on frames and may step over the exact middle. With
      // the bands closed there, the loading work stays out of sight.
      if (t >= 0.5f) battle->ProcessLoading();
      if (t >= 1.0f) battle->Release();
    };
    screen->battle->anim->AddClip(std::move(clip));
  }

  RectTransform& over = Stretched("Overlay", root);
  auto* overCanvas = over.gameObject().AddComponent<platform::ui::Canvas>();
  overCanvas->overrideSorting = true;
  overCanvas->sortingOrder = OverlaySortingOrder;
  // The canvas draws its own list, so it needs its own ray caster for the block to take presses.
  over.gameObject().AddComponent<platform::ui::GraphicRaycaster>();
  screen->transition = BuildPanel("Transition", over, 60.0f);
  RectTransform& block = Stretched("ScreenBlock", over);
  AddImage(block, platform::Colors::Clear);  // invisible; it takes the presses meant for what is under it
  block.gameObject().AddComponent<CGameScreenBlock>();
}

}  // namespace Cobaltfern
