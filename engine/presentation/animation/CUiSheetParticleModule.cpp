/*
 * Releases pooled particle copies over time and follows each one until it arrives. Emit wraps the
 * request in a shared module record and starts EmitRoutine, which takes particles from the free
 * list, or copies the template, and appends them to the running list. OnLateUpdate advances the
 * running list and passes ended entries to Finish, which refills the free list, counts the arrival
 * and runs the callbacks. The module record is shared by the routine and its running entries, so
 * counts and callbacks outlive the routine.
 */
#include "engine/presentation/animation/CUiSheetParticleModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CExtension.h"
#include "engine/core/CSimplePool.h"
#include "engine/presentation/animation/CUiSheetParticle.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"

namespace ZuvoEngine {

void CUiSheetParticleModule::OnCreated() {
  trans = &transform();
  HideTemplate();
}

// The template is only ever copied: it never shows itself (a template set after the emitter was
// made is switched off before the first update and at the first emission).
void CUiSheetParticleModule::OnStart() { HideTemplate(); }

void CUiSheetParticleModule::HideTemplate() {
  if (CUiSheetParticle* model = template_.Get(); model != nullptr && model->gameObject().activeSelf()) {
    model->gameObject().SetActive(false);
  }
}

void CUiSheetParticleModule::OnDestroyed() { OnParticleFinished.RemoveAllListeners(); }

// Start times and later updates must come from the same clock: EmitRoutine and Refresh keep values
// read here, so changing useTimescale with particles out mixes two time bases.
float CUiSheetParticleModule::Now() const {
  return useTimescale ? platform::Time::timeSinceLevelLoad() : platform::Time::unscaledTime();
}

float CUiSheetParticleModule::Step() const {
  return useTimescale ? platform::Time::deltaTime() : platform::Time::unscaledDeltaTime();
}

platform::Guid CUiSheetParticleModule::Emit(int count, float overTime, const glm::vec3& start, platform::GameObject* end,
                                            EmitCallback onEmitComplete, CompletionCallback onAllEmitsCompleted) {
  trans = &transform();
  HideTemplate();
  // Cleared before the routine starts, since its first check would otherwise end the new emission
  // at once.
  BlendOutForced = false;
  auto module = std::make_shared<CActiveModule>();
  module->Guid = platform::Guid::NewGuid();
  module->TargetEmitCount = count;
  module->OnEmitComplete = std::move(onEmitComplete);
  module->OnAllEmitsCompleted = std::move(onAllEmitsCompleted);
  // The routine's first step runs inside StartRoutine and may already end it; it forgets
  // itself then, and only a routine still running is remembered.
  emittingModule = module.get();
  const platform::RoutineHandle handle = StartRoutine(EmitRoutine(module, count, overTime, start, end));
  // A completion callback inside the first step may call Emit again. emittingModule then no longer
  // names this module, and the handle of the newer routine must not be overwritten.
  if (handle && emittingModule == module.get()) {
    emittingRoutine = handle;
  } else if (emittingModule == module.get()) {
    emittingModule = nullptr;
  }
  return module->Guid;
}

platform::Routine CUiSheetParticleModule::EmitRoutine(std::shared_ptr<CActiveModule> module, int count, float overTime,
                                                      glm::vec3 start, platform::Ref<platform::GameObject> end) {
  const float startTime = Now();
  float screenFactor = 1.0f;
  // Read once per emission, so a canvas rescaled midway affects only later emissions.
  if (const platform::ui::Canvas* root = CExtension::GetRootCanvas(this)) {
    screenFactor = root->transform().localScale().x;
  }
  while (true) {
    if (module->CurrentSpawnedCount >= count || BlendOutForced) break;
    const float now = Now();
    // No time span releases everything at once (the span would otherwise divide 0 by 0).
    const float fraction = overTime > 0.0f ? std::clamp((now - startTime) / overTime, 0.0f, 1.0f) : 1.0f;
    // Releases the difference between what is due by now and what is already out, so slow frames
    // catch up. With 10 particles over 2 s, at 0.5 s the share is 0.25, ceil(2.5) gives 3, and
    // with 1 already out 2 are released. At elapsed time 0 a timed emission releases none.
    const int release = static_cast<int>(std::ceil(fraction * static_cast<float>(count))) - module->CurrentSpawnedCount;
    bool starved = false;
    for (int i = 0; i < release; ++i) {
      CUiSheetParticle* particle = TakeParticle();
      if (particle == nullptr) {
        starved = true;
        break;
      }
      runningParticles.push_back(SRunningParticle{particle, module});
      particle->Refresh(now, start, end.Get(), screenFactor);
      ++module->CurrentSpawnedCount;
    }
    if (starved) {
      // No particle can be made: the emission ends with those already out, and its completion
      // still runs once they have arrived (at once when none is out).
      module->TargetEmitCount = module->CurrentSpawnedCount;
      // Finish compared the arrivals with the old, higher target, so if all have already landed
      // nobody else would report the end. With 4 out and 2 landed, the lowered target of 4 lets
      // Finish report it later.
      if (module->CurrentFinishedCount >= module->TargetEmitCount && module->OnAllEmitsCompleted) {
        module->OnAllEmitsCompleted(module->Guid);
      }
      break;
    }
    co_await platform::NextFrame{};
  }
  // A newer emission may have taken over these fields; only the routine they still name may clear
  // them.
  if (emittingModule == module.get()) {
    emittingRoutine = {};
    emittingModule = nullptr;
  }
}

// Reuses the particle that has been free longest and drops entries whose object was destroyed. A
// new copy is made only once the list is empty; null tells EmitRoutine to end the emission early.
CUiSheetParticle* CUiSheetParticleModule::TakeParticle() {
  while (!freeParticles.empty()) {
    CUiSheetParticle* particle = freeParticles.front().Get();
    freeParticles.erase(freeParticles.begin());
    if (particle != nullptr) return particle;
  }
  CUiSheetParticle* model = template_.Get();
  if (model == nullptr) {
    platform::Log::Error("UI particle module {} has no particle template", gameObject().name());
    return nullptr;
  }
  CBaseObjectInstantiator instantiator;
  CUiSheetParticle* copy = instantiator.Instantiate(*model, trans);
  if (copy == nullptr) return nullptr;
  copy->CopyDesignFrom(*model);
  copy->Init();
  return copy;
}

void CUiSheetParticleModule::OnLateUpdate() {
  const float now = Now();
  const float dt = Step();
  // Walks backwards because Finish erases the entry at i: the ones shifted down have already been
  // updated, and entries appended by a callback wait for the next frame.
  for (std::size_t i = runningParticles.size(); i-- > 0;) {
    if (i >= runningParticles.size()) continue;  // a callback took several entries away
    CUiSheetParticle* particle = runningParticles[i].particle.Get();
    // A particle destroyed from outside also counts as finished, otherwise its emission would
    // never reach its target.
    if (particle == nullptr || !particle->UpdateParticle(now, dt)) Finish(i);
  }
  if (!runningParticles.empty()) {
    if (CUiSheetParticle* first = runningParticles.front().particle.Get()) first->MarkMeshDirty();
  }
}

void CUiSheetParticleModule::Finish(std::size_t index) {
  // The entry is moved out and erased before any callback runs, so callbacks may emit or change
  // the list. The local copy keeps the module alive throughout.
  SRunningParticle entry = std::move(runningParticles[index]);
  runningParticles.erase(runningParticles.begin() + static_cast<std::ptrdiff_t>(index));
  CActiveModule& module = *entry.module;
  ++module.CurrentFinishedCount;
  // Back in the pool before the callbacks, so an emission started from one of them can reuse this
  // particle.
  if (entry.particle) freeParticles.push_back(entry.particle);
  const SParticleModuleData data{module.Guid, module.CurrentFinishedCount};
  if (module.OnEmitComplete) module.OnEmitComplete(data);
  OnParticleFinished.Invoke(data);
  if (module.CurrentFinishedCount == module.TargetEmitCount && module.OnAllEmitsCompleted) {
    module.OnAllEmitsCompleted(module.Guid);
  }
}

void CUiSheetParticleModule::SetSprite(const platform::Sprite& sprite, bool includeRunning, bool setNativeSize) {
  for (const auto& particle : freeParticles) {
    if (particle) particle->SetSprite(sprite, setNativeSize);
  }
  if (includeRunning) {
    for (const SRunningParticle& running : runningParticles) {
      if (running.particle) running.particle->SetSprite(sprite, setNativeSize);
    }
  }
  if (CUiSheetParticle* model = template_.Get()) {
    // TakeParticle initialises only the copies, so the template is initialised here before it is
    // changed.
    model->Init();
    model->SetSprite(sprite, setNativeSize);
  }
}

void CUiSheetParticleModule::SetMoveSpeedMod(float factor) {
  for (const auto& particle : freeParticles) {
    if (particle) particle->SetMoveSpeedMod(factor);
  }
  // Running particles are included because they return to the pool and fly again.
  for (const SRunningParticle& running : runningParticles) {
    if (running.particle) running.particle->SetMoveSpeedMod(factor);
  }
  if (CUiSheetParticle* model = template_.Get()) {
    model->Init();
    model->SetMoveSpeedMod(factor);
  }
}

void CUiSheetParticleModule::SetForcedBlendOut(float duration) {
  StopEmittingRoutine();
  const float now = Now();
  for (const SRunningParticle& running : runningParticles) {
    if (running.particle) running.particle->SetForceBlendOutTime(duration, now);
  }
  if (runningParticles.empty()) return;
  for (const SRunningParticle& running : runningParticles) {
    // Finish reports completion when arrivals equal the target, so the target drops to what was
    // really released: with 100 asked and 40 out, the 40th arrival completes it. Particles of one
    // emission share the record, and repeating the assignment changes nothing.
    running.module->TargetEmitCount = running.module->CurrentSpawnedCount;
  }
  BlendOutForced = true;
}

void CUiSheetParticleModule::StopEmittingRoutine() {
  if (emittingRoutine) StopRoutine(emittingRoutine);
  emittingRoutine = {};
  emittingModule = nullptr;
}

void CUiSheetParticleModule::Test() { Emit(100, 10.0f, glm::vec3(500.0f), &gameObject()); }

void CUiSheetParticleModule::TestBlend() { SetForcedBlendOut(0.3f); }

}  // namespace ZuvoEngine
