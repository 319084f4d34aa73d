/*
 * Pops up a picture of each unit the player gains, at the screen element it went to, using pooled
 * icons. The unit-added event queues a command; QueueRoutine takes commands one by one, moves an
 * icon from `pool` to `activeUnits`, calls Set and pauses before the next. The icon plays its
 * clip, fades out and passes its index to Return, which resets it and puts it back in the pool.
 * Init builds the pool from the template, so the template must be available by then.
 */
#include "game/interface/tooltip/CUiUnitBought.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CExtension.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResourceManager.h"
#include "game/core/CResources.h"
#include "game/interface/tooltip/UnitPictures.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

// ---- icon ------------------------------------------------------------------------------------

std::shared_ptr<const platform::AnimationClip> CUiUnitBought::PopClip() {
  // One clip serves all icons: the sampler keeps no state and touches only the object it is given.
  static const std::shared_ptr<const platform::AnimationClip> clip = [] {
    auto made = std::make_shared<platform::AnimationClip>();
    made->name = ClipName;
    made->length = 1.2f;
    made->sample = [](platform::GameObject& object, float t) {
      // Grows from 0.4 to 1.2 in the first fifth, settles at 1 by 0.4, then holds while it lifts.
      float scale = 1.0f;
      if (t < 0.2f) {
        // The two ramps meet at 1.2 when t is 0.2. Halfway through each, t = 0.1 gives 0.8 and t =
        // 0.3 gives 1.1.
        scale = 0.4f + 0.8f * (t / 0.2f);
      } else if (t < 0.4f) {
        scale = 1.2f - 0.2f * ((t - 0.2f) / 0.2f);
      }
      object.transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
      // The picture lifts 24 units over the clip, on a child so the icon's own place stays.
      if (object.transform().childCount() > 0) {
        // A quarter of a sine wave (the factor is half of pi): quick at first and level at the
        // end, with about 17 of the 24 units done at t = 0.5. The min keeps the picture from
        // sinking again if t passes 1.
        const float lift = 24.0f * std::sin(std::min(t, 1.0f) * 1.5707964f);
        // Child 0 has to be the picture, which is the one child the template creates.
        object.transform().GetChild(0)->SetLocalPosition(glm::vec3(0.0f, lift, 0.0f));
      }
    };
    return made;
  }();
  return clip;
}

void CUiUnitBought::Init(CUiUnitBoughtManager* owner, int index) {
  manager = owner;
  // The icon's lasting identity: Return searches for it, since positions in the lists change.
  Index = index;
  rectTransform = gameObject().GetComponent<platform::ui::RectTransform>();
  canvasGroup = gameObject().GetComponent<platform::ui::CanvasGroup>();
  if (canvasGroup != nullptr) ZuvoEngine::CExtension::SetEnableCanvas(canvasGroup, false);
  if (anim != nullptr) anim->SetEnabled(false);
}

// Still true during the fade-out, until alpha reaches 0.
bool CUiUnitBought::IsShown() const { return canvasGroup != nullptr && canvasGroup->alpha > 0.0f; }

void CUiUnitBought::Set(const platform::Sprite* picture, glm::vec3 targetPosition) {
  if (icon != nullptr && picture != nullptr) {
    icon->SetSprite(*picture);
    icon->SetNativeSize();
    // The icon's own rectangle follows the picture, so the random offset is of the icon's size.
    if (rectTransform != nullptr && &icon->rectTransform() != rectTransform) {
      rectTransform->SetSizeDelta(icon->rectTransform().sizeDelta());
    }
  }
  const glm::vec2 size = rectTransform != nullptr ? rectTransform->size() : glm::vec2(0.0f);
  const float r1 = platform::Random::Range(-1.0f, 1.0f);
  const float r2 = platform::Random::Range(-1.0f, 1.0f);
  // The canvas above may not be placed yet (an icon served before its first frame).
  if (rectTransform != nullptr) rectTransform->UpdatePlacementUpwards();
  // Shifts the icon by up to half its size each way, so a picture 100 wide lands within 50 of the
  // target. Icons for the same target are thereby spread out.
  transform().SetPosition(targetPosition + glm::vec3(size.x * r1 * 0.5f, size.y * r2 * 0.5f, 0.0f));
  transform().SetLocalScale(glm::vec3(1.0f));
  Fade(true, {});
  // An earlier run left waiting would fade the icon out in the middle of the new one.
  if (animationRoutine) StopRoutine(animationRoutine);
  animationRoutine = StartRoutine(AnimationRoutine());
}

