#pragma once
// The navigation mesh of the board, built at run time from the scenery tiles standing under the
// generator (ground to walk on, walls and corners as obstacles), with nearest-point sampling and
// random points for the units.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include <memory>

#include "platform/navigation/Crowd.h"
#include "platform/navigation/NavMesh.h"

namespace Cobaltfern {

class CArena;

class CArenaNavigationMesh : public platform::Component {
 public:
  static constexpr float SampleDistance = 10.0f;

  void Init(CArena* arena);
  // Builds the mesh from every mesh renderer below `source` (the generator's object); with no
  // source given, from the arena's generator.
  void Build();
  void Build(const platform::Transform& source);

  // The nearest mesh point within 10 units; false with the zero vector when there is none.
  bool SamplePosition(const glm::vec3& position, glm::vec3& result) const;
  // A point of the arena's inner rectangle, half a unit in from its edges, sampled onto the mesh.
  bool GetRandomPosition(glm::vec3& result) const;
  bool GetRandomPosition(const glm::vec3& center, float distance, glm::vec3& result) const;
  // U(min, max) with a random sign.
  static float GetRandom(float min, float max);

  // Inside the walls (x, z, width, depth), from the generator.
  void SetArenaRect(const glm::vec4& rect) { arenaRect = rect; }
  const platform::navigation::NavMesh& Mesh() const { return mesh; }

 private:
  CArena* arena = nullptr;
  platform::navigation::NavMesh mesh;
  std::unique_ptr<platform::Crowd> crowd;  // moves the units' agents over the mesh; the active one
  glm::vec4 arenaRect{-4.0f, -7.0f, 8.0f, 14.0f};
};

}  // namespace Cobaltfern
