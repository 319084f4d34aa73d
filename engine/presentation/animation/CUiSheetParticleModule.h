#pragma once
// The UI particle emitter: on request it releases a number of pooled CUiSheetParticle copies of
// its template over a time span from a point of the screen toward a target rectangle, reports
// every arrival to the emission's callback and to OnParticleFinished, and the end of the whole
// emission to its completion callback. Emissions may overlap; each keeps its own counts and
// callbacks. Particles are never destroyed: the pool grows by one copy whenever a release finds
// it empty.
//
// The template is a particle made from an object template (CBaseObjectInstantiator), so the
// emitter can make copies of it; its object is switched off when the emitter is created.

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/CEvent.h"
#include "engine/presentation/animation/CUiSheetParticle.h"
#include "platform/core/Component.h"
#include "platform/core/Guid.h"
#include "platform/render/Texture.h"

namespace ZuvoEngine {

class CUiSheetParticleModule : public platform::Component {
 public:
  // Runs after every other component's update.
  static constexpr int UpdateOrder = 10000;

  struct SParticleModuleData {
    platform::Guid Guid;
    int Step = 0;  // how many of the emission's particles have finished, this one included
  };

  using EmitCallback = std::function<void(const SParticleModuleData&)>;
  using CompletionCallback = std::function<void(const platform::Guid&)>;

  // One emission.
  class CActiveModule {
   public:
    int CurrentSpawnedCount = 0;
    int CurrentFinishedCount = 0;
    int TargetEmitCount = 0;
    platform::Guid Guid;
    EmitCallback OnEmitComplete;
    CompletionCallback OnAllEmitsCompleted;
  };

  struct SRunningParticle {
    platform::Ref<CUiSheetParticle> particle;
    std::shared_ptr<CActiveModule> module;
  };

  platform::Ref<CUiSheetParticle> template_;
  // Scaled game time (time since the scene loaded, its frame step) when set; unscaled otherwise.
  bool useTimescale = false;
  platform::Transform* trans = nullptr;
  platform::RoutineHandle emittingRoutine;
  std::vector<platform::Ref<CUiSheetParticle>> freeParticles;
  std::vector<SRunningParticle> runningParticles;
  CEvent<SParticleModuleData> OnParticleFinished;
  bool BlendOutForced = false;

  // Starts an emission of `count` particles released evenly over `overTime` seconds (all at once
  // for 0) from `start` toward `end`; returns the emission's identifier at once.
  platform::Guid Emit(int count, float overTime, const glm::vec3& start, platform::GameObject* end,
                      EmitCallback onEmitComplete = nullptr, CompletionCallback onAllEmitsCompleted = nullptr);
  // Every free particle, the running ones when asked, and the template show `sprite`.
  void SetSprite(const platform::Sprite& sprite, bool includeRunning, bool setNativeSize);
  // Scales the durations of the flights started from now on.
  void SetMoveSpeedMod(float factor);
  // Stops the last emission and takes every running particle away at its next update.
  void SetForcedBlendOut(float duration);
  // Stops the last started emission routine and forgets it.
  void StopEmittingRoutine();
  // A call point for the owner; nothing to do.
  void Init() {}
  // Editor conveniences.
  void Test();
  void TestBlend();

  int ExecutionOrder() const override { return UpdateOrder; }

  // The clock the emitter runs on (per useTimescale).
  float Now() const;
  float Step() const;

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnLateUpdate() override;
  void OnDestroyed() override;

 private:
  platform::Routine EmitRoutine(std::shared_ptr<CActiveModule> module, int count, float overTime, glm::vec3 start,
                                platform::Ref<platform::GameObject> end);
  void HideTemplate();
  CUiSheetParticle* TakeParticle();
  void Finish(std::size_t index);

  // The emission whose routine emittingRoutine names, to forget it when that routine ends.
  const CActiveModule* emittingModule = nullptr;
};

}  // namespace ZuvoEngine
