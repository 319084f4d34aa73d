/*
 * Spawns, ages and draws billboard particles. Enabled systems sit in one shared list; the frame
 * update moves and culls a system's living particles, then emits new ones, and the draw pass walks
 * the list and turns live particles into render particles. Play and Stop set flags which the
 * update reads after ageing, so a stopped system still lets its last particles die. The list, the
 * random generator and the child scratch list are shared without locks, so all of this belongs on
 * one thread.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

std::vector<ParticleSystem*>& Registry() {
  // Room for a battle's worth of enabled systems, so the first battle's bursts do not grow it.
  static std::vector<ParticleSystem*> all = [] {
    std::vector<ParticleSystem*> room;
    room.reserve(1024);
    return room;
  }();
  return all;
}

// The particles' own generator (see the header).
Rng& Sparks() {
  // The seed is fixed, so the same sequence of emissions draws the same numbers in every run.
  static Rng rng(0x5EED1234u);
  return rng;
}

// 1 + a random share in [-spread, spread].
float Jitter(float spread) { return spread > 0.0f ? 1.0f + Sparks().Range(-spread, spread) : 1.0f; }

// Below 1e-4 the division would blow up or give NaN, so the caller's fallback direction is used.
glm::vec3 Normalised(glm::vec3 v, glm::vec3 fallback) {
  const float len = glm::length(v);
  return len > 1e-4f ? v / len : fallback;
}

const Material& DefaultMaterial() {
  static const Material material("Particle", "Default-Particle");
  return material;
}

void CollectChildren(Transform& t, std::vector<ParticleSystem*>& out) {
  for (Transform* child : t.children()) {
    child->gameObject().GetComponents<ParticleSystem>(out);
    CollectChildren(*child, out);
  }
}

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  f(*this);
  if (!withChildren || transform().childCount() == 0) return;
  // One scratch list for every call (main thread only; the actions never recurse into here), so
  // playing and stopping pooled effects allocates nothing once warm.
  static std::vector<ParticleSystem*> children = [] {
    std::vector<ParticleSystem*> room;
    room.reserve(64);  // more emitters than any effect has, so the first big burst grows nothing
    return room;
  }();
  // The list is filled completely before any action runs on a child, and emptied again afterwards
  // so that no pointer outlives the call.
  children.clear();
  CollectChildren(transform(), children);
  for (ParticleSystem* p : children) f(*p);
  children.clear();
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    // Playing a system that already plays changes nothing: no restart and no second burst. Stop it
    // first to start over.
    if (p.playing_) return;
    p.playing_ = true;
    p.emitting_ = true;
    p.time_ = 0.0f;
    p.emitDebt_ = 0.0f;
    if (p.emission.enabled && p.emission.burst > 0) p.Emit(p.emission.burst);
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    p.playing_ = false;
    p.emitting_ = false;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  // Flags and clock stay as they are, so a playing system keeps emitting after a clear.
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Reserve() {
  // A negative maximum counts as 0; cast directly it would become a huge size.
  const auto wanted = static_cast<std::size_t>(std::max(main.maxParticles, 0));
  if (particles_.capacity() < wanted) particles_.reserve(wanted);
  if (drawn_.capacity() < wanted) drawn_.reserve(wanted);
}

// Adds up to `count` particles and drops the rest at maxParticles: with 60 alive of 64, a burst of
// 10 adds 4.
void ParticleSystem::Emit(int count) {
  Reserve();
  Rng& rng = Sparks();
  const glm::vec3 origin = transform().position();
  const bool cone = shape.kind == ShapeModule::Kind::Cone;
  // Only a cone turns with the object; the other shapes take their directions in world axes.
  const glm::quat turn = cone ? transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // The tangent grows without bound towards 90 degrees, hence the clamp. At 20 degrees it is about
  // 0.364, and a side offset of 0.364 against a forward 1 leans exactly 20 degrees.
  const float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < main.maxParticles; ++i) {
    glm::vec3 dir(0.0f, 1.0f, 0.0f);
    switch (shape.kind) {
      case ShapeModule::Kind::Hemisphere:
        dir = Normalised({rng.Range(-1.0f, 1.0f), rng.Range(0.2f, 1.0f), rng.Range(-1.0f, 1.0f)}, dir);
        break;
      case ShapeModule::Kind::Sphere:
        dir = Normalised({rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)}, dir);
        break;
      case ShapeModule::Kind::Ring: {
        const float a = rng.Range(0.0f, 6.2831853f);
        dir = Normalised({std::cos(a), rng.Range(0.0f, 0.25f), std::sin(a)}, dir);
        break;
      }
      case ShapeModule::Kind::Cone: {
        const glm::vec2 side = rng.InsideUnitCircle() * spread;
        dir = turn * Normalised({side.x, side.y, 1.0f}, {0.0f, 0.0f, 1.0f});
        break;
      }
    }
    Live live;
    live.position = origin + dir * shape.radius;
    live.velocity = dir * (main.startSpeed * Jitter(main.startSpeedSpread));
    // The floor keeps the age / lifetime division in Draw away from zero.
    live.lifetime = std::max(main.startLifetime * Jitter(main.startLifetimeSpread), 1e-3f);
    live.size = main.startSize * Jitter(main.startSizeSpread);
    live.rotation = rng.Range(0.0f, 6.2831853f);
    particles_.push_back(live);
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0.0f) return;
  // Age and move the living particles.
  const glm::vec3 g(0.0f, -9.81f * main.gravityModifier, 0.0f);
  // The power makes damping independent of the frame rate: with damping 0.75, one second keeps
  // 0.25 of the speed, and two half seconds keep 0.5 * 0.5, the same.
  const float keep = main.damping > 0.0f ? std::pow(1.0f - std::clamp(main.damping, 0.0f, 0.999f), seconds) : 1.0f;
  for (Live& p : particles_) {
    p.age += seconds;
    p.velocity = p.velocity * keep + g * seconds;
    p.position += p.velocity * seconds;
  }
  // The dead leave before emission, so their places count as free for this step's new particles.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Live& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;
  if (emitting_ && emission.enabled) {
    // Fractions of a particle carry over: 20 per second at 60 frames per second adds a third each
    // step, so about every third step emits one.
    emitDebt_ += emission.rateOverTime * seconds;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
  }
  time_ += seconds;
  if (time_ >= main.duration) {
    if (main.loop) {
      // Subtracting keeps the overshoot: a 1 s cycle that ends at 1.02 starts the next one at
      // 0.02, so loops do not drift.
      time_ -= main.duration;
      if (emission.enabled && emission.burst > 0) Emit(emission.burst);
    } else {
      // The cycle has ended: emission stops and the system counts as stopped once its last
      // particle has died.
      playing_ = false;
      emitting_ = false;
    }
  }
}

void ParticleSystem::Draw(IRenderer& renderer) const {
  if (particles_.empty()) return;
  drawn_.clear();
  drawn_.reserve(particles_.capacity());
  for (const Live& p : particles_) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Particle q;
    q.position = p.position;
    q.size = p.size;
    if (sizeOverLifetime.enabled) q.size *= sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * t;
    if (colorOverLifetime.enabled) {
      const Color& a = main.startColor;
      const Color& b = colorOverLifetime.end;
      q.color = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    } else {
      q.color = main.startColor;
      // Multiplies the start alpha rather than replacing it: 0.8 at half life becomes 0.4.
      q.color.a *= 1.0f - t;
    }
    q.rotation = p.rotation;
    drawn_.push_back(q);
  }
  renderer.DrawParticles(drawn_, material ? *material : DefaultMaterial(), gameObject().layer());
}

void ParticleSystem::DrawAll(IRenderer& renderer) {
  for (const ParticleSystem* p : Registry()) {
    if (p->isActiveAndEnabled()) p->Draw(renderer);
  }
}

void ParticleSystem::OnEnabled() {
  Reserve();
  DefaultMaterial();  // made with the first system, not at its first draw
  // Nothing checks for duplicates here; a second entry would draw the system twice, so enabling
  // and disabling must come in pairs.
  Registry().push_back(this);
  // Children are left out because each one handles its own playOnAwake when it is enabled.
  if (main.playOnAwake) Play(false);
}

// Only the registration goes. Particles and flags stay, so a system enabled again resumes where it
// was.
void ParticleSystem::OnDisabled() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void ParticleSystem::OnUpdate() { Simulate(Time::deltaTime()); }

}  // namespace platform
