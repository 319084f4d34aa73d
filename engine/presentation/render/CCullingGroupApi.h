#pragma once
// Up to 500 bounding spheres in one culling group: each registered owner is told when its
// sphere becomes visible or hidden to the camera. The live spheres always fill slots 0 to
// count - 1; the top of the free-slot stack is always the first free slot.

#include <array>
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/scene/CullingGroup.h"

namespace platform {
class Camera;
}

namespace ZuvoEngine {

class IIHaveCullingGroup {
 public:
  virtual ~IIHaveCullingGroup() = default;
  virtual glm::vec3 Position() const = 0;
  virtual float Radius() const = 0;
  // Follow the position every frame.
  virtual bool UpdatePosition() const = 0;
  virtual void OnStateChange(bool visible) = 0;
};

class CCullingGroupApi : public platform::Component {
 public:
  static constexpr int MAX_SPHERES_COUNT = 500;

  struct CCullingGroup {
    platform::BoundingSphere boundingSphere;
    int index = 0;
    IIHaveCullingGroup* group = nullptr;
  };

  void Init(platform::Camera* camera);
  void RegisterCullingGroup(IIHaveCullingGroup* owner);
  void UnregisterCullingGroup(IIHaveCullingGroup* owner);
  // False for an owner that is not registered.
  bool IsVisible(IIHaveCullingGroup* owner) const;

  // After the other updates: moved owners' spheres follow them, then the group is evaluated.
  void OnLateUpdate() override;
  int ExecutionOrder() const override { return 10000; }

  // Inspection (tests, tools).
  int Count() const { return static_cast<int>(db.size()); }
  int SlotOf(IIHaveCullingGroup* owner) const;
  const platform::BoundingSphere& Sphere(int slot) const { return spheres[static_cast<std::size_t>(slot)]; }
  platform::CullingGroup* Group() { return cullingGroup.get(); }

 protected:
  void OnDestroyed() override;

 private:
  void OnVisibilityChanged(const platform::CullingGroupEvent& event);

  std::map<IIHaveCullingGroup*, CCullingGroup> db;
  std::map<int, IIHaveCullingGroup*> dbByIndexes;
  std::array<platform::BoundingSphere, MAX_SPHERES_COUNT> spheres{};
  std::vector<int> freeIndexes;
  std::unique_ptr<platform::CullingGroup> cullingGroup;
};

}  // namespace ZuvoEngine
