#pragma once
// A unit's visual reactions: a short flash on every hit and a dissolve when it dies, through
// one property block shared by the unit's renderers; switching renderers and shadows. Listens to
// the unit's command bus.

#include <array>
#include <string_view>
#include <vector>

#include "game/arena/commands/CUnitCommand.h"
#include "game/core/Enums.h"
#include "platform/render/Material.h"

namespace platform {
class MeshRenderer;
}

namespace Cobaltfern {

class CUnitBase;

class CUnitMaterial {
 public:
  static constexpr std::string_view KeywordDissolve = "_DISSOLVE";
  static int HashDissolveParameter();
  static int HashHitParameter();
  static int HashColorMask();
  static int HashTintColor();

  explicit CUnitMaterial(CUnitBase* unit);
  ~CUnitMaterial();
  CUnitMaterial(const CUnitMaterial&) = delete;
  CUnitMaterial& operator=(const CUnitMaterial&) = delete;

  void SetFloat(int propertyId, float value);
  void SetColor(int propertyId, platform::Color color);
  void SetKeyword(std::string_view keyword, bool on);
  void SetRenderers(bool on);
  void SetShadows(bool on);
  // Animates a property from 0 to 1 (cubic) over `duration` of game time after `delay` seconds.
  // The first step is taken at once (after a delay: in the first frame past it), one more in
  // each later frame through Update; `onComplete` runs one frame after the last step.
  void InterpolateFloat(int propertyId, float duration, float delay, void (*onComplete)(CUnitMaterial&));
  // Advances the running animations; the unit calls it once per frame (a second call in the
  // same frame does nothing).
  void Update();
  void Release();
  // Sides look alike: the block keeps the colour each rank's shared material gives (nothing to do).
  void SetTeam(ETeam team);

  void OnUnitCommand(CUnitCommand* command);

  const platform::MaterialPropertyBlock& Uniform() const { return uniform; }
  const std::vector<platform::MeshRenderer*>& Renderers() const { return renderers; }
  bool IsAnimating(int propertyId) const;

 private:
  // One running animation, stepped from the unit's frame so that no hit starts anything that
  // allocates.
  struct Process {
    int propertyId = -1;
    bool running = false;
    bool delaying = false;     // still waiting for `until`
    int frame = 0;             // frame of the last step (or of the start of the delay)
    double until = 0.0;        // game time the delay ends at
    float duration = 0.0f;
    float t = 0.0f;
    void (*onComplete)(CUnitMaterial&) = nullptr;
  };
  void Advance(Process& process);
  void Apply();
  void Stop(Process& process);
  Process* Find(int propertyId);

  CUnitBase* unit;
  platform::MaterialPropertyBlock uniform;
  std::vector<platform::MeshRenderer*> renderers;
  std::vector<platform::MeshRenderer*> shadows;
  std::vector<platform::Material*> materials;
  std::array<Process, 5> processDb{};
};

}  // namespace Cobaltfern
