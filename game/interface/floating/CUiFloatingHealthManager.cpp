/*
 * Gives each unit a health bar for the length of a battle. When the battle starts, the manager
 * spawns a bar for every unit of both teams and notes the pair of unit index and bar number in a
 * table. From then on each bar follows its unit and reads its health by itself in the manager's
 * late update. A unit's death returns its bar, and the end of the battle returns those still in
 * the table; both go through the bar number, and the bar fades out after it is back in the pool.
 */
#include "game/interface/floating/CUiFloatingHealthManager.h"

#include <algorithm>

#include "game/arena/CArena.h"
#include "game/arena/CArenaLevelController.h"
#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitComponents.h"
#include "game/arena/units/CUnitManager.h"
#include "game/interface/floating/FloatingLook.h"
#include "game/interface/floating/FloatingPictures.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"

namespace Cobaltfern {

namespace {

// What sets one kind of bar apart; BuildBar makes everything else the same for all.
struct SBarLook {
  EFloatingHealthType type;
  const char* path;
  glm::vec2 size;
  platform::Color fill;
};

constexpr platform::Color kTrack{0.08f, 0.10f, 0.16f, 0.85f};
// A kind needs a row here and an entry with the same path in the data filled by Build.
constexpr SBarLook kLooks[] = {
    {EFloatingHealthType::Player, CUiFloatingHealthManager::PlayerTemplatePath, {84.0f, 14.0f}, {0.30f, 0.86f, 0.36f, 1.0f}},
    {EFloatingHealthType::Enemy, CUiFloatingHealthManager::EnemyTemplatePath, {84.0f, 14.0f}, {0.93f, 0.22f, 0.18f, 1.0f}},
    {EFloatingHealthType::Boss, CUiFloatingHealthManager::BossTemplatePath, {180.0f, 22.0f}, {0.78f, 0.25f, 0.86f, 1.0f}},
};

// Two objects a bar: the track with the slider on the canvas's own object, the fill under it (a
// frame walks every object of the pool, shown or not, so the pools stay lean).
void BuildBar(platform::GameObject& root, const SBarLook& look) {
  using platform::ui::RectTransform;
  RectTransform& rect = platform::ui::EnsureRectTransform(root);
  rect.SetSizeDelta(look.size);
  root.AddComponent<platform::ui::CanvasGroup>();
  auto* track = root.AddComponent<platform::ui::Image>();
  track->SetSprite(FloatingPictures::Bar());
  track->type = platform::ui::ImageType::Sliced;
  track->SetColor(kTrack);
  track->raycastTarget = false;

  // The slider stretches the fill from the track's start to the value; the negative size keeps
  // it 3 units inside the track on every side.
  RectTransform& fill = platform::ui::CreateUiObject("Fill", &rect);
  // A full 84 by 14 bar thus shows a fill of 78 by 8.
  fill.SetSizeDelta(glm::vec2(-6.0f));
  auto* fillImage = fill.gameObject().AddComponent<platform::ui::Image>();
  fillImage->SetSprite(FloatingPictures::Bar());
  fillImage->type = platform::ui::ImageType::Sliced;
  fillImage->SetColor(look.fill);
  fillImage->raycastTarget = false;

  auto* slider = root.AddComponent<platform::ui::Slider>();
  slider->SetFillRect(&fill);
  // The bar only displays a value; the player must not be able to drag it.
  slider->SetInteractable(false);
  slider->SetValueWithoutNotify(1.0f);
  auto* bar = root.AddComponent<CUiFloatingHealth>();
  // The pool reads this type from the template to choose the queue, so it decides the kind, not
  // the order of the entries in Build's data.
  bar->type = look.type;
  bar->slider = slider;
}

}  // namespace

// ---- bar -------------------------------------------------------------------------------------

void CUiFloatingHealth::Init(CUiFloatingHealthManager* owner, CUnitBase* target) {
  manager = owner;
  unit = target;
  // -1 matches no real share of health, so the first update writes the slider even for a reused
  // bar that still shows its last unit's value.
  currentHealth = -1.0f;
  // Places the bar at once instead of at the next late update. Spawn has already switched the
  // manager's canvas on, so the check for a hidden canvas does not skip this.
  UpdateObject();
}

void CUiFloatingHealth::UpdateObject() {
  CUnitBase* target = unit.Get();
  // A bar whose unit is gone stays where it was until it is returned. While the canvas is off,
  // currentHealth is left alone too, so the first update afterwards still notices a change.
  if (target == nullptr || manager == nullptr || !manager->CanvasShown()) return;
  const CUnitHealthPoint* anchor = target->HealthPoint();
  // Units without a health point component get the bar at their position plus a fixed offset.
  const glm::vec3 world = anchor != nullptr ? anchor->transform().position() : target->Blackboard().Position + positionOffset;
  transform().SetPosition(manager->ComputeScreenPosition(world));
  const float health = target->Health().GetHealthPercentage();
  // The slider is touched only when the share has changed, which spares it a write every frame.
  if (health != currentHealth) {
    currentHealth = health;
    if (slider != nullptr) slider->SetValueWithoutNotify(health);
  }
}

void CUiFloatingHealth::OnEnqueue() {
  // The bar lets go of its unit before fading, so it fades in place and holds nothing while it is
  // free.
  unit.Reset();
  manager = nullptr;
  if (slider != nullptr) slider->SetEnabled(false);
  // The pool also calls this for bars it has just made; one that is neither showing nor visible
  // needs no fade.
  if (IsShowing() || Alpha() > 0.0f) Fade(false);
}

void CUiFloatingHealth::OnDequeue() {
  if (slider != nullptr) slider->SetEnabled(true);
  Fade(true);
}

CUnitBase* CUiFloatingHealth::Unit() const { return unit.Get(); }

// ---- manager ---------------------------------------------------------------------------------

void CUiFloatingHealthManager::RegisterTemplates() {
  for (const SBarLook& look : kLooks) {
    platform::Resources::RegisterTemplate(look.path, [look](platform::GameObject& root) { BuildBar(root, look); });
  }
}

void CUiFloatingHealthManager::Build(platform::GameObject& parent) {
  platform::ui::RectTransform& root = platform::ui::CreateUiObject(ObjectName, nullptr);
  root.transform().SetParent(&parent.transform(), false);
  auto* canvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  canvas->sortingOrder = FloatingLook::HealthSortingOrder;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  auto* manager = root.gameObject().AddComponent<CUiFloatingHealthManager>();
  manager->data = {{PlayerTemplatePath, FloatingLook::PlayerUnits},
                   {EnemyTemplatePath, FloatingLook::EnemyUnits},
                   {BossTemplatePath, FloatingLook::Bosses}};
}

void CUiFloatingHealthManager::Init() {
  CArena* arena = gameObject().GetComponentInParent<CArena>();
  // Outside an arena all three are null: the pool is still made, but nothing is listened to and no
  // battle spawns bars.
  Init(arena != nullptr ? arena->UnitManager : nullptr, arena != nullptr ? arena->LevelController : nullptr,
       arena != nullptr ? arena->CameraController() : nullptr);
}

void CUiFloatingHealthManager::Init(CUnitManager* units, CArenaLevelController* level, CCameraController* camera) {
  // Must come before the pointers change, or a second Init would leave this manager listening to
  // the old unit manager and level.
  Listen(false);
  CUiFloatingCanvasManager::Init();
  // The new pool numbers its bars from 0 again, so old rows would point at the wrong ones.
  table.clear();
  table.reserve(TableCapacity);
  unitManager = units;
  levelController = level;
  cameraController = camera;
  Listen(true);
}

void CUiFloatingHealthManager::Listen(bool state) {
  // Each source is looked up on its own, so one that is already gone does not stop the other from
  // being connected or disconnected.
  if (CArenaLevelController* level = levelController.Get()) {
    level->OnBattleChanged.SetListener({this, &CUiFloatingHealthManager::OnBattleChanged}, state);
  }
  if (CUnitManager* units = unitManager.Get()) {
    units->OnUnitDeath.SetListener({this, &CUiFloatingHealthManager::OnUnitDeath}, state);
  }
}

void CUiFloatingHealthManager::OnDestroyed() {
  // Listening stops before the pool goes, so no event reaches a manager without one.
  Listen(false);
  CUiFloatingCanvasManager::OnDestroyed();
}

void CUiFloatingHealthManager::SpawnBar(CUnitBase* target) {
  if (target == nullptr) return;
  EFloatingHealthType kind = EFloatingHealthType::Enemy;
  // Tested before the team, so a boss on the player's side also gets the boss bar.
  if (target->IsBoss()) {
    kind = EFloatingHealthType::Boss;
  } else if (target->Blackboard().Team == ETeam::Player) {
    kind = EFloatingHealthType::Player;
  }
  CUiFloatingHealth* bar = Spawn(kind);
  if (bar == nullptr) return;
  bar->Init(this, target);
  // The number is kept rather than the pointer: unit 7 with bar 3 becomes (7, 3), and Return(3)
  // does nothing if that bar is no longer active.
  table.emplace_back(target->Index(), bar->Index);
}

void CUiFloatingHealthManager::OnBattleChanged(bool active) {
  if (active) {
    CUnitManager* units = unitManager.Get();
    if (units == nullptr) return;
    for (const ETeam team : {ETeam::Player, ETeam::Enemy}) {
      if (const std::vector<CUnitBase*>* list = units->GetUnits(team)) {
        for (CUnitBase* target : *list) SpawnBar(target);
      }
    }
    return;
  }
  // The returns are only queued here; the bars go back in the late update, after one last update
  // of their own.
  for (const auto& [unitIndex, barIndex] : table) Return(barIndex);
  table.clear();
}

void CUiFloatingHealthManager::OnUnitDeath(CUnitBase* target) {
  if (target == nullptr) return;
  const auto it = std::find_if(table.begin(), table.end(), [target](const auto& entry) { return entry.first == target->Index(); });
  if (it == table.end()) return;
  Return(it->second);
  // The row must go, because the bar may be handed to another unit, and the end of the battle
  // would then return it a second time.
  table.erase(it);
}

CUiFloatingHealth* CUiFloatingHealthManager::BarOf(const CUnitBase* target) const {
  if (target == nullptr) return nullptr;
  for (const auto& [unitIndex, barIndex] : table) {
    // Null also when the row is still there but its bar was already given back, as after a
    // Release() of every bar.
    if (unitIndex == target->Index()) return GetActiveObject(barIndex);
  }
  return nullptr;
}

}  // namespace Cobaltfern
