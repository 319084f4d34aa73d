/*
 * Shows a direction arrow for each attacker and a pain tint over the screen. A hit strengthens the
 * tint and ties a pooled arrow to the attacker's instance id; the late update then turns, pops and
 * fades the arrows, returns expired ones to the pool and eases the tint. `arrows` owns every arrow
 * made, while the free list and the inflictor entries only point into it.
 */
#include "engine/presentation/hud/CPainHudBase.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/CMath.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ZuvoEngine {

CPainHudBase::~CPainHudBase() = default;

void CPainHudBase::OnCreated() { Init(); }

void CPainHudBase::Init() {
  if (isInited) return;
  isInited = true;
  arrowsToRemove.reserve(15);
  // The template stays a template: hidden, never shown as an arrow. The pool starts with
  // `initialPoolSize` hidden arrows ready to take.
  if (arrowTemplate != nullptr) arrowTemplate->gameObject().SetActive(false);
  for (int i = 0; i < initialPoolSize; ++i) {
    CArrow* arrow = MakeArrow();
    // Without a usable template the next attempts would fail too, so the fill stops at the first
    // failure.
    if (arrow == nullptr) break;
    ReturnArrow(arrow);
  }
}

CPainHudBase::CArrow* CPainHudBase::MakeArrow() {
  if (arrowTemplate == nullptr) return nullptr;
  platform::Transform* parent = arrowHolder != nullptr ? &arrowHolder->gameObject().transform() : nullptr;
  platform::GameObject* copy = instantiator.InstantiateObject(arrowTemplate->gameObject(), parent);
  if (copy == nullptr) return nullptr;
  auto* img = copy->GetComponent<platform::ui::Image>();
  if (img == nullptr) {
    // An arrow needs an image to show: the copy is dropped, nothing is made.
    platform::Log::Error("The damage arrow template {} has no image", arrowTemplate->gameObject().name());
    platform::World::Destroy(copy);
    return nullptr;
  }
  auto made = std::make_unique<CArrow>();
  made->rect = copy->GetComponent<platform::ui::RectTransform>();
  made->img = img;
  made->gObject = copy;
  // Arrows are held by unique_ptr, so pointers handed out stay valid when the vector grows. The
  // new arrow isn't in the free list; the caller decides where it goes.
  arrows.push_back(std::move(made));
  return arrows.back().get();
}

CPainHudBase::CArrow* CPainHudBase::GetArrow(bool show) {
  CArrow* arrow = nullptr;
  if (!freeArrows.empty()) {
    arrow = freeArrows.front();
    freeArrows.erase(freeArrows.begin());
    arrow->angle.reset();
  } else {
    arrow = MakeArrow();
    if (arrow == nullptr) return nullptr;
  }
  if (show) arrow->gObject->SetActive(true);
  return arrow;
}

void CPainHudBase::ReturnArrow(CArrow* arrow) {
  arrow->angle.reset();
  freeArrows.push_back(arrow);
  arrow->gObject->SetActive(false);
}

// Measures the bearing in the camera's horizontal plane, ignoring height, and negates it: straight
// ahead gives 0, right gives -90 and left gives -270.
float CPainHudBase::ArrowAngle(const glm::vec3& local) {
  float angle = glm::degrees(std::atan2(local.x, local.z));
  if (angle < 0.0f) angle += 360.0f;
  return -angle;
}

void CPainHudBase::DoBloodEffect(float damage) {
  if (damage == 0.0f) {
    painColor.a = 0.0f;
  } else {
    // Hits add up: an intensity of 0.2 and damage of 2 raise the alpha by 0.4. Zero damage clears
    // the tint instead.
    painColor.a += painIntensity * damage;
  }
}

void CPainHudBase::HudDamageApply(platform::Transform* attacker, float damage, bool bloodEffect) {
  if (bloodEffect) DoBloodEffect(damage);
  if (attacker == nullptr) return;
  const int id = attacker->gameObject().GetInstanceID();
  // An attacker already shown keeps its arrow and first hit time. The tint above is still applied,
  // as it is for a hit without an attacker.
  if (inflictors.contains(id)) return;
  CArrow* arrow = GetArrow(true);
  if (arrow == nullptr) return;
  inflictors[id] = {&attacker->gameObject(), arrow, platform::Time::time()};
}

void CPainHudBase::HudDamageStop() {
  painColor.a = 0.0f;
  arrowColor.a = 0.0f;
  for (auto& [id, inflictor] : inflictors) {
    if (inflictor.Arrow->img != nullptr) inflictor.Arrow->img->SetColor(arrowColor);
    ReturnArrow(inflictor.Arrow);
  }
  inflictors.clear();
  // Written here because the late update skips the image while the alpha is below 0.01.
  if (painImage != nullptr) painImage->SetColor(painColor);
}

void CPainHudBase::OnLateUpdate() {
  const float t = platform::Time::time();
  const float dt = platform::Time::deltaTime();
  platform::Transform* camera = GetActiveCamera();
  arrowsToRemove.clear();
  for (auto& [id, inflictor] : inflictors) {
    platform::GameObject* attacker = inflictor.Transform.Get();
    if (attacker == nullptr || attacker->IsDestroyRequested() || !attacker->activeInHierarchy() ||
        t > inflictor.DamageTime + arrowVisibleDuration) {
      // Only collected here, since erasing from the map inside this loop would invalidate its
      // iterator.
      arrowsToRemove.push_back({inflictor, id});
      continue;
    }
    // Fades linearly from the hit: with 2 s visible, 0.5 s after the hit the alpha is 0.75.
    arrowColor.a = (arrowVisibleDuration - (t - inflictor.DamageTime)) / arrowVisibleDuration;
    CArrow& arrow = *inflictor.Arrow;
    if (camera != nullptr) {
      const float target = ArrowAngle(camera->InverseTransformPoint(attacker->transform().position()));
      // A fresh arrow has no angle and snaps to the target; later frames ease toward it, so a
      // reused arrow doesn't swing in from its previous attacker.
      arrow.angle = arrow.angle ? CMath::LerpAngle(*arrow.angle, target, 5.0f * dt) : target;
    }
    // Falls from 1 at the hit to 0 after arrowShakeDuration: 0.1 s into a 0.4 s shake gives 0.75,
    // so the arrow is drawn at 1.75 times its size.
    const float pop = CMath::Clamp((arrowShakeDuration - (t - inflictor.DamageTime)) / arrowShakeDuration, 0.0f, 1.0f);
    platform::Transform& trans = arrow.gObject->transform();
    trans.SetLocalScale({1.0f + pop, 1.0f + pop, trans.localScale().z});
    trans.SetLocalEulerAngles({0.0f, 0.0f, arrow.angle.value_or(0.0f)});
    if (arrow.img != nullptr) arrow.img->SetColor(arrowColor);
  }
  for (SInflictorInfo& info : arrowsToRemove) {
    ReturnArrow(info.Inflictor.Arrow);
    inflictors.erase(info.Id);
  }

  if (painImage == nullptr) return;
  if (painColor.a < 0.01f) {
    painColor.a = 0.0f;
    return;
  }
  platform::Color target = flashInvisibleColor;
  if (doLowHealthPulseLoop) {
    target = painColor;
    target.a = CMath::PingPong(t, 1.0f) * lowHealthPushIntensityModificator;
  }
  // Limited to 1 so that a long frame lands on the target colour instead of overshooting it.
  const float k = CMath::Clamp(dt * painSpeed, 0.0f, 1.0f);
  painColor += (target - painColor) * k;
  painImage->SetColor(painColor);
}

}  // namespace ZuvoEngine
