/*
 * Turns damage events from the unit manager into pooled labels that climb above the place of the
 * hit. Build hangs the manager under its parent, and Init looks for the arena from there and
 * starts listening; an accepted event spawns a canvas and hands it the hit. The canvas keeps a
 * world-space origin and projects it again at each update, so it stays over the same spot when the
 * camera moves. When its time is up, it asks the manager to take it back.
 */
#include "game/interface/floating/CUiFloatingNumberManager.h"

#include "game/arena/CArena.h"
#include "game/arena/units/CUnitBase.h"
#include "game/arena/units/CUnitManager.h"
#include "game/interface/floating/FloatingLook.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/widgets/CUiNumber.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {

// ---- number ----------------------------------------------------------------------------------

void CUiFloatingNumber::Init(CUiFloatingNumberManager* owner, const SDamageInfo& damage) {
  manager = owner;
  if (label != nullptr) {
    label->Init();
    if (damage.Type == EDamageType::Critical) {
      label->SetColor(CriticalColor);
    } else if (damage.Type == EDamageType::Normal) {
      label->SetColor(NormalColor);
    }
  }
  // Up to half a unit either way in x and z, so numbers from quick hits on one target rarely cover
  // each other.
  const float spreadX = platform::Random::Range(-0.5f, 0.5f);
  const float spreadZ = platform::Random::Range(-0.5f, 0.5f);
  const glm::vec3 spread(spreadX, 0.0f, spreadZ);
  // Taken once: the number stays over the place of the hit even if the target moves on or dies.
  originPosition = (damage.Target != nullptr ? damage.Target->Blackboard().Position : glm::vec3(0.0f)) +
                   positionOffset + spread;
  if (label != nullptr) label->Set(Quad(damage.Value));
  time = 0.0f;
  // Placed right away, or a reused number could show where its last use ended until the next
  // update.
  if (manager != nullptr) transform().SetPosition(manager->ComputeScreenPosition(originPosition));
}

void CUiFloatingNumber::UpdateObject() {
  time += platform::Time::deltaTime();
  // At 0.25 s Rise gives 1 - 0.5 * 0.5 = 0.75 of a unit, at 0.5 s the full 1. A long frame can
  // overshoot: at 0.6 s it gives 0.96, and the check below then releases the number.
  const float k = Rise(time);
  if (manager != nullptr) transform().SetPosition(manager->ComputeScreenPosition(originPosition + glm::vec3(0.0f, k, 0.0f)));
  if (time > Duration && manager != nullptr) manager->ReleaseNumber(this);
}

// Fades in game time, unlike the tier badges, and the number is still drawn while its alpha runs
// down.
void CUiFloatingNumber::OnEnqueue() { Fade(false); }

void CUiFloatingNumber::OnDequeue() { Fade(true); }

// ---- manager ---------------------------------------------------------------------------------

void CUiFloatingNumberManager::RegisterTemplates() {
  platform::Resources::RegisterTemplate(DamageTemplatePath, [](platform::GameObject& root) {
    platform::ui::RectTransform& rect = platform::ui::EnsureRectTransform(root);
    rect.SetSizeDelta(glm::vec2(200.0f, 48.0f));
    root.AddComponent<platform::ui::CanvasGroup>();
    // One object a number: its label is the canvas's own.
    platform::ui::Text* text = MenuLook::AddLabel(rect, 38.0f, true);
    // Numbers lie over the arena and must not catch touches meant for what is below them.
    text->raycastTarget = false;
    auto* label = root.AddComponent<CUiNumber>();
    auto* number = root.AddComponent<CUiFloatingNumber>();
    number->type = EFloatingNumberType::Damage;
    number->label = label;
  });
}

void CUiFloatingNumberManager::Build(platform::GameObject& parent) {
  platform::ui::RectTransform& root = platform::ui::CreateUiObject(ObjectName, nullptr);
  root.transform().SetParent(&parent.transform(), false);
  auto* canvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  canvas->sortingOrder = FloatingLook::NumberSortingOrder;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  auto* manager = root.gameObject().AddComponent<CUiFloatingNumberManager>();
  manager->data = {{DamageTemplatePath, FloatingLook::NumbersInFlight}};
}

void CUiFloatingNumberManager::Init() {
  CArena* arena = gameObject().GetComponentInParent<CArena>();
  // Outside an arena both parts are null: the base manager is still set up, but no hit reaches it.
  Init(arena != nullptr ? arena->UnitManager : nullptr, arena != nullptr ? arena->CameraController() : nullptr);
}

void CUiFloatingNumberManager::Init(CUnitManager* units, CCameraController* camera) {
  // Must run before unitManager is replaced: on a second Init the listener would otherwise stay on
  // the old unit manager.
  Listen(false);
  CUiFloatingCanvasManager::Init();
  unitManager = units;
  cameraController = camera;
  Listen(true);
}

void CUiFloatingNumberManager::Listen(bool state) {
  CUnitManager* units = unitManager.Get();
  if (units == nullptr) return;
  units->OnUnitDamaged.SetListener({this, &CUiFloatingNumberManager::OnUnitDamaged}, state);
}

void CUiFloatingNumberManager::OnDestroyed() {
  Listen(false);
  CUiFloatingCanvasManager::OnDestroyed();
}

void CUiFloatingNumberManager::OnUnitDamaged(const SDamageInfo& damage) {
  if (damage.Target == nullptr || damage.Target->Blackboard().Team != ETeam::Enemy) return;
  CUiFloatingNumber* number = Spawn(EFloatingNumberType::Damage);
  if (number != nullptr) number->Init(this, damage);
}

}  // namespace Cobaltfern
