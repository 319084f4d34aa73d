#pragma once
// A particle system: emits camera-facing particles for a duration (or looping), moves them and
// lets them die; drawn as billboards through IRenderer::DrawParticles. Play, Stop and Clear act
// on the child systems too unless told otherwise. A system is stopped once it is no longer
// emitting and its last particle has died.
//
// Particles draw their directions, sizes and speeds from a generator of their own, so how many
// an effect emits never changes the draws of the game's global generator.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace platform {

class ParticleSystem : public Component {
 public:
  struct MainModule {
    float duration = 1.0f;       // seconds of emission per cycle
    bool loop = false;
    float startLifetime = 0.5f;  // seconds
    float startSpeed = 2.0f;     // units per second, in a direction the shape gives
    float startSize = 0.3f;
    // Each particle's size, speed and lifetime are the start values times a random factor in
    // [1 - spread, 1 + spread].
    float startSizeSpread = 0.0f;
    float startSpeedSpread = 0.0f;
    float startLifetimeSpread = 0.0f;
    Color startColor{1.0f, 0.8f, 0.4f, 1.0f};
    float gravityModifier = 0.0f;
    float damping = 0.0f;        // share of its speed a particle loses per second (0..1)
    int maxParticles = 64;
    bool playOnAwake = false;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 20.0f;  // particles per second
    int burst = 0;               // particles emitted at once when playing starts
  };
  // Where particles start and which way they fly, in the system's own frame.
  struct ShapeModule {
    enum class Kind {
      Hemisphere,  // outward and upward
      Sphere,      // outward, any way
      Ring,        // outward in the ground plane, barely rising
      Cone,        // along the system's forward axis, within `angle` of it
    };
    Kind kind = Kind::Hemisphere;
    float radius = 0.0f;  // particles start this far out along their direction
    float angle = 20.0f;  // the cone's half-angle, in degrees
  };
  // A particle's size is its start size times a factor going from `start` at birth to `end` at
  // death.
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float start = 1.0f;
    float end = 1.0f;
  };
  // A particle's colour goes from the start colour at birth to `end` at death. Without this
  // module only its alpha fades, to 0.
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Color end{1.0f, 1.0f, 1.0f, 0.0f};
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  SizeOverLifetimeModule sizeOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  std::shared_ptr<Material> material;  // a "Particle" material when none is given

  void Play(bool withChildren = true);
  // Stops emitting; living particles fade out on their own.
  void Stop(bool withChildren = true);
  // Removes every living particle.
  void Clear(bool withChildren = true);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Not emitting and no particle left.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  // Advances the system by `seconds` (the per-frame update does this with the scaled frame time).
  void Simulate(float seconds);
  // Records this system's particles.
  void Draw(IRenderer& renderer) const;
  // Records every active system's particles (called from a camera's pass).
  static void DrawAll(IRenderer& renderer);
  static const std::vector<ParticleSystem*>& All();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  struct Live {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;
  };
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& f);
  // Room for maxParticles, live and drawn, taken when the system is enabled (a pooled effect is
  // made before it plays), so neither emitting nor drawing allocates in a frame.
  void Reserve();
  void Emit(int count);

  std::vector<Live> particles_;
  mutable std::vector<Particle> drawn_;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace platform
