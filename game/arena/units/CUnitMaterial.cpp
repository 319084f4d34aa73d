/*
 * Shows a unit's hit flash, death dissolve and team tint through shader values. The values gather
 * in one property block that is handed to the unit's renderers, while keywords are set on the
 * materials themselves. Unit commands start animations in a small table of slots, and Update moves
 * each one on once per frame until it ends or the unit is hidden. Release stops them and restores
 * the resting look; it also clears the colour mask, so SetTeam has to come after it.
 */
#include "game/arena/units/CUnitMaterial.h"

#include <algorithm>

#include "game/arena/units/CUnitBase.h"
#include "game/core/CTime.h"
#include "platform/core/Time.h"
#include "platform/scene/MeshRenderer.h"

namespace Cobaltfern {
namespace {

void ResetHit(CUnitMaterial& material) { material.SetFloat(CUnitMaterial::HashHitParameter(), 0.0f); }

}  // namespace

int CUnitMaterial::HashDissolveParameter() {
  // The static keeps the id after the first call, so writes made every frame need no lookup by
  // name.
  static const int id = platform::ShaderProperty::ToId("_DissolveParameter");
  return id;
}
int CUnitMaterial::HashHitParameter() {
  static const int id = platform::ShaderProperty::ToId("_HitParameter");
  return id;
}
int CUnitMaterial::HashColorMask() {
  static const int id = platform::ShaderProperty::ToId("_ColorMask");
  return id;
}
int CUnitMaterial::HashTintColor() {
  static const int id = platform::ShaderProperty::ToId("_TintColor");
  return id;
}

// `unit` must not be null. Its command handler has to exist already and outlive this object,
// because the destructor unsubscribes through it.
CUnitMaterial::CUnitMaterial(CUnitBase* unit) : unit(unit) {
  unit->CommandHandler().OnUnitCommand.AddListener({this, &CUnitMaterial::OnUnitCommand});
  unit->gameObject().GetComponentsInChildren(renderers, true);
  for (platform::MeshRenderer* renderer : renderers) {
    if (renderer->shadowsOnly) shadows.push_back(renderer);
    // The list does not own the materials. Giving a renderer another material later would leave
    // SetKeyword working on the old one.
    materials.push_back(renderer->material.get());
  }
  Release();
}

CUnitMaterial::~CUnitMaterial() {
  unit->CommandHandler().OnUnitCommand.RemoveListener({this, &CUnitMaterial::OnUnitCommand});
}

void CUnitMaterial::Apply() {
  // The block holds all values set so far, so a change to one property sends the others along
  // unchanged.
  for (platform::MeshRenderer* renderer : renderers) renderer->SetPropertyBlock(uniform);
}

void CUnitMaterial::SetFloat(int propertyId, float value) {
  uniform.SetFloat(propertyId, value);
  Apply();
}

void CUnitMaterial::SetColor(int propertyId, platform::Color color) {
  uniform.SetColor(propertyId, color);
  Apply();
}

void CUnitMaterial::SetKeyword(std::string_view keyword, bool on) {
  for (platform::Material* material : materials) {
    if (material != nullptr) material->SetKeyword(keyword, on);
  }
}

void CUnitMaterial::SetRenderers(bool on) {
  // The shadow-only renderers are in this list too, which is how Release brings back the shadows
  // that a death switched off.
  for (platform::MeshRenderer* renderer : renderers) renderer->SetEnabled(on);
}

void CUnitMaterial::SetShadows(bool on) {
  for (platform::MeshRenderer* renderer : shadows) renderer->SetEnabled(on);
}

CUnitMaterial::Process* CUnitMaterial::Find(int propertyId) {
  for (Process& process : processDb) {
    if (process.running && process.propertyId == propertyId) return &process;
  }
  return nullptr;
}

void CUnitMaterial::Stop(Process& process) { process = Process{}; }

bool CUnitMaterial::IsAnimating(int propertyId) const {
  return std::any_of(processDb.begin(), processDb.end(),
                     [propertyId](const Process& p) { return p.running && p.propertyId == propertyId; });
}

void CUnitMaterial::InterpolateFloat(int propertyId, float duration, float delay, void (*onComplete)(CUnitMaterial&)) {
  // A new request replaces the running one for the same property without calling its onComplete,
  // so a second hit restarts the flash from zero.
  if (Process* running = Find(propertyId)) Stop(*running);
  // A hidden unit does not animate (its animations also end when it is released).
  if (!unit->gameObject().activeInHierarchy()) return;
  auto slot = std::find_if(processDb.begin(), processDb.end(), [](const Process& p) { return !p.running; });
  if (slot == processDb.end()) return;  // every property already animates: the table holds five
  *slot = Process{};
  slot->propertyId = propertyId;
  slot->running = true;
  slot->duration = duration;
  slot->onComplete = onComplete;
  // Marks the slot as handled in this frame, so an Update later in the same frame does not step it
  // again.
  slot->frame = platform::Time::frameCount();
  if (delay > 0.0f) {
    slot->delaying = true;
    slot->until = static_cast<double>(platform::Time::time()) + delay;
    return;
  }
  // Without a delay the first step is taken at once, so the effect shows in the frame of the
  // command.
  Advance(*slot);
}

void CUnitMaterial::Update() {
  const int frame = platform::Time::frameCount();
  for (Process& process : processDb) {
    if (!process.running || frame <= process.frame) continue;
    if (!unit->gameObject().activeInHierarchy()) {
      Stop(process);
      continue;
    }
    if (process.delaying) {
      if (static_cast<double>(platform::Time::time()) < process.until) continue;
      // The first step follows in the same pass, as soon as the delay is over.
      process.delaying = false;
    }
    Advance(process);
  }
}

// One step: the next value while the time is short of the duration, else the end.
void CUnitMaterial::Advance(Process& process) {
  if (process.t < process.duration) {
    process.t += CTime::GetDeltaTime();
    const float x = process.duration > 0.0f ? process.t / process.duration : 1.0f;
    process.frame = platform::Time::frameCount();
    // Cubing makes a slow start and a fast finish: halfway through, the value is 0.125. The end is
    // noticed on the next call, so the last value stays for a frame before onComplete runs.
    SetFloat(process.propertyId, x * x * x);
    return;
  }
  void (*onComplete)(CUnitMaterial&) = process.onComplete;
  // The callback is copied out first because Stop clears it. Freeing the slot before the call lets
  // the callback start a new animation of the same property.
  Stop(process);
  if (onComplete != nullptr) onComplete(*this);
}

void CUnitMaterial::Release() {
  // Stopped animations do not call onComplete, so the values they were driving are reset by hand
  // below.
  for (Process& process : processDb) Stop(process);
  SetFloat(HashDissolveParameter(), 0.0f);
  SetFloat(HashHitParameter(), 0.0f);
  SetColor(HashColorMask(), platform::Color{0.0f, 0.0f, 0.0f, 0.0f});
  SetKeyword(KeywordDissolve, false);
  SetRenderers(true);
}

// Enemies take a share of a rust red over their rank's colour, so the two sides tell apart at a
// glance; the player's units keep the colour the shared material gives each rank.
void CUnitMaterial::SetTeam(ETeam team) {
  const platform::Color mask = team == ETeam::Enemy ? platform::Color{0.62f, 0.2f, 0.16f, 0.4f}
                                                    : platform::Color{0.0f, 0.0f, 0.0f, 0.0f};
  SetColor(HashColorMask(), mask);
}

void CUnitMaterial::OnUnitCommand(CUnitCommand* command) {
  if (command == nullptr) return;
  switch (command->Type()) {
    case EUnitCommandType::TakeDamage:
      // The value climbs for 0.1 seconds and ResetHit then drops it to zero; without that callback
      // the unit would keep its hit look.
      InterpolateFloat(HashHitParameter(), 0.1f, 0.0f, &ResetHit);
      break;
    case EUnitCommandType::Death:
      SetKeyword(KeywordDissolve, true);
      // No callback follows, so the unit stays dissolved until Release. A helicopter starts after
      // 0.1 seconds and ends near 2.1, other units near 2.5.
      InterpolateFloat(HashDissolveParameter(), 2.0f, unit->IsHelicopter() ? 0.1f : 0.5f, nullptr);
      // Shadows go at once and do not wait for the delayed dissolve.
      SetShadows(false);
      break;
    default:
      break;
  }
}

}  // namespace Cobaltfern
