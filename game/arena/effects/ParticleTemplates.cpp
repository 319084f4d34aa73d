#include "game/arena/effects/ParticleTemplates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/arena/effects/CParticleSystem.h"
#include "platform/core/Resources.h"
#include "platform/particles/ParticleSystem.h"

namespace Cobaltfern {
namespace {

using Shape = platform::ParticleSystem::ShapeModule::Kind;

// What a layer shows and how its particles move: the same for every effect that shows it.
struct SLook {
  Shape shape;
  platform::Color start;
  platform::Color end;
  bool additive;  // glows (fire, sparks, flashes) add light; smoke and puffs cover
  float gravity = 0.0f;
  float damping = 0.0f;
};

// How much of it one effect makes. Sizes and speeds are in world units, where a board cell is
// 1.9 across and a unit about 1.5 long.
struct SAmount {
  float lift;      // height of the layer's origin over the effect's point
  float duration;  // seconds of emission
  int burst;
  float rate;      // particles per second while emitting
  float lifetime;
  float speed;
  float size;
  float sizeStart, sizeEnd;  // the size's factor at birth and at death
  float radius = 0.0f;
  float spread = 0.3f;  // of size, speed and lifetime
};

// One layer of an effect: a particle system of its own, all layers playing together.
struct SLayer {
  const char* name;
  SLook look;
  SAmount amount;
};

struct SEffect {
  const char* name;
  std::vector<SLayer> layers;
};

constexpr platform::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

// A unit's death, small or a boss's: dark smoke, fire, a flash and flying debris.
constexpr SLook kDeathSmoke{Shape::Hemisphere, {0.2f, 0.19f, 0.18f, 0.85f}, {0.4f, 0.39f, 0.38f, 0.0f}, false, -0.18f, 0.6f};
constexpr SLook kDeathFire{Shape::Sphere, {1.0f, 0.7f, 0.2f, 1.0f}, {0.6f, 0.1f, 0.0f, 0.0f}, true, -0.2f, 0.75f};
constexpr SLook kDeathFlash{Shape::Sphere, {1.0f, 0.9f, 0.55f, 1.0f}, {1.0f, 0.5f, 0.1f, 0.0f}, true};
constexpr SLook kDebris{Shape::Hemisphere, {1.0f, 0.8f, 0.4f, 1.0f}, {0.5f, 0.2f, 0.05f, 0.0f}, true, 1.2f, 0.3f};
// A hit's smoke, and the fireworks of a win: the same motion in other colours.
constexpr SLook HitSmoke(float alpha) {
  return {Shape::Hemisphere, {0.3f, 0.28f, 0.26f, alpha}, {0.5f, 0.48f, 0.45f, 0.0f}, false, -0.12f, 0.5f};
}
constexpr SLook Firework(platform::Color start, platform::Color end) {
  return {Shape::Hemisphere, start, end, true, 0.6f, 0.45f};
}
constexpr SLook Glow(Shape shape, platform::Color start, platform::Color end, float gravity = 0.0f, float damping = 0.0f) {
  return {shape, start, end, true, gravity, damping};
}

// Short bright bursts sized to a unit, each readable on the sand and green of the arena and
// over the units: a light core or flash, sparks or glitter, and smoke or a puff where it fits.
std::vector<SEffect> Effects() {
  using enum Shape;
  return {
      {"Merge",
       {{"Glitter", Glow(Hemisphere, {1.0f, 0.92f, 0.45f, 1.0f}, {1.0f, 0.6f, 0.1f, 0.0f}, -0.15f, 0.6f),
         {0.9f, 0.4f, 28, 45.0f, 1.0f, 3.6f, 0.42f, 1.0f, 0.3f, 0.3f}},
        {"Flash", Glow(Sphere, {0.7f, 0.95f, 1.0f, 0.9f}, kClear), {1.3f, 0.05f, 2, 0.0f, 0.35f, 0.1f, 2.5f, 0.4f, 1.6f, 0.0f, 0.15f}},
        {"Ring", Glow(Ring, {0.2f, 0.65f, 1.0f, 0.85f}, {0.1f, 0.4f, 1.0f, 0.0f}, 0.0f, 0.92f),
         {0.5f, 0.05f, 40, 0.0f, 0.6f, 7.5f, 0.55f, 1.0f, 0.5f, 0.3f, 0.2f}}}},
      {"Hit",
       {{"Smoke", HitSmoke(0.8f), {0.3f, 0.05f, 8, 0.0f, 0.5f, 1.2f, 0.8f, 0.6f, 1.7f}},
        {"Flash", Glow(Sphere, {1.0f, 0.85f, 0.4f, 1.0f}, {1.0f, 0.4f, 0.1f, 0.0f}), {0.4f, 0.05f, 2, 0.0f, 0.3f, 0.1f, 2.0f, 0.5f, 1.3f}},
        {"Sparks", Glow(Sphere, {1.0f, 0.9f, 0.5f, 1.0f}, {1.0f, 0.35f, 0.0f, 0.0f}, 0.8f, 0.85f),
         {0.4f, 0.05f, 18, 0.0f, 0.4f, 6.5f, 0.26f, 1.0f, 0.4f}}}},
      {"HitSmall",
       {{"Smoke", HitSmoke(0.75f), {0.25f, 0.05f, 5, 0.0f, 0.4f, 1.0f, 0.55f, 0.6f, 1.6f}},
        {"Flash", Glow(Sphere, {1.0f, 0.85f, 0.45f, 1.0f}, {1.0f, 0.4f, 0.1f, 0.0f}), {0.3f, 0.05f, 1, 0.0f, 0.25f, 0.1f, 1.3f, 0.5f, 1.2f}},
        {"Sparks", Glow(Sphere, {1.0f, 0.9f, 0.55f, 1.0f}, {1.0f, 0.4f, 0.0f, 0.0f}, 0.8f, 0.85f),
         {0.3f, 0.05f, 10, 0.0f, 0.32f, 4.5f, 0.2f, 1.0f, 0.4f}}}},
      // At the muzzle, along the shot.
      {"Shot",
       {{"Flame", Glow(Cone, {1.0f, 0.95f, 0.6f, 1.0f}, {1.0f, 0.45f, 0.05f, 0.0f}, 0.0f, 0.7f),
         {0.0f, 0.05f, 8, 0.0f, 0.16f, 4.0f, 0.55f, 1.0f, 0.3f, 0.0f, 0.25f}},
        {"Flash", Glow(Sphere, {1.0f, 1.0f, 0.8f, 1.0f}, {1.0f, 0.7f, 0.3f, 0.0f}), {0.0f, 0.02f, 1, 0.0f, 0.1f, 0.0f, 1.1f, 1.0f, 0.6f}}}},
      {"BuyUnit",
       {{"Puff", {Ring, {1.0f, 1.0f, 1.0f, 0.95f}, {0.92f, 0.92f, 0.9f, 0.0f}, false, -0.15f, 0.85f},
         {0.5f, 0.05f, 22, 0.0f, 0.75f, 2.8f, 1.0f, 0.6f, 1.8f, 0.5f}},
        {"Dust", Glow(Hemisphere, {1.0f, 1.0f, 0.85f, 1.0f}, {1.0f, 0.9f, 0.6f, 0.0f}, 0.3f, 0.7f),
         {0.7f, 0.05f, 14, 0.0f, 0.55f, 3.2f, 0.3f, 1.0f, 0.4f, 0.2f}}}},
      {"Death",
       {{"Smoke", kDeathSmoke, {0.6f, 0.35f, 12, 24.0f, 1.3f, 1.5f, 1.2f, 0.6f, 2.0f}},
        {"Fire", kDeathFire, {0.8f, 0.1f, 22, 0.0f, 0.65f, 3.4f, 0.9f, 0.8f, 1.4f}},
        {"Flash", kDeathFlash, {1.0f, 0.05f, 2, 0.0f, 0.32f, 0.1f, 3.4f, 0.5f, 1.4f}},
        {"Debris", kDebris, {0.8f, 0.05f, 16, 0.0f, 0.9f, 6.5f, 0.22f, 1.0f, 0.7f}}}},
      {"Death_Boss",
       {{"Smoke", kDeathSmoke, {1.0f, 0.5f, 18, 28.0f, 1.7f, 2.2f, 2.0f, 0.6f, 2.2f}},
        {"Fire", kDeathFire, {1.3f, 0.2f, 30, 36.0f, 0.85f, 5.0f, 1.5f, 0.8f, 1.5f}},
        {"Flash", kDeathFlash, {1.6f, 0.05f, 3, 0.0f, 0.45f, 0.1f, 5.5f, 0.5f, 1.5f}},
        {"Debris", kDebris, {1.2f, 0.05f, 24, 0.0f, 1.1f, 9.0f, 0.32f, 1.0f, 0.7f}}}},
      // The end of a battle, at the middle of the arena: fireworks of gold and colour for a win,
      // dark smoke with red embers for a loss, each over the whole board.
      {"Victory",
       {{"Gold", Firework({1.0f, 0.85f, 0.25f, 1.0f}, {1.0f, 0.55f, 0.1f, 0.0f}), {1.0f, 1.4f, 48, 44.0f, 1.7f, 10.0f, 1.2f, 1.0f, 0.5f, 0.8f}},
        {"Green", Firework({0.35f, 1.0f, 0.5f, 1.0f}, {0.1f, 0.7f, 0.3f, 0.0f}), {1.0f, 1.2f, 28, 26.0f, 1.5f, 8.5f, 1.05f, 1.0f, 0.5f, 0.8f}},
        {"Orange", Firework({1.0f, 0.55f, 0.15f, 1.0f}, {1.0f, 0.3f, 0.05f, 0.0f}), {1.0f, 1.2f, 28, 26.0f, 1.5f, 9.0f, 1.05f, 1.0f, 0.5f, 0.8f}},
        {"Flash", Glow(Sphere, {1.0f, 0.95f, 0.6f, 0.9f}, {1.0f, 0.8f, 0.3f, 0.0f}), {2.0f, 0.05f, 3, 0.0f, 0.7f, 0.2f, 12.0f, 0.4f, 1.4f}}}},
      {"Defeat",
       {{"Smoke", {Ring, {0.14f, 0.13f, 0.14f, 0.85f}, {0.3f, 0.28f, 0.3f, 0.0f}, false, -0.12f, 0.5f},
         {0.6f, 1.4f, 20, 18.0f, 2.0f, 2.4f, 2.4f, 0.6f, 2.2f, 1.6f}},
        {"Embers", Glow(Hemisphere, {1.0f, 0.35f, 0.15f, 1.0f}, {0.6f, 0.05f, 0.0f, 0.0f}, -0.25f, 0.5f),
         {0.8f, 1.4f, 16, 30.0f, 1.3f, 5.0f, 0.4f, 1.0f, 0.4f, 1.2f}}}},
  };
}

std::shared_ptr<platform::Material> LayerMaterial(bool additive) {
  // Both read the particles' soft round spot (the shaders' default texture).
  static const auto glow = std::make_shared<platform::Material>("Particle/Additive", "Effect-Glow");
  static const auto cover = std::make_shared<platform::Material>("Particle", "Effect-Cover");
  return additive ? glow : cover;
}

void Configure(platform::ParticleSystem& p, const SLayer& layer, float scale) {
  const SLook& look = layer.look;
  const SAmount& a = layer.amount;
  p.main.duration = a.duration;
  p.main.startLifetime = a.lifetime;
  p.main.startLifetimeSpread = a.spread;
  p.main.startSpeed = a.speed * scale;
  p.main.startSpeedSpread = a.spread;
  p.main.startSize = a.size * scale;
  p.main.startSizeSpread = a.spread;
  p.main.startColor = look.start;
  p.main.gravityModifier = look.gravity;
  p.main.damping = look.damping;
  p.main.maxParticles = a.burst + static_cast<int>(a.rate * (a.duration + a.lifetime * 1.5f)) + 1;
  p.emission.burst = a.burst;
  p.emission.rateOverTime = a.rate;
  p.shape.kind = look.shape;
  p.shape.radius = a.radius * scale;
  p.sizeOverLifetime.enabled = true;
  p.sizeOverLifetime.start = a.sizeStart;
  p.sizeOverLifetime.end = a.sizeEnd;
  p.colorOverLifetime.enabled = true;
  p.colorOverLifetime.end = look.end;
  p.material = LayerMaterial(look.additive);
}

// One alternative emitter: its own system is the layer that lasts longest (an emitter counts as
// playing while its own system does), the other layers are child systems that play with it.
void AddEmitter(platform::GameObject& root, const SEffect& effect, const char* name, float scale) {
  std::vector<const SLayer*> layers;
  for (const SLayer& layer : effect.layers) layers.push_back(&layer);
  std::stable_sort(layers.begin(), layers.end(), [](const SLayer* a, const SLayer* b) {
    const SAmount& x = a->amount;
    const SAmount& y = b->amount;
    return x.duration + x.lifetime * (1.0f + x.spread) > y.duration + y.lifetime * (1.0f + y.spread);
  });
  platform::GameObject* emitter = platform::GameObject::Create(name, &root.transform());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const SLayer& layer = *layers[i];
    platform::GameObject* owner =
        i == 0 ? emitter : platform::GameObject::Create(layer.name, &emitter->transform());
    if (i > 0) owner->transform().SetLocalPosition({0.0f, (layer.amount.lift - layers[0]->amount.lift) * scale, 0.0f});
    Configure(*owner->AddComponent<platform::ParticleSystem>(), layer, scale);
  }
  emitter->transform().SetLocalPosition({0.0f, layers.empty() ? 0.0f : layers[0]->amount.lift * scale, 0.0f});
  emitter->AddComponent<CParticleSystemComponent>();
}

}  // namespace

void RegisterParticleTemplates() {
  for (const SEffect& effect : Effects()) {
    platform::Resources::RegisterTemplate(std::string("Particles/") + effect.name, [effect](platform::GameObject& root) {
      root.AddComponent<CParticleSystem>();
      AddEmitter(root, effect, "EmitterA", 1.0f);
      AddEmitter(root, effect, "EmitterB", 1.2f);
    });
  }
}

}  // namespace Cobaltfern
