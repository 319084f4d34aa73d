/*
 * Fills the statistic labels of unit cards and the bobbing growth label. Init stores the resource
 * tables and prepares the label, so it has to run before Set or InitData, which read a unit's
 * record through those tables and change nothing when there is none. The growth label also keeps
 * its content's resting position and one endless tween, which StopBob ends before each new bob.
 */
#include "game/interface/widgets/CUiStatistic.h"

#include <cstdint>

#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/core/CBaseGame.h"
#include "game/core/CResources.h"
#include "game/interface/widgets/CUiNumber.h"
#include "game/interface/widgets/WidgetRecords.h"
#include "platform/core/Log.h"

namespace Cobaltfern {
using WidgetRecords::GameResources;
using WidgetRecords::UnitConfig;

// ---- CUiStatistic

void CUiStatistic::Init() { Init(GameResources()); }

void CUiStatistic::Init(const CResources* table) {
  resources = table;
  if (CUiNumber* number = label.Get()) number->Init();
  ZuvoEngine::CMultiImageBase* picture = icon.Get();
  if (picture == nullptr) return;
  picture->Init();
  // Sprites are listed from the statistic numbered 1, so 1 takes index 0 and 2 takes index 1.
  picture->SetImage(static_cast<int>(type) - 1);
  const CConfigStatistic* config = resources != nullptr ? resources->Statistics().GetConfig(type) : nullptr;
  if (config != nullptr && picture->UiImage() != nullptr) picture->UiImage()->SetColor(config->IconColor());
  picture->SetNativeSize();
}

void CUiStatistic::Set(EUnit unit, bool hidden) {
  const CConfigUnit* config = UnitConfig(resources, unit);
  if (config == nullptr) return;
  if (config->Type() == EUnitType::Boss) {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  SetValue(config->GetStatistic(type), hidden);
}

void CUiStatistic::SetValue(const SStatistic& statistic, bool hidden) {
  CUiNumber* number = label.Get();
  if (number == nullptr) return;
  if (hidden) {
    number->Set("???");
  } else {
    number->Set(Quad(statistic.Value));
  }
}

// ---- CUiStatisticIncrease

void CUiStatisticIncrease::Init(ZuvoEngine::CMenuBase* owner) { Init(owner, GameResources()); }

void CUiStatisticIncrease::Init(ZuvoEngine::CMenuBase* owner, const CResources* table) {
  menu = owner;
  resources = table;
  if (CUiNumber* number = label.Get()) {
    number->Init();
    number->SetPrefix("+");
  }
  // The bob is measured from this position, so Init must not run while the content is moving.
  if (platform::GameObject* moving = content.Get()) origin = moving->transform().localPosition();
}

void CUiStatisticIncrease::InitData(EUnit unit) {
  const CConfigUnit* config = UnitConfig(resources, unit);
  if (config == nullptr) return;
  const std::int64_t now = config->GetStatistic(type).Value;
  const auto previousRank = static_cast<EUnitRank>(static_cast<int>(config->Rank()) - 1);
  const CConfigUnit* previous = resources->Units().GetConfig(config->Type(), previousRank);
  // With 150 now and 120 at the rank below the label shows +30; without a lower rank it shows the
  // whole 150.
  const std::int64_t before = previous != nullptr ? previous->GetStatistic(type).Value : 0;
  if (CUiNumber* number = label.Get()) number->Set(Quad(static_cast<std::int32_t>(now - before)));
  // Ends an earlier bob first; otherwise two tweens would move the same transform, and the new one
  // would start away from the resting position.
  StopBob();
  platform::GameObject* moving = content.Get();
  if (moving == nullptr) return;
  platform::Transform& t = moving->transform();
  tween = platform::Tweens::LocalMove(t, origin + glm::vec3(0.0f, BobHeight, 0.0f), BobDuration)
              .SetLoops(-1, platform::LoopType::Yoyo)
              .SetEase(platform::Ease::Linear);
}

void CUiStatisticIncrease::Release() { StopBob(); }

// The tween loops without end, so it has to be killed with the widget; the content is not put back
// here.
void CUiStatisticIncrease::OnDestroyed() { tween.Kill(); }

void CUiStatisticIncrease::StopBob() {
  tween.Kill();
  tween = {};
  if (platform::GameObject* moving = content.Get()) moving->transform().SetLocalPosition(origin);
}

}  // namespace Cobaltfern
