/*
 * Moves a looping strip of reward cards and brings it to rest on the card of a drawn reward. Init
 * measures the view and makes the cards, Repaint deals rewards onto them and lets them drift, and
 * StopAt starts a roll. From then on OnUpdate drives the states: speed up, hold, slow down, then
 * creep to the chosen card. Cards that leave on the left rejoin behind their previous item, so a
 * few cards look endless. The completion runs after a delay on the menu's routine, since the
 * strip's own update is off by then.
 */
#include "game/interface/menus/unitforfree/CMenuUnitForFreePool.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/core/CConfigSingleAssets.h"
#include "game/core/CEconomyController.h"
#include "game/core/CResources.h"
#include "game/core/GameSound.h"
#include "game/interface/menus/unitforfree/CMenuUnitForFree.h"
#include "game/interface/tooltip/UnitPictures.h"
#include "game/interface/widgets/CUiTier.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

// ---- CMenuUnitForFreePoolUnit ----

void CMenuUnitForFreePoolUnit::PoolInit() {
  rectTransform = gameObject().GetComponent<platform::ui::RectTransform>();
  zibImage.Init(zibImageElement.Get());
  if (CUiTier* badge = tier.Get()) badge->Init();
}

void CMenuUnitForFreePoolUnit::Enable() {
  gameObject().SetActive(true);
  if (platform::ui::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
}

void CMenuUnitForFreePoolUnit::Disable(std::function<void()> onComplete) {
  gameObject().SetActive(false);
  if (platform::ui::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.0f;
  if (onComplete) onComplete();
}

void CMenuUnitForFreePoolUnit::FadeOut() {
  if (platform::ui::CanvasGroup* group = canvasGroup.Get()) platform::Tweens::Fade(*group, 0.0f, 0.5f);
}

void CMenuUnitForFreePoolUnit::Repaint(EReward reward, const CResources* resources, const CEconomyController* economy) {
  Reward = reward;
  Unit = EUnit::None;
  const CConfigReward* record =
      resources != nullptr && reward != EReward::None ? resources->Rewards().GetConfig(reward) : nullptr;
  if (record != nullptr && economy != nullptr) {
    const std::vector<EUnit> units = record->GetUnits(*economy);
    // The first unit of the reward is what the card stands for, and the menu pays this stored unit
    // if the strip stops here. Without a unit the card keeps its earlier picture and badge.
    if (!units.empty()) Unit = units.front();
  }
  const CConfigUnit* unit = resources != nullptr && Unit != EUnit::None ? resources->Units().GetConfig(Unit) : nullptr;
  if (unit != nullptr) zibImage.SetSprite(UnitPictures::Of(*unit));
  if (platform::ui::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
  if (CUiTier* badge = tier.Get(); badge != nullptr && Unit != EUnit::None) badge->Set(Unit);
}

float CMenuUnitForFreePoolUnit::X() const {
  return rectTransform != nullptr ? rectTransform->anchoredPosition().x : 0.0f;
}

float CMenuUnitForFreePoolUnit::Width() const {
  return rectTransform != nullptr ? rectTransform->rect().width : 0.0f;
}

void CMenuUnitForFreePoolUnit::SetPosition(float x) {
  if (rectTransform != nullptr) rectTransform->SetAnchoredPosition({x, 0.0f});
  SetGlow();
}

void CMenuUnitForFreePoolUnit::SetGlow() {
  // Position 0 is the middle of the strip: a card 200 wide glows while its x lies strictly between
  // -100 and 100.
  const bool on = std::abs(X()) < Width() * 0.5f;
  // Acting only on a change makes the tile sound play once for each card that enters the middle,
  // not on every frame.
  if (on == glowOn) return;
  glowOn = on;
  if (platform::ui::Image* image = glow.Get()) image->SetEnabled(on);
  if (on) PlaySound(EAudio::Tile);
}

void CMenuUnitForFreePoolUnit::TryMoveToStart(float edge) {
  if (X() >= -edge || previousItem == nullptr) return;
  // Placed relative to the previous card and not at a fixed spot, so the gap stays the same
  // however far the strip moved this frame.
  SetPosition(previousItem->X() + spacing + Width());
}

void CMenuUnitForFreePoolUnit::DoPulse(std::function<void()> onComplete) {
  pulse.Kill();
  // A pulse cut short may leave the card enlarged, so the scale is reset before the next one
  // starts from it.
  transform().SetLocalScale(glm::vec3(1.0f));
  pulse = platform::Tweens::PunchScale(transform(), {0.2f, 0.2f, 0.0f}, PulseDuration, 0, 0.0f).SetLoops(2);
  pulse.OnComplete(std::move(onComplete));
}

// ---- CMenuUnitForFreePool ----

void CMenuUnitForFreePool::Init(CMenuUnitForFree* menu, const CConfigUnitForFree* pConfig, const CResources* pResources,
                                const CEconomyController* pEconomy) {
  parentMenu = menu;
  config = pConfig;
  resources = pResources;
  economy = pEconomy;
  rectTransform = gameObject().GetComponent<platform::ui::RectTransform>();
  CMenuUnitForFreePoolUnit* card = template_.Get();
  if (card == nullptr) {
    platform::Log::Error("The unit-for-free strip has no card template");
    return;
  }
  const auto* cardRect = card->gameObject().GetComponent<platform::ui::RectTransform>();
  templateWidth = cardRect != nullptr ? cardRect->rect().width : 0.0f;
  StretchRectTransform();
  PreparePool();
  // Nothing moves until Repaint, whose StopAt call switches the update back on.
  SetEnabled(false);
}

void CMenuUnitForFreePool::StretchRectTransform() {
  // The menu fills its canvas: the canvas's width is the menu's once it is laid out.
  float width = viewWidth;
  // A viewWidth above zero takes precedence; otherwise the width comes from the canvas above the
  // strip.
  if (width <= 0.0f) {
    if (const auto* canvas = gameObject().GetComponentInParent<platform::ui::Canvas>()) {
      if (const auto* canvasRect = canvas->gameObject().GetComponent<platform::ui::RectTransform>()) width = canvasRect->rect().width;
    }
  }
  if (templateWidth <= 0.0f || width <= 0.0f) {
    platform::Log::Error("The unit-for-free strip cannot be measured (card {}, view {})", templateWidth, width);
    distanceFromEdgeToMid = 0.0f;
    return;
  }
  // Enough cards to cover the view, rounded up, with gaps only between them. A view of 1080, cards
  // of 200 and spacing of 20 give n = 6, a strip of 5 * 20 + 6 * 200 = 1300 and a half width of
  // 650.
  const float n = std::ceil(width / templateWidth);
  const float stripWidth = (n - 1.0f) * spacing + n * templateWidth;
  distanceFromEdgeToMid = stripWidth / 2.0f;
  if (rectTransform != nullptr) rectTransform->SetSizeWithCurrentAnchors(platform::ui::Axis::Horizontal, stripWidth);
}

void CMenuUnitForFreePool::PreparePool() {
  // The fraction is dropped: a strip of 1300 with cards of 200 gives 6. Wide gaps can add a card,
  // as spacing of 50 makes the strip 1450 and the count 7.
  const int count = templateWidth > 0.0f ? static_cast<int>(StripWidth() / templateWidth) : 0;
  // The pool picks a template at random for every copy. The strip has one template, and it is
  // made while the arena is set up, so that pick must not move the game's shared sequence that
  // the board and the enemies are drawn from next: the sequence is put back as it was.
  const auto sequence = platform::Random::Global().State();
  pool = std::make_unique<ZuvoEngine::CSimplePool<CMenuUnitForFreePoolUnit>>(template_.Get(), count);
  cards.clear();
  for (int i = 0; i < count; ++i) {
    if (CMenuUnitForFreePoolUnit* card = pool->Get().item) cards.push_back(card);
  }
  platform::Random::Global().SetState(sequence);
}

// Seven cards show Low, Medium, High, Low, Medium, High, Low. The strip is a loop, so there the
// last Low is followed by the first one.
std::vector<EReward> CMenuUnitForFreePool::GetRewards(EReward low, EReward medium, EReward high, std::size_t count) {
  std::vector<EReward> rewards;
  rewards.reserve(count);
  // Card 0 shows Low; Medium follows Low, High follows Medium, and Low anything else.
  int step = 0;
  for (std::size_t i = 0; i < count; ++i) {
    rewards.push_back(step == 0 ? low : step == 1 ? medium : high);
    step = (step + 1) % 3;
  }
  return rewards;
}

void CMenuUnitForFreePool::Repaint(int variant) {
  const SZibForFreeReward rewards = config != nullptr ? config->GetReward(variant) : SZibForFreeReward{};
  const std::vector<EReward> shown = GetRewards(rewards.Low, rewards.Medium, rewards.High, cards.size());
  for (std::size_t i = 0; i < cards.size(); ++i) cards[i]->Repaint(shown[i], resources, economy);
  // None without a completion means no stop: the strip returns to its idle drift and any payment
  // still waiting is cancelled.
  StopAt(EReward::None);
  SetPositions();
}

void CMenuUnitForFreePool::SetPositions() {
  for (std::size_t i = 0; i < cards.size(); ++i) {
    CMenuUnitForFreePoolUnit* card = cards[i];
    card->transform().SetLocalScale(glm::vec3(1.0f));
    // With a half width of 650, cards of 200 and spacing of 20, the first cards stand at -650,
    // -430 and -210.
    card->SetPosition(-distanceFromEdgeToMid + static_cast<float>(i) * (card->Width() + spacing));
    // The first card's previous item is the last one, which closes the loop that TryMoveToStart
    // relies on.
    card->previousItem = cards[i == 0 ? cards.size() - 1 : i - 1];
    card->spacing = spacing;
  }
}

void CMenuUnitForFreePool::StopAt(EReward reward, std::function<void()> pOnComplete) {
  // Comes first, so that the delayed completion of an earlier roll cannot run during the new one.
  StopCompletion();
  // A stop with a completion always rolls and ends, even for a reward that is not there (a
  // variant missing from the configuration draws None), so its completion is sure to run.
  const bool stop = reward != EReward::None || static_cast<bool>(pOnComplete);
  rollingState = stop ? ERollingState::StartsRolling : ERollingState::Idle;
  const float idle = config != nullptr ? config->IdleSpeed() : 0.0f;
  const float max = config != nullptr ? config->MaxSpeed() : 0.0f;
  currentSpeed = idle;
  targetSpeed = stop ? max : idle;
  stopAtUnit = nullptr;
  if (stop) {
    // Takes the first match in list order, not the nearest card. Several cards may carry the same
    // reward, and the one chosen here also decides which unit the menu pays.
    const auto it = std::find_if(cards.begin(), cards.end(), [reward](const CMenuUnitForFreePoolUnit* card) { return card->Reward == reward; });
    if (it != cards.end()) {
      stopAtUnit = *it;
    } else {
      platform::Log::Error("No zib for free reward found!");
      // Stop on a card all the same: the roll must end and pay what was drawn.
      if (!cards.empty()) stopAtUnit = cards.front();
    }
  }
  onComplete = std::move(pOnComplete);
  finishing = false;
  SetEnabled(true);
  // Without a card to stop on (or a speed to roll at) the roll cannot end by itself: it ends here.
  if (stop && (stopAtUnit == nullptr || targetSpeed <= 0.0f)) {
    platform::Log::Error("The unit-for-free strip cannot roll: the roll ends at once");
    SetEnabled(false);
    rollingState = ERollingState::Idle;
    // The member is emptied before the call, so the completion runs once and may itself start
    // another stop.
    if (std::function<void()> done = std::exchange(onComplete, nullptr)) done();
  }
}

void CMenuUnitForFreePool::OnUpdate() { UpdatePositionsAndSize(platform::Time::deltaTime()); }

void CMenuUnitForFreePool::UpdatePositionsAndSize(float dt) {
  switch (rollingState) {
    case ERollingState::StartsRolling:
      // The tolerance covers float rounding; the clamp below lands on the target speed, and the
      // hold at full speed begins with the next update.
      if (std::abs(currentSpeed - targetSpeed) <= 1e-5f) {
        rollingState = ERollingState::Rolls;
        rollTimeLeft = config != nullptr ? config->DurationAtMaxSpeed() : 0.0f;
      } else {
        // Gains the full target speed each second: from an idle 100 to a maximum of 1000 takes
        // about 0.9 seconds.
        currentSpeed = std::clamp(currentSpeed + targetSpeed * dt, 0.0f, targetSpeed);
      }
      break;
    case ERollingState::Rolls:
      rollTimeLeft -= dt;
      if (rollTimeLeft <= 0.0f) rollingState = ERollingState::StopsRolling;
      break;
    case ERollingState::StopsRolling:
      if (!finishing) {
        // Slows at half the rate it sped up: from 1000 it loses 500 a second until it falls below
        // FinishSpeed.
        currentSpeed = std::max(0.0f, currentSpeed - 0.5f * targetSpeed * dt);
        if (currentSpeed < FinishSpeed) finishing = true;
      } else if (stopAtUnit != nullptr) {
        const float x = stopAtUnit->X();
        // A card left of the centre must come round once more.
        const float remaining = x < 0.0f ? x + StripWidth() : x;
        // Speed is capped at the distance left, so the strip eases in: with 60 units to go it
        // moves at most 60 units a second, with 10 at most 10. A card at -100 on a strip of 1300
        // counts as 1200 away and does not slow the strip yet.
        currentSpeed = std::clamp(currentSpeed, 0.0f, remaining);
        if (std::abs(x) <= StopDistance) {
          SetEnabled(false);
          rollingState = ERollingState::Idle;
          // The wait runs on the menu: the strip's own update is off from here.
          if (parentMenu != nullptr) {
            // The handle is kept so that StopCompletion can cancel the payment during the wait.
            completion = parentMenu->StartRoutine(CompleteAfterDelay(std::exchange(onComplete, nullptr)));
          } else if (std::function<void()> done = std::exchange(onComplete, nullptr)) {
            done();
          }
          if (parentMenu != nullptr) parentMenu->EnableRewardMask(true);
          const platform::Ref<CMenuUnitForFree> menu(parentMenu);
          // Holds a Ref because the pulse may outlast the menu; the mask stays on until the pulse
          // completes.
          stopAtUnit->DoPulse([menu] {
            if (CMenuUnitForFree* owner = menu.Get()) owner->EnableRewardMask(false);
          });
        }
      }
      break;
    case ERollingState::Idle:
      break;
  }
  const float distance = currentSpeed * dt;
  for (CMenuUnitForFreePoolUnit* card : cards) card->Move(distance);
  // A separate pass after all cards have moved: a card rejoining behind one that had not moved yet
  // would be off by this frame's distance.
  for (CMenuUnitForFreePoolUnit* card : cards) card->TryMoveToStart(distanceFromEdgeToMid);
}

// The callback is taken by value so that the coroutine keeps its own copy across the wait.
platform::Routine CMenuUnitForFreePool::CompleteAfterDelay(std::function<void()> done) {
  co_await platform::WaitSeconds{CompletionDelay};
  // Cleared before the callback runs, because the callback may lead to Release or StopAt, which
  // would otherwise try to stop the routine they are called from.
  completion = {};
  if (done) done();
}

void CMenuUnitForFreePool::StopCompletion() {
  if (completion && parentMenu != nullptr) parentMenu->StopRoutine(completion);
  completion = {};
}

void CMenuUnitForFreePool::Release() {
  StopCompletion();
  // Dropped without being called: a roll cut off by the menu's closing pays nothing.
  onComplete = nullptr;
  rollingState = ERollingState::Idle;
  SetEnabled(false);
}

}  // namespace Cobaltfern
