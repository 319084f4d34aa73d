/*
 * Shows short-lived texts at world points, reusing parts from pools kept per kind. Init has to run
 * first, since it registers the templates and fills the free lists. AddText then takes a part,
 * gives it a point and a start time and shows it. Each late update projects the running parts to
 * the screen again and hides those whose time is up, moving them back to the free list.
 */
#include "engine/presentation/camera/CFloatingTexts.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace ZuvoEngine {
namespace {
// Where a text behind the camera waits: far below the screen.
constexpr float kOffScreen = -999999.0f;
// Running and Free return references, so the empty answer needs an object that outlives the call.
const std::vector<CFloatingTextPartBase*> kNoParts;
}  // namespace

float CFloatingTextPartBase::SRange::Random() const { return platform::Random::Range(min, max); }

void CFloatingTextPartBase::Init(CFloatingTextControllerBase* owner) {
  controller = owner;
  gObject = &gameObject();
  trans = &transform();
  // An angle of 0 flies straight up and 90 flies left, (-1, 0). The flight values are drawn here,
  // not in AddText, so a reused part keeps them from one text to the next.
  const float angle = glm::radians(animSetup.angle.Random());
  // The up vector turned about z.
  const glm::vec3 direction{-std::sin(angle), std::cos(angle), 0.0f};
  currentAnimData.velocity = direction * animSetup.initialVelocityMod.Random();
  currentAnimData.acceleration = animSetup.acceleration.Random();
  currentAnimData.animLenght = animSetup.animLenght.Random();
  currentAnimData.force = animSetup.animForce.Random();
}

void CFloatingTextPartBase::Place(float time) {
  if (trans == nullptr || controller == nullptr || controller->cam == nullptr) return;
  const glm::vec3 s = controller->cam->WorldToScreenPoint(targetPos);
  const float d = Downsample();
  // A point behind the camera still projects to some x and y, so depth decides whether the text
  // may show.
  if (s.z * d <= 0.0f) {
    trans->SetPosition({s.x * d, kOffScreen, 0.0f});
    return;
  }
  const float u = time - startTime;
  if (text != nullptr) {
    platform::Color c = text->color();
    // Without a positive length the life counts as complete, which also avoids dividing by zero.
    const float life = currentAnimData.animLenght > 0.0f ? u / currentAnimData.animLenght : 1.0f;
    c.a = alphaAnimCurve.Evaluate(life);
    text->SetColor(c);
  }
  const float scale = (controller->Canvas() != nullptr ? controller->Canvas()->scaleFactor() : 1.0f) * 100.0f;
  // Constant acceleration: with velocity y 2, acceleration -4 and u = 0.5 the rise is 1 - 0.5 =
  // 0.5, or 50 pixels at canvas factor 1.
  const glm::vec3 flight = currentAnimData.velocity * u + glm::vec3(0.0f, currentAnimData.acceleration * u * u / 2.0f, 0.0f);
  trans->SetPosition(s * d + flight * scale);
}

// Start times and ages both come from this clock; mixing in another would end texts early or late.
float CFloatingTextControllerBase::CurrentTime() const { return platform::Time::timeSinceLevelLoad(); }

CFloatingTextPartBase* CFloatingTextControllerBase::MakePart(CFloatingTextPartBase& model) {
  CFloatingTextPartBase* part = instantiator.Instantiate(model, model.transform().parent());
  if (part != nullptr) part->Init(this);
  return part;
}

void CFloatingTextControllerBase::Init() {
  canvas = gameObject().GetComponentInParent<platform::ui::Canvas>();
  for (const auto& ref : partTemplates) {
    CFloatingTextPartBase* model = ref.Get();
    if (model == nullptr) continue;
    const int kind = model->Id();
    // The model stays out of both lists and serves only as the source of copies. If two templates
    // share an Id, the later one becomes the source and both fill the same pool.
    templates[kind] = model;
    model->Init(this);
    model->gameObject().SetActive(false);
    auto& free = freeParts[kind];
    runningParts[kind];
    for (int i = 0; i < 10; ++i) {
      CFloatingTextPartBase* part = MakePart(*model);
      if (part == nullptr) break;
      part->gameObject().SetActive(false);
      free.push_back(part);
    }
  }
}

CFloatingTextPartBase* CFloatingTextControllerBase::GetPart(int kind) {
  const auto model = templates.find(kind);
  if (model == templates.end()) {
    platform::Log::Error("Floating text kind {} has no template", kind);
    return nullptr;
  }
  auto& free = freeParts[kind];
  CFloatingTextPartBase* part = nullptr;
  // An eleventh text at once finds the ten prepared parts taken and creates another, which joins
  // the free list when it ends.
  if (free.empty()) {
    part = MakePart(*model->second);
  } else {
    part = free.front();
    free.erase(free.begin());
  }
  if (part != nullptr) runningParts[kind].push_back(part);
  return part;
}

void CFloatingTextControllerBase::ReturnPart(CFloatingTextPartBase* part) {
  if (part == nullptr) return;
  const int kind = part->Id();
  auto& running = runningParts[kind];
  const auto it = std::find(running.begin(), running.end(), part);
  // A part that is not running is ignored, so returning it twice cannot list it as free twice and
  // hand it to two texts.
  if (it == running.end()) return;
  running.erase(it);
  freeParts[kind].push_back(part);
  part->gameObject().SetActive(false);
}

void CFloatingTextControllerBase::DiscardAll() {
  // ReturnPart shrinks the list being emptied here, which relies on a part's Id staying equal to
  // the kind it was filed under.
  for (auto& [kind, running] : runningParts) {
    while (!running.empty()) ReturnPart(running.back());
  }
}

CFloatingTextPartBase* CFloatingTextControllerBase::AddText(int kind, const std::string& text,
                                                            const glm::vec3& worldPosition) {
  CFloatingTextPartBase* part = GetPart(kind);
  if (part == nullptr) return nullptr;
  part->transform().SetAsLastSibling();
  if (part->text != nullptr) part->text->SetText(text);
  part->targetPos = worldPosition;
  part->startTime = CurrentTime();
  // Place reads the point and start time set above, and runs before activation so the part does
  // not appear at its previous spot.
  part->Place(part->startTime);
  part->gameObject().SetActive(true);
  return part;
}

const std::vector<CFloatingTextPartBase*>& CFloatingTextControllerBase::Running(int kind) const {
  const auto it = runningParts.find(kind);
  return it == runningParts.end() ? kNoParts : it->second;
}

const std::vector<CFloatingTextPartBase*>& CFloatingTextControllerBase::Free(int kind) const {
  const auto it = freeParts.find(kind);
  return it == freeParts.end() ? kNoParts : it->second;
}

void CFloatingTextControllerBase::OnLateUpdate() {
  const float now = CurrentTime();
  for (auto& [kind, running] : runningParts) {
    // ReturnPart erases from this list, so the walk goes from the back to avoid skipping a part.
    for (std::size_t i = running.size(); i-- > 0;) {
      CFloatingTextPartBase* part = running[i];
      if (part->AnimData().animLenght > now - part->StartTime()) {
        part->Place(now);
      } else {
        ReturnPart(part);
      }
    }
  }
}

}  // namespace ZuvoEngine