platform::Routine CUiUnitBought::AnimationRoutine() {
  // Stays 0 without an animation or clip; the icon then goes straight to its fade-out and still
  // returns to the pool.
  float length = 0.0f;
  if (anim != nullptr) {
    anim->SetEnabled(true);
    if (platform::AnimationState* state = (*anim)[ClipName]) {
      state->normalizedTime = 0.0f;
      length = state->length();
      anim->Play(ClipName);
      // Applies the clip's opening scale of 0.4 now, in place of the full scale that Set has just
      // written.
      anim->Sample();
    }
  }
  co_await platform::WaitSeconds{length};
  // Cleared before the fade because, without a canvas group, Fade calls back at once and Release
  // would then stop the very routine it is running in.
  animationRoutine = {};
  Fade(false, [this] {
    if (manager != nullptr) manager->Return(Index);
  });
}

void CUiUnitBought::Fade(bool in, std::function<void()> onComplete) {
  // One handle serves both directions, so a new fade replaces the one in progress.
  stateTween.Kill();
  if (canvasGroup == nullptr) {
    // The callback must run even with nothing to fade, because it is what hands the icon back to
    // the manager.
    if (onComplete) onComplete();
    return;
  }
  stateTween = platform::Tweens::Fade(*canvasGroup, in ? 1.0f : 0.0f, FadeDuration);
  stateTween.OnComplete([this, in, done = std::move(onComplete)] {
    ZuvoEngine::CExtension::SetEnableCanvas(canvasGroup, in);
    if (done) done();
  });
}

void CUiUnitBought::Release() {
  stateTween.Kill();
  if (animationRoutine) StopRoutine(animationRoutine);
  animationRoutine = {};
  transform().SetLocalScale(glm::vec3(1.0f));
  if (canvasGroup != nullptr) ZuvoEngine::CExtension::SetEnableCanvas(canvasGroup, false);
  if (anim != nullptr) {
    anim->Stop();
    anim->SetEnabled(false);
  }
}

// ---- manager ---------------------------------------------------------------------------------

void CUiUnitBoughtManager::RegisterTemplate() {
  platform::Resources::RegisterTemplate(TemplatePath, [](platform::GameObject& root) {
    platform::ui::RectTransform& rect = platform::ui::EnsureRectTransform(root);
    rect.SetSizeDelta(glm::vec2(static_cast<float>(UnitPictures::Size)));
    root.AddComponent<platform::ui::CanvasGroup>();
    auto* unitBought = root.AddComponent<CUiUnitBought>();
    unitBought->anim = root.AddComponent<platform::Animation>();
    unitBought->anim->AddClip(CUiUnitBought::PopClip());
    platform::ui::RectTransform& picture = platform::ui::CreateUiObject("Icon", &rect);
    picture.SetSizeDelta(glm::vec2(static_cast<float>(UnitPictures::Size)));
    unitBought->icon = picture.gameObject().AddComponent<platform::ui::Image>();
    unitBought->icon->raycastTarget = false;
  });
}

void CUiUnitBoughtManager::Build(platform::GameObject& parent) {
  platform::ui::RectTransform& root = platform::ui::CreateUiObject(ObjectName, nullptr);
  root.transform().SetParent(&parent.transform(), false);
  auto* canvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  canvas->sortingOrder = SortingOrder;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  root.gameObject().AddComponent<CUiUnitBoughtManager>();
}

void CUiUnitBoughtManager::Init(CGameController* game) {
  gameController = game;
  // Records that the player data belongs to the game controller; OnDestroyed depends on this to
  // know whether the data can still be reached.
  dataFromRoot = true;
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  Init(game != nullptr ? game->PlayerDataManager() : nullptr, resources != nullptr ? &resources->Units() : nullptr);
}

void CUiUnitBoughtManager::Init(CPlayerDataManager* data, const CResourceManagerUnit* unitRecords) {
  units = unitRecords;
  pool.reserve(Capacity);
  queue.reserve(Capacity);
  activeUnits.reserve(Capacity);
  CreateIcons(Capacity);
  if (playerDataManager != nullptr) {
    // Leaves the former data before taking the new one, so a repeated Init does not keep listening
    // to both. The former data must still be alive here.
    playerDataManager->Units().OnUnitAddedUi.RemoveListener({this, &CUiUnitBoughtManager::OnUnitAddedUi});
  }
  playerDataManager = data;
  if (playerDataManager != nullptr) {
    playerDataManager->Units().OnUnitAddedUi.AddListener({this, &CUiUnitBoughtManager::OnUnitAddedUi});
  }
}

