/*
 * Keeps a table from unit index to badge index in step with the units' active state. Unit changes
 * add and remove entries, a battle's start empties the table, and a blur change only fades the
 * filed badges, so they can be shown again. Init also passes the units already present through the
 * same handler. A bound badge follows its unit's position and scale; once it goes back to the pool
 * it lets go of the unit and fades out where it stands.
 */
#include "game/interface/floating/CUiFloatingTierManager.h"

#include <algorithm>

#include "game/arena/CArena.h"
#include "game/arena/CArenaLevelController.h"
#include "game/arena/camera/CCameraController.h"
#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitManager.h"
#include "game/interface/floating/FloatingLook.h"
#include "game/interface/widgets/CUiTier.h"
#include "game/interface/widgets/WidgetSprites.h"
#include "engine/presentation/ui/CMultiImageBase.h"
#include "platform/ui/Graphic.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"

namespace Cobaltfern {

// ---- badge -----------------------------------------------------------------------------------

void CUiFloatingTier::InitObject(int index) {
  // The base caches the canvas group and hides it, so a badge made ahead of time stays unseen
  // until its first fade in.
  CUiFloatingCanvasFaded::InitObject(index);
  if (unitTier != nullptr) unitTier->Init();
}

void CUiFloatingTier::Init(CUiFloatingTierManager* owner, CUnitBase* target) {
  manager = owner;
  unit = target;
  if (unitTier != nullptr && target != nullptr && target->Config() != nullptr) unitTier->Set(target->Config()->Id());
  // Places and scales the badge at once, so it does not start its fade in at the spot of its
  // previous use.
  UpdateObject();
}

void CUiFloatingTier::UpdateObject() {
  CUnitBase* target = unit.Get();
  // An inactive unit no longer moves its badge; the badge keeps its last place and scale.
  if (target == nullptr || manager == nullptr || !target->Blackboard().IsActive) return;
  transform().SetPosition(manager->ComputeScreenPosition(target->Blackboard().Position + positionOffset));
  transform().SetLocalScale(target->transform().localScale());
}

void CUiFloatingTier::OnEnqueue() {
  // Cleared before the fade so that UpdateObject returns early. Otherwise the badge, still visible
  // while fading, would follow a unit that may already be back in play elsewhere.
  unit.Reset();
  manager = nullptr;
  // The second argument runs the fade in real time, so it also finishes while game time is slowed
  // or stopped.
  Fade(false, true);
}

void CUiFloatingTier::OnDequeue() { Fade(true, true); }

void CUiFloatingTier::OnDestroyed() {
  unit.Reset();
  manager = nullptr;
  // The base stops the running fade, whose callback points at this badge.
  CUiFloatingCanvasFaded::OnDestroyed();
}

CUnitBase* CUiFloatingTier::Unit() const { return unit.Get(); }

// ---- manager ---------------------------------------------------------------------------------

void CUiFloatingTierManager::RegisterTemplates() {
  platform::Resources::RegisterTemplate(TierTemplatePath, [](platform::GameObject& root) {
    platform::ui::RectTransform& rect = platform::ui::EnsureRectTransform(root);
    rect.SetSizeDelta(glm::vec2(48.0f, 54.0f));
    root.AddComponent<platform::ui::CanvasGroup>();
    // One object a badge: the tier's picture is the canvas's own.
    auto* image = root.AddComponent<platform::ui::Image>();
    image->raycastTarget = false;
    auto* pictures = root.AddComponent<ZuvoEngine::CMultiImageBase>();
    pictures->sprites = WidgetSprites::TierFastSprites();
    auto* tier = root.AddComponent<CUiTierFast>();
    tier->image = pictures;
    auto* badge = root.AddComponent<CUiFloatingTier>();
    badge->unitTier = tier;
  });
}

void CUiFloatingTierManager::Build(platform::GameObject& parent) {
  platform::ui::RectTransform& root = platform::ui::CreateUiObject(ObjectName, nullptr);
  root.transform().SetParent(&parent.transform(), false);
  auto* canvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  canvas->sortingOrder = FloatingLook::TierSortingOrder;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  auto* manager = root.gameObject().AddComponent<CUiFloatingTierManager>();
  // One badge for each cell of a full board: 12 player and 16 enemy units make 28.
  manager->data = {{TierTemplatePath, FloatingLook::BoardUnits}};
}

void CUiFloatingTierManager::Init() {
  CArena* arena = gameObject().GetComponentInParent<CArena>();
  Init(arena != nullptr ? arena->UnitManager : nullptr, arena != nullptr ? arena->LevelController : nullptr,
       arena != nullptr ? arena->CameraController() : nullptr);
}

void CUiFloatingTierManager::Init(CUnitManager* units, CArenaLevelController* level, CCameraController* cameraOwner) {
  // Detaches from the old sources while the references still point at them; after the assignments
  // below they could no longer be reached.
  Listen(false);
  CUiFloatingCanvasManager::Init();
  // Old entries hold badge numbers from before this Init and must not be used again. The reserved
  // 50 entries cover the 28 units of a full board, so filing them does not grow the table.
  table.clear();
  table.reserve(TableCapacity);
  unitManager = units;
  levelController = level;
  // The same camera is kept twice: the reference is for adding and removing the blur listener, the
  // plain pointer for projecting positions.
  camera = cameraOwner;
  cameraController = cameraOwner;
  Listen(true);
  // Units already on the board (the first board is laid before the badges exist).
  if (units != nullptr) {
    for (const ETeam team : {ETeam::Player, ETeam::Enemy}) {
      if (const std::vector<CUnitBase*>* list = units->GetUnits(team)) {
        for (CUnitBase* target : *list) OnUnitChanged(target);
      }
    }
  }
}

// Each source is looked up and skipped on its own, so a missing level controller or camera does
// not stop the unit events.
void CUiFloatingTierManager::Listen(bool state) {
  if (CArenaLevelController* level = levelController.Get()) {
    level->OnBattleChanged.SetListener({this, &CUiFloatingTierManager::OnBattleChanged}, state);
  }
  if (CUnitManager* units = unitManager.Get()) {
    units->OnUnitChanged.SetListener({this, &CUiFloatingTierManager::OnUnitChanged}, state);
  }
  if (CCameraController* owner = camera.Get()) {
    owner->OnRendererBlurChanged.SetListener({this, &CUiFloatingTierManager::OnRendererBlurChanged}, state);
  }
}

void CUiFloatingTierManager::OnDestroyed() {
  Listen(false);
  CUiFloatingCanvasManager::OnDestroyed();
}

// Does nothing for a unit without a badge, so callers need not check first. With entries (7, 3)
// and (9, 4), ReturnBadge(7) gives badge 3 back and leaves (9, 4).
void CUiFloatingTierManager::ReturnBadge(int unitIndex) {
  const auto it = std::find_if(table.begin(), table.end(), [unitIndex](const auto& entry) { return entry.first == unitIndex; });
  if (it == table.end()) return;
  Return(it->second);
  table.erase(it);
}

void CUiFloatingTierManager::OnUnitChanged(CUnitBase* target) {
  if (target == nullptr) return;
  // Tested before the config and type, so a unit leaving the board loses its badge whatever its
  // record says.
  if (!target->Blackboard().IsActive) {
    ReturnBadge(target->Index());
    return;
  }
  if (target->Config() == nullptr || !HasBadge(target->Config()->Type())) return;
  // A unit reported out twice keeps one badge.
  ReturnBadge(target->Index());
  CUiFloatingTier* badge = Spawn(EFloatingTierType::Player);
  // Nothing is filed when the pool gives no badge, so the table holds only badges that were really
  // spawned.
  if (badge == nullptr) return;
  badge->Init(this, target);
  table.emplace_back(target->Index(), badge->Index);
}

void CUiFloatingTierManager::OnBattleChanged(bool active) {
  // The end of a battle needs no work here: new badges come through OnUnitChanged.
  if (!active) return;
  // Returns by badge number and clears afterwards; calling ReturnBadge here would erase entries
  // from the table being walked.
  for (const auto& [unitIndex, badgeIndex] : table) Return(badgeIndex);
  table.clear();
}

void CUiFloatingTierManager::OnRendererBlurChanged(bool on) {
  for (const auto& [unitIndex, badgeIndex] : table) {
    // The entries stay filed while hidden, which is how the same badges are found again when the
    // blur ends.
    if (CUiFloatingTier* badge = GetActiveObject(badgeIndex)) badge->SetVisible(!on);
  }
}

CUiFloatingTier* CUiFloatingTierManager::BadgeOf(const CUnitBase* target) const {
  if (target == nullptr) return nullptr;
  for (const auto& [unitIndex, badgeIndex] : table) {
    // The first match is enough: OnUnitChanged removes a unit's old entry before it files a new
    // one.
    if (unitIndex == target->Index()) return GetActiveObject(badgeIndex);
  }
  return nullptr;
}

}  // namespace Cobaltfern
