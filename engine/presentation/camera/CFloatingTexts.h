#pragma once
// Short texts that fly up from a world position on a ballistic path and fade, from pools kept
// per text kind. Each kind starts with ten pooled parts; more are made when a kind runs out,
// and stay in the pool afterwards.

#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/CSimplePool.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Component.h"

namespace platform {
class Camera;
namespace ui {
class Canvas;
class Text;
}  // namespace ui
}  // namespace platform

namespace ZuvoEngine {

class CFloatingTextControllerBase;

class CFloatingTextPartBase : public platform::Component {
 public:
  struct SRange {
    float min = 0.0f;
    float max = 0.0f;
    float Random() const;
  };
  struct CAnimDataSetup {
    SRange angle{-45.0f, 45.0f};  // degrees
    SRange acceleration{-10.0f, -8.0f};
    SRange animLenght{0.5f, 1.0f};  // seconds
    SRange initialVelocityMod{1.8f, 3.0f};
    SRange animForce{100.0f, 120.0f};
  };
  struct SAnimData {
    glm::vec3 velocity{0.0f};
    float acceleration = 0.0f;
    float animLenght = 0.0f;
    float force = 0.0f;
  };

  platform::AnimationCurve alphaAnimCurve;
  platform::ui::Text* text = nullptr;
  CAnimDataSetup animSetup;
  float downsample = 1.0f;

  virtual float Downsample() const { return downsample; }
  // The text kind.
  virtual int Id() const = 0;
  // Draws the part's motion once; a pooled part keeps it for all its uses.
  virtual void Init(CFloatingTextControllerBase* owner);

  bool IsRunning(float time) const { return time - startTime < currentAnimData.animLenght; }
  // Puts the part where it is at time `time`, with its opacity.
  void Place(float time);

  const SAnimData& AnimData() const { return currentAnimData; }
  const glm::vec3& TargetPos() const { return targetPos; }
  float StartTime() const { return startTime; }

 private:
  friend class CFloatingTextControllerBase;
  platform::GameObject* gObject = nullptr;
  platform::Transform* trans = nullptr;
  CFloatingTextControllerBase* controller = nullptr;
  glm::vec3 targetPos{0.0f};
  SAnimData currentAnimData;
  float startTime = 0.0f;
};

class CFloatingTextControllerBase : public platform::Component {
 public:
  // One template per kind; copies are made from the resources template each was made from.
  std::vector<platform::Ref<CFloatingTextPartBase>> partTemplates;
  platform::Camera* cam = nullptr;

  // The time since the current scene was loaded.
  virtual float CurrentTime() const;
  // Builds the pools: ten hidden parts per kind.
  virtual void Init();

  // Takes a part of the kind and starts it; null for a kind without a template (logged).
  CFloatingTextPartBase* AddText(int kind, const std::string& text, const glm::vec3& worldPosition);
  CFloatingTextPartBase* GetPart(int kind);
  void ReturnPart(CFloatingTextPartBase* part);
  void DiscardAll();

  platform::ui::Canvas* Canvas() const { return canvas; }
  const std::vector<CFloatingTextPartBase*>& Running(int kind) const;
  const std::vector<CFloatingTextPartBase*>& Free(int kind) const;

  int ExecutionOrder() const override { return 10000; }

 protected:
  // After the other updates: running parts move on or go back to their pools.
  void OnLateUpdate() override;

 private:
  CFloatingTextPartBase* MakePart(CFloatingTextPartBase& model);

  platform::ui::Canvas* canvas = nullptr;
  std::map<int, std::vector<CFloatingTextPartBase*>> runningParts;
  std::map<int, std::vector<CFloatingTextPartBase*>> freeParts;
  std::map<int, CFloatingTextPartBase*> templates;
  CBaseObjectInstantiator instantiator;
};

}  // namespace ZuvoEngine