void CUiUnitBoughtManager::CreateIcons(int count) {
  for (int i = 0; i < count; ++i) {
    platform::GameObject* object = platform::Resources::Instantiate(template_, &transform());
    CUiUnitBought* icon = object != nullptr ? object->GetComponent<CUiUnitBought>() : nullptr;
    if (icon == nullptr) {
      platform::Log::Error("CUiUnitBoughtManager: the template '{}' made no icon", template_);
      if (object != nullptr) platform::World::Destroy(object);
      // Gives up the whole batch, so a broken template logs one error and not one per icon.
      return;
    }
    // The counter only grows, so an index stays unique among the icons of this manager, including
    // those added later.
    icon->Init(this, currentIndex++);
    pool.push_back(icon);
  }
}

void CUiUnitBoughtManager::OnUnitAddedUi(const SUnit& unit, const platform::Transform* target) {
  if (unit.Team() != ETeam::Player || target == nullptr) return;
  ShowUnitBought(unit.Unit(), *target);
}

void CUiUnitBoughtManager::ShowUnitBought(EUnit kind, const platform::Transform& target) {
  auto* rect = target.gameObject().GetComponent<platform::ui::RectTransform>();
  if (rect == nullptr) {
    platform::Log::Warning("CUiUnitBoughtManager: '{}' is no screen element; no icon for {}",
                           target.gameObject().name(), kind);
    return;
  }
  queue.push_back(SUnitBoughtCommand{kind, rect});
  // A single routine drains the queue; a second one would break the spacing between icons.
  if (queueRunning) return;
  // Raised before the start because the routine lowers it when the queue runs out; raising it
  // afterwards could overwrite that.
  queueRunning = true;
  queueRoutine = StartRoutine(QueueRoutine());
  if (!queueRoutine) queueRunning = false;  // refused: the manager is switched off
}

platform::Routine CUiUnitBoughtManager::QueueRoutine() {
  while (!queue.empty()) {
    // A copy, since the erase below would invalidate a reference to the front element.
    const SUnitBoughtCommand command = queue.front();
    queue.erase(queue.begin());
    platform::ui::RectTransform* target = command.Target.Get();
    if (target == nullptr) continue;  // its button or slot was destroyed meanwhile
    // All icons are in use, so the pool grows by one; the extra icon stays for later bursts.
    if (pool.empty()) CreateIcons(1);
    if (pool.empty()) continue;  // logged: the template makes no icon
    CUiUnitBought* icon = pool.front();
    pool.erase(pool.begin());
    icon->Set(Picture(command.Unit), target->position());
    activeUnits.push_back(icon);
    // Commands that arrive during this pause are picked up by the loop's next test. Dropped
    // commands skip the pause.
    co_await platform::WaitSeconds{DelayBetweenIcons};
  }
  queueRunning = false;
  queueRoutine = {};
}

const platform::Sprite* CUiUnitBoughtManager::Picture(EUnit kind) const {
  if (units != nullptr) {
    if (const CConfigUnit* record = units->GetConfig(kind)) return &UnitPictures::Of(*record);
    return nullptr;  // logged by the lookup
  }
  // Without unit tables the picture is chosen from the type and rank that the player data knows
  // for this unit.
  const std::optional<SUnitRecordInfo> info = CPlayerDataUnits::GetConfigUnit(kind);
  return info ? &UnitPictures::Of(info->Type, info->Rank) : nullptr;
}

void CUiUnitBoughtManager::Return(int index) {
  const auto it = std::find_if(activeUnits.begin(), activeUnits.end(),
                               [index](const CUiUnitBought* icon) { return icon->Index == index; });
  // An index that is not active is ignored, which keeps an icon from entering the pool twice.
  if (it == activeUnits.end()) return;
  CUiUnitBought* icon = *it;
  activeUnits.erase(it);
  // Added at the back while QueueRoutine takes from the front, so the icon idle longest is used
  // next.
  pool.push_back(icon);
  icon->Release();
}

void CUiUnitBoughtManager::OnDisabled() {
  // The queue routine dies with the object; the next command starts a new one.
  queueRunning = false;
  // `queue` is kept: commands left in it are handled once the next ShowUnitBought starts a
  // routine.
  queueRoutine = {};
}

void CUiUnitBoughtManager::OnDestroyed() {
  if (playerDataManager == nullptr) return;
  // The record goes with the gameplay root: when the root is gone there is nothing to leave.
  if (dataFromRoot && !gameController) return;
  // The listener holds a pointer to this manager, so it has to be removed while the data lives on.
  playerDataManager->Units().OnUnitAddedUi.RemoveListener({this, &CUiUnitBoughtManager::OnUnitAddedUi});
  playerDataManager = nullptr;
}

}  // namespace Cobaltfern
