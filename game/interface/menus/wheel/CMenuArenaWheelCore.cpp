/*
 * Builds the wheel's segments, turns the arrow over them and answers which multiplier it stopped
 * on. Init prepares the speed, the records and the segments and leaves the wheel at rest; InitData
 * fills the segments for a battle result and starts the arrow. From then on the frame update
 * advances one angle, and the lit segment, the pointer's picture and the menu's event follow from
 * it. A claim calls RequestReward, which freezes that angle, and then TargetReward, which plays
 * the win on the same segment. Release returns to the resting state that the next InitData relies
 * on.
 */
#include "game/interface/menus/wheel/CMenuArenaWheelCore.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/presentation/tween/CTweener.h"
#include "engine/services/CRemoteConfigValue.h"
#include "game/core/CBaseGame.h"
#include "game/core/CConfigRecords.h"
#include "game/core/CResources.h"
#include "game/interface/menus/wheel/CMenuArenaWheel.h"
#include "game/interface/menus/wheel/WheelSprites.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {
namespace {

// A turn about z by `degrees` clockwise on screen.
glm::vec3 Clockwise(float degrees) { return {0.0f, 0.0f, -degrees}; }

// Brings an angle into the range from 0 up to, but not including, 360: 370 becomes 10 and -30
// becomes 330. An infinite or undefined angle becomes 0, so it cannot reach the conversion to a
// segment index.
float WrapDegrees(float angle) {
  if (!std::isfinite(angle)) return 0.0f;
  float wrapped = std::fmod(angle, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod of a value just below a multiple of 360 can round up to 360 itself.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

// ---- CMenuArenaWheelItem ----

int CMenuArenaWheelItem::ExplosionHash() {
  // The name is hashed on the first call and the result is kept for all segments.
  static const int hash = platform::Animator::StringToHash("Explosion");
  return hash;
}

int CMenuArenaWheelItem::EmptyHash() {
  static const int hash = platform::Animator::StringToHash("Empty");
  return hash;
}

// Alpha and active state are set together, so a group hidden here is also switched off. The active
// state is touched only when it differs, which avoids needless activation changes.
void CMenuArenaWheelItem::Show(const platform::Ref<platform::ui::CanvasGroup>& group, bool state) {
  if (platform::ui::CanvasGroup* canvasGroup = group.Get()) {
    canvasGroup->alpha = state ? 1.0f : 0.0f;
    if (canvasGroup->gameObject().activeSelf() != state) canvasGroup->gameObject().SetActive(state);
  }
}

void CMenuArenaWheelItem::Init(CMenuArenaWheelCore* core, float pAngle) {
  manager = core;
  angle = pAngle;
  transform().SetLocalEulerAngles(Clockwise(angle));
  // The content turns back, so its pictures and label stand upright at the segment's place.
  if (platform::ui::RectTransform* holder = content.Get()) holder->transform().SetLocalEulerAngles(Clockwise(-angle));
  // Also shrinks the label to the 0.9 scale of an unmarked segment.
  SetHighestReward(false);
  KillFade();
  lit = false;
  Show(activeCanvasForce, false);
  Show(activeCanvasFade, false);
  if (platform::Animator* anim = animator.Get()) anim->SetEnabled(false);
}

// Has to run before a new fade or a direct Show on the glow; otherwise the older fade would go on
// changing the alpha and its completion could switch the glow on or off afterwards.
void CMenuArenaWheelItem::KillFade() {
  if (fadeTween.IsActive()) fadeTween.Kill();
  fadeTween = {};
}

void CMenuArenaWheelItem::SetState(bool state) {
  KillFade();
  lit = state;
  Show(activeCanvasForce, state);
  platform::ui::CanvasGroup* group = activeCanvasFade.Get();
  if (group == nullptr) return;
  // A glow fading in is on from the start; one fading out goes off when it has faded.
  if (state && !group->gameObject().activeSelf()) group->gameObject().SetActive(true);
  // The fade begins at the glow's present alpha, so a segment left halfway through its fade-in
  // dims from there without a jump.
  fadeTween = platform::Tweens::Fade(*group, state ? 1.0f : 0.0f, FadeDuration);
  // The callback holds a reference to the group and not the segment itself, so it does nothing if
  // the group is gone by the time the fade ends.
  fadeTween.OnComplete([fade = activeCanvasFade, state] {
    if (platform::ui::CanvasGroup* canvasGroup = fade.Get()) {
      if (canvasGroup->gameObject().activeSelf() != state) canvasGroup->gameObject().SetActive(state);
    }
  });
}

void CMenuArenaWheelItem::SetHighestReward(bool state) {
  highest = state;
  Show(highestCanvas, state);
  if (platform::ui::Text* text = label.Get()) {
    const float scale = state ? 1.0f : 0.9f;
    text->transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
  }
}

void CMenuArenaWheelItem::InitData() {
  if (platform::Animator* anim = animator.Get()) anim->SetEnabled(true);
}

void CMenuArenaWheelItem::Animate(std::function<void()> onComplete) {
  if (platform::Animator* anim = animator.Get()) {
    anim->SetEnabled(true);
    anim->Play(ExplosionHash(), 0, 0.0f);
  }
  // The glow fades out during the burst, while the ring and the lit flag stay as they are until
  // SetState or Release changes them.
  KillFade();
  if (platform::ui::CanvasGroup* group = activeCanvasFade.Get()) {
    fadeTween = platform::Tweens::Fade(*group, 0.0f, FadeDuration);
    fadeTween.OnComplete([fade = activeCanvasFade] {
      if (platform::ui::CanvasGroup* canvasGroup = fade.Get()) canvasGroup->gameObject().SetActive(false);
    });
  }
  ZuvoEngine::CTweener* pulse = pulseTween.Get();
  if (pulse == nullptr || pulse->tween == nullptr) {
    // Nothing to wait for: the win is settled now rather than never.
    if (onComplete) onComplete();
    return;
  }
  // The claim's settlement travels in this callback: it runs when the pulse ends, so the length of
  // the pulse is the wait before payment or video.
  pulse->Tween(std::move(onComplete));
}

void CMenuArenaWheelItem::Release() {
  KillFade();
  // A pulse stopped here never completes, so a win of a closed wheel settles nothing later.
  if (ZuvoEngine::CTweener* pulse = pulseTween.Get()) pulse->Stop();
  lit = false;
  Show(activeCanvasForce, false);
  Show(activeCanvasFade, false);
  SetHighestReward(false);
  if (platform::Animator* anim = animator.Get()) {
    anim->Play(EmptyHash(), 0, 0.0f);
    anim->SetEnabled(false);
  }
}

void CMenuArenaWheelItem::SetMultiplier(int value) {
  // The multiplier starts at 0, so comparing values alone would leave the label unwritten if the
  // first value were 0; labelWritten makes the first call go through.
  if (labelWritten && value == multiplier) return;
  multiplier = value;
  labelWritten = true;
  if (platform::ui::Text* text = label.Get()) text->SetText(std::to_string(value) + "x");
}

void CMenuArenaWheelItem::OnDestroyed() { KillFade(); }

// ---- CMenuArenaWheelArrow ----

void CMenuArenaWheelArrow::SetRotation(float angle) {
  // With the arrow at 90 the object turns by -90 about z and the pointer by +90 within it, which
  // cancel out; the pointer moves round the rim but its picture does not tilt.
  currentAngle = angle;
  transform().SetLocalEulerAngles(Clockwise(angle));
  if (platform::ui::Image* image = pointer.Get()) {
    // The pointer stays upright (the interface draws pictures upright) and shows its angle's frame.
    image->transform().SetLocalEulerAngles(Clockwise(-angle));
    image->SetSprite(WheelSprites::Pointer(angle));
  }
}

// ---- CMenuArenaWheelCore ----

float CMenuArenaWheelCore::SpeedFromPercent(int percent) {
  // 150 percent gives 1.5 turns a second; 30 percent, zero or a negative value gives 0.5, so a bad
  // remote value cannot stop the arrow or turn it backwards.
  return std::max(0.5f, static_cast<float>(percent) * 0.01f);
}

int CMenuArenaWheelCore::SegmentAt(float angle) {
  // Segment i covers the angles from i x 60 - 30 to i x 60 + 30.
  const float wrapped = WrapDegrees(angle + SegmentAngle * 0.5f);
  // Shifting by half a segment puts the borders on multiples of 60: an angle of 29 becomes 59 and
  // gives 0, 30 becomes 90 - 30 = 60 and gives 1, and 340 becomes 370, wraps to 10 and gives 0
  // again.
  const int index = static_cast<int>(std::floor(wrapped / SegmentAngle));
  return std::clamp(index, 0, WheelSize - 1);
}

void CMenuArenaWheelCore::Init(CMenuArenaWheel* pMenu) {
  CMenuArenaWheelComponent::Init(pMenu);
  ZuvoEngine::CRemoteConfigValue speed;
  speed.Init("ArenaWheelSpeed", CBaseGame::RemoteString(ERemoteConfigKey::ArenaWheelSpeed));
  remoteSpeedParameter = SpeedFromPercent(speed.IntValue);
  InitConfigs();
  InitItems();
  // Comes last because it resets the segments just made, and it leaves updates off until InitData.
  Release();
}

void CMenuArenaWheelCore::InitConfigs() {
  configs.clear();
  const CResources* resources = CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources();
  if (resources == nullptr) return;
  for (const auto& config : resources->ArenaWheels().GetAllConfigs()) {
    // The map keeps plain pointers to records owned by the resources, so those records have to
    // outlive their use here, or InitConfigs has to run again.
    if (config != nullptr) configs[config->BattleResult()].push_back(config.get());
  }
}

void CMenuArenaWheelCore::InitItems() {
  for (int i = 0; i < WheelSize; ++i) {
    CMenuArenaWheelItem* item = nullptr;
    if (platform::GameObject* object = platform::Resources::Instantiate(template_, &transform())) {
      object->SetName("Segment" + std::to_string(i));
      item = object->GetComponent<CMenuArenaWheelItem>();
    }
    if (item == nullptr) {
      platform::Log::Error("CMenuArenaWheelCore: the segment template {} builds no segment", template_);
      // The slot stays empty but keeps its place, so the other segments hold their angles; users
      // of Item have to expect null.
      items[static_cast<std::size_t>(i)] = nullptr;
      continue;
    }
    items[static_cast<std::size_t>(i)] = item;
    item->Init(this, static_cast<float>(i) * SegmentAngle);
    item->SetMultiplier(platform::Random::Range(2, 6));
  }
  // An arrow among the segments is drawn over them.
  if (CMenuArenaWheelArrow* pointer = arrow.Get(); pointer != nullptr && pointer->transform().parent() == &transform()) {
    pointer->transform().SetAsLastSibling();
  }
}

CMenuArenaWheelItem* CMenuArenaWheelCore::Item(int index) const {
  if (index < 0 || index >= WheelSize) return nullptr;
  return items[static_cast<std::size_t>(index)].Get();
}

const std::vector<const CConfigArenaWheel*>& CMenuArenaWheelCore::Configs(EBattleResult result) const {
  static const std::vector<const CConfigArenaWheel*> none;
  const auto it = configs.find(result);
  return it != configs.end() ? it->second : none;
}

void CMenuArenaWheelCore::InitData(const SCurrency& /*reward*/, EBattleResult result) {
  SetEnabled(true);
  isActive = true;
  // segmentIndex is 0 here after Release. This lights the segment directly, so the menu's change
  // event is not raised for the start position.
  if (CMenuArenaWheelItem* first = Item(segmentIndex)) first->SetState(true);
  const std::vector<const CConfigArenaWheel*>& records = Configs(result);
  // Leaving here also skips the highest mark and the animators; Animate switches an animator on
  // itself, so a win can still play its burst.
  if (records.empty()) {
    platform::Log::Warning("CMenuArenaWheelCore: no wheel record for {}; the segments keep their multipliers", result);
    return;
  }
  // One record needs no draw (and leaves the global generator as it was).
  const int drawn = records.size() == 1 ? 0 : platform::Random::Range(0, static_cast<int>(records.size()));
  const CConfigArenaWheel& record = *records[static_cast<std::size_t>(drawn)];
  const std::vector<std::int32_t>& multipliers = record.Multipliers();
  int highestIndex = -1;
  for (int i = 0; i < WheelSize; ++i) {
    CMenuArenaWheelItem* item = Item(i);
    if (item == nullptr) continue;
    if (static_cast<std::size_t>(i) < multipliers.size()) {
      item->SetMultiplier(multipliers[static_cast<std::size_t>(i)]);
    } else {
      // The segment keeps its earlier multiplier and still takes part in the search for the
      // highest one.
      platform::Log::Warning("CMenuArenaWheelCore: the record {} has no multiplier {}", record.Id(), i);
    }
    item->InitData();
    // The strict comparison keeps the first of equal values: 2, 3, 5, 2, 5, 3 marks index 2 and
    // not 4. The mark of the previous opening has been cleared by Release.
    if (highestIndex < 0 || item->Multiplier() > Item(highestIndex)->Multiplier()) highestIndex = i;
  }
  if (CMenuArenaWheelItem* highest = Item(highestIndex)) highest->SetHighestReward(true);
}

void CMenuArenaWheelCore::OnUpdate() {
  if (isActive) UpdateWheelRotation(platform::Time::deltaTime());
}

void CMenuArenaWheelCore::UpdateWheelRotation(float deltaTime) {
  // At one turn a second, a frame of 0.1 seconds gives 1 x 360 x 0.1 = 36 degrees. A zero,
  // negative or undefined step leaves the wheel untouched.
  const float step = remoteSpeedParameter * RotationSpeed * deltaTime;
  if (!std::isfinite(step) || step <= 0.0f) return;
  eulerRotation = WrapDegrees(eulerRotation + step);
  // The segment under the arrow comes from the arrow's angle, however many segments the step
  // passed; the angle travelled inside it likewise.
  const float fromSegmentStart = WrapDegrees(eulerRotation + SegmentAngle * 0.5f);
  // From 0, a step of 36 gives 36 + 30 = 66, so the arrow is 6 degrees into segment 1.
  segmentRotation = fromSegmentStart - SegmentAngle * std::floor(fromSegmentStart / SegmentAngle);
  const int target = SegmentAt(eulerRotation);
  // The difference is made a forward count: from 5 to 0 it is -5, which becomes 1. A step of 150
  // from the start goes from 0 to 3 in one call, so the segments passed on the way are neither lit
  // nor reported.
  if (target != segmentIndex) UpdateActiveItem(((target - segmentIndex) % WheelSize + WheelSize) % WheelSize);
  if (CMenuArenaWheelArrow* pointer = arrow.Get()) pointer->SetRotation(eulerRotation);
}

void CMenuArenaWheelCore::UpdateActiveItem(int delta) {
  if (CMenuArenaWheelItem* old = Item(segmentIndex)) old->SetState(false);
  // The remainder of a negative number is negative in C++, so the size is added before the second
  // remainder; a delta of -1 from 0 gives 5.
  segmentIndex = ((segmentIndex + delta) % WheelSize + WheelSize) % WheelSize;
  CMenuArenaWheelItem* current = Item(segmentIndex);
  if (current == nullptr) return;
  current->SetState(true);
  // The index and the lit states are already updated when listeners run, but the arrow's object is
  // turned only after this returns.
  if (menu != nullptr) menu->OnActiveItemChanged.Invoke(current);
}

int CMenuArenaWheelCore::RequestReward() {
  // Stopping comes before reading, and segmentIndex then stays put, so the multiplier answered
  // here belongs to the segment that TargetReward animates. An empty slot answers 1, the plain
  // reward.
  isActive = false;
  const CMenuArenaWheelItem* item = ActiveItem();
  return item != nullptr ? item->Multiplier() : 1;
}

void CMenuArenaWheelCore::TargetReward(std::function<void()> onComplete) {
  if (CMenuArenaWheelItem* item = ActiveItem()) {
    item->Animate(std::move(onComplete));
  } else if (onComplete) {
    // With no segment to animate, the callback still runs, at once, so the claim does not stay
    // locked.
    onComplete();
  }
}

void CMenuArenaWheelCore::Release() {
  SetEnabled(false);
  isActive = false;
  segmentIndex = 0;
  eulerRotation = 0.0f;
  // Half a segment, 30 degrees, because angle 0 is the middle of segment 0 and not its edge.
  segmentRotation = SegmentAngle * 0.5f;
  if (CMenuArenaWheelArrow* pointer = arrow.Get()) pointer->SetRotation(0.0f);
  // Releasing the segments stops their pulses and clears glow, ring and highest mark, but their
  // multipliers stay and show again if the next result has no record.
  for (const platform::Ref<CMenuArenaWheelItem>& item : items) {
    if (CMenuArenaWheelItem* segment = item.Get()) segment->Release();
  }
}

}  // namespace Cobaltfern
