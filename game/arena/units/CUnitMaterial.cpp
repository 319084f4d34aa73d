#include "game/arena/units/CUnitMaterial.h"

#include <algorithm>

#include "game/arena/units/CUnitBase.h"
#include "game/core/CTime.h"
#include "platform/scene/MeshRenderer.h"

namespace Cobaltfern {
namespace {

void ResetHit(CUnitMaterial& material) { material.SetFloat(CUnitMaterial::HashHitParameter(), 0.0f); }

}  // namespace

int CUnitMaterial::HashDissolveParameter() {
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

CUnitMaterial::CUnitMaterial(CUnitBase* unit) : unit(unit) {
  unit->CommandHandler().OnUnitCommand.AddListener({this, &CUnitMaterial::OnUnitCommand});
  unit->gameObject().GetComponentsInChildren(renderers, true);
  for (platform::MeshRenderer* renderer : renderers) {
    if (renderer->shadowsOnly) shadows.push_back(renderer);
    materials.push_back(renderer->material.get());
  }
  Release();
}

CUnitMaterial::~CUnitMaterial() {
  unit->CommandHandler().OnUnitCommand.RemoveListener({this, &CUnitMaterial::OnUnitCommand});
}

void CUnitMaterial::Apply() {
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

void CUnitMaterial::Stop(Process& process) {
  if (process.running) unit->StopRoutine(process.handle);
  process = Process{};
}

bool CUnitMaterial::IsAnimating(int propertyId) const {
  return std::any_of(processDb.begin(), processDb.end(),
                     [propertyId](const Process& p) { return p.running && p.propertyId == propertyId; });
}

void CUnitMaterial::InterpolateFloat(int propertyId, float duration, float delay, void (*onComplete)(CUnitMaterial&)) {
  if (Process* running = Find(propertyId)) Stop(*running);
  auto slot = std::find_if(processDb.begin(), processDb.end(), [](const Process& p) { return !p.running; });
  if (slot == processDb.end()) return;  // every property already animates: the table holds five
  // Filed before the routine's first step, so a routine that ends at once clears its own slot.
  slot->propertyId = propertyId;
  slot->running = true;
  slot->handle = unit->StartRoutine(ValueRoutine(propertyId, duration, delay, onComplete));
  if (!unit->gameObject().activeInHierarchy()) *slot = Process{};
}

platform::Routine CUnitMaterial::ValueRoutine(int propertyId, float duration, float delay,
                                              void (*onComplete)(CUnitMaterial&)) {
  if (delay > 0.0f) co_await platform::WaitSeconds{delay};
  float t = 0.0f;
  while (t < duration) {
    t += CTime::GetDeltaTime();
    const float x = duration > 0.0f ? t / duration : 1.0f;
    SetFloat(propertyId, x * x * x);
    co_await platform::NextFrame{};
  }
  if (onComplete != nullptr) onComplete(*this);
  if (Process* process = Find(propertyId)) *process = Process{};
}

void CUnitMaterial::Release() {
  for (Process& process : processDb) Stop(process);
  SetFloat(HashDissolveParameter(), 0.0f);
  SetFloat(HashHitParameter(), 0.0f);
  SetColor(HashColorMask(), platform::Color{0.0f, 0.0f, 0.0f, 0.0f});
  SetKeyword(KeywordDissolve, false);
  SetRenderers(true);
}

// The side shows in the unit's place and facing on the board; the block leaves the colour the
// shared material gives each rank.
void CUnitMaterial::SetTeam(ETeam /*team*/) {}

void CUnitMaterial::OnUnitCommand(CUnitCommand* command) {
  if (command == nullptr) return;
  switch (command->Type()) {
    case EUnitCommandType::TakeDamage:
      InterpolateFloat(HashHitParameter(), 0.1f, 0.0f, &ResetHit);
      break;
    case EUnitCommandType::Death:
      SetKeyword(KeywordDissolve, true);
      InterpolateFloat(HashDissolveParameter(), 2.0f, unit->IsHelicopter() ? 0.1f : 0.5f, nullptr);
      SetShadows(false);
      break;
    default:
      break;
  }
}

}  // namespace Cobaltfern
