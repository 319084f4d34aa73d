#pragma once
// Static batchers: scene components that combine lists of scene objects into static batches
// rooted at their own object when asked to. Filling the lists is editor work; the batchers only
// combine what they are given. An object tagged "SkipStaticBatcher" is left out.

#include <vector>

#include "platform/core/Component.h"

namespace ZuvoEngine {

class CStaticBatcherBase : public platform::Component {
 public:
  static constexpr const char* TAG = "SkipStaticBatcher";

  // Runs Bake.
  virtual void Init();
  virtual void Bake() = 0;
  // False for an object carrying the tag "SkipStaticBatcher" (or none at all).
  virtual bool IsMeshForBake(const platform::Transform* object) const;

  // Init of every batcher of the loaded scenes whose object is active in the hierarchy.
  static void InitAll();

  // The combined objects made by the last bakes, under this object.
  const std::vector<platform::Ref<platform::GameObject>>& Batches() const { return batches; }

 protected:
  // Combines the objects (the tagged ones left out) into one static batch under this object.
  void Combine(const std::vector<platform::GameObject*>& objects);
  std::vector<platform::Ref<platform::GameObject>> batches;
};

class CStaticBatcher : public CStaticBatcherBase {
 public:
  int vertsCount = 0;
  std::vector<platform::Ref<platform::GameObject>> objects;
  bool ignoreDeactivateObject = false;

  void Bake() override;
  virtual void AddObjects(const std::vector<platform::GameObject*>& list);
  // Drops destroyed or missing entries; true when there were any.
  bool ClearNulls();
};

enum class EDivisionMode : std::int32_t { Binary = 0, Weighted = 1 };

class CStaticBatcherAutomatic : public CStaticBatcherBase {
 public:
  struct CBatcherData {
    std::vector<platform::Ref<platform::GameObject>> gameObjects;
  };

  EDivisionMode divisionMode = EDivisionMode::Binary;
  std::vector<CBatcherData> batcherData;

  // Each group becomes a batch of its own.
  void Bake() override;
  const std::vector<CBatcherData>& BatcherData() const { return batcherData; }
  int BatcherDataCount() const { return static_cast<int>(batcherData.size()); }
};

// Runs the listed batchers of a scene (a plain component, not a batcher itself).
class CStaticBatcherScene : public platform::Component {
 public:
  std::vector<platform::Ref<CStaticBatcherBase>> staticBatchers;

  void Init();
  // Logs each empty entry.
  void Validate() const;
};

}  // namespace ZuvoEngine
