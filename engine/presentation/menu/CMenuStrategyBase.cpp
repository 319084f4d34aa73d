/*
 * Turns JSON strategy assets into strategy objects and shares the loaded ones by path.
 * LoadMenuStrategy asks the cache first, then reads the JSON and passes it to MakeMenuStrategy,
 * which picks the type by the "class" field, overwrites defaults through the Read helpers and
 * calls OnEnable last. Faulty curves, negative durations and speeds not above 0 are logged and
 * replaced, while a value of the wrong type throws and costs the whole asset. The cached object is
 * const and shared, so run-time state belongs in clones of it.
 */
#include "engine/presentation/menu/CMenuStrategyBase.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/presentation/menu/CMenuStrategies.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"

namespace ZuvoEngine {

namespace {

// An absent key leaves the field's default alone. A key that is present with the wrong type, null
// included, makes get throw, and MakeMenuStrategy catches that and returns null.
template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
  if (const auto it = json.find(key); it != json.end()) field = it->template get<T>();
}

void ReadCurve(const nlohmann::json& json, const char* key, platform::AnimationCurve& curve,
               const std::string& origin) {
  const auto it = json.find(key);
  if (it == json.end()) return;
  // Parsing goes into a local curve, so the default survives in `curve` until the asset's one has
  // both parsed and proved to have keys.
  platform::AnimationCurve parsed;
  std::string error;
  if (!platform::AnimationCurve::FromJson(*it, parsed, error)) {
    platform::Log::Error("Menu strategy '{0}': {1} is not a curve ({2}); the default curve is used", origin, key, error);
    return;
  }
  if (parsed.length() == 0) {
    platform::Log::Error("Menu strategy '{0}': {1} has no keys; the default curve is used", origin, key);
    return;
  }
  curve = std::move(parsed);
}

void ReadDuration(const nlohmann::json& json, float& duration, const std::string& origin, const char* anim) {
  Read(json, "duration", duration);
  // Zero is accepted: the strategies test currentProgress >= duration, so a progress of 0 already
  // counts as finished and the menu switches at once.
  if (duration < 0.0f) {
    platform::Log::Error("Menu strategy '{0}': {1}.duration {2} is below 0; 0 is used", origin, anim, duration);
    duration = 0.0f;
  }
}

void ReadScaleAnim(const nlohmann::json& json, const char* key, CMenuStrategyScaleBlend::CMenuAnim& anim,
                   const std::string& origin) {
  const auto it = json.find(key);
  if (it == json.end()) return;
  ReadCurve(*it, "scaleAnimCurve", anim.scaleAnimCurve, origin);
  ReadCurve(*it, "alphaAnimCurve", anim.alphaAnimCurve, origin);
  ReadDuration(*it, anim.duration, origin, key);
}

void ReadSlideAnim(const nlohmann::json& json, const char* key, CMenuStrategySlideIn::CAnimData& anim,
                   const std::string& origin) {
  const auto it = json.find(key);
  if (it == json.end()) return;
  ReadDuration(*it, anim.duration, origin, key);
  ReadCurve(*it, "positionYMotionCurve", anim.positionYMotionCurve, origin);
}

struct Cache {
  std::map<std::string, std::shared_ptr<const CMenuStrategyBase>> byPath;
  bool hookAdded = false;
};

// The reset hook is registered on the first call only and empties the map. Strategies still held
// elsewhere live on through their own shared pointers, and the next load of a path reads its asset
// again.
Cache& StrategyCache() {
  static Cache cache;
  if (!cache.hookAdded) {
    cache.hookAdded = true;
    platform::World::AddResetHook([] { cache.byPath.clear(); });
  }
  return cache;
}

}  // namespace

std::unique_ptr<CMenuStrategyBase> MakeMenuStrategy(const nlohmann::json& json, const std::string& origin) {
  try {
    const std::string kind = json.value("class", std::string());
    std::unique_ptr<CMenuStrategyBase> strategy;
    if (kind == "CMenuStrategyBlend") {
      auto s = std::make_unique<CMenuStrategyBlend>();
      Read(json, "speed", s->speed);
      Read(json, "delay", s->delay);
      Read(json, "ignoreTimescale", s->ignoreTimescale);
      // Written as a negated comparison so that a NaN would be replaced too, not just zero and
      // negative speeds.
      if (!(s->speed > 0.0f)) {
        platform::Log::Error("Menu strategy '{0}': speed {1} is not above 0; {2} is used", origin, s->speed,
                             CMenuStrategyBlend::DefaultSpeed);
        s->speed = CMenuStrategyBlend::DefaultSpeed;
      }
      strategy = std::move(s);
    } else if (kind == "CMenuStrategyScaleBlend") {
      auto s = std::make_unique<CMenuStrategyScaleBlend>();
      ReadScaleAnim(json, "openAnim", s->openAnim, origin);
      ReadScaleAnim(json, "closeAnim", s->closeAnim, origin);
      Read(json, "ignoreTimescale", s->ignoreTimescale);
      strategy = std::move(s);
    } else if (kind == "CMenuStrategySlideIn") {
      auto s = std::make_unique<CMenuStrategySlideIn>();
      ReadSlideAnim(json, "openAnim", s->openAnim, origin);
      ReadSlideAnim(json, "closeAnim", s->closeAnim, origin);
      Read(json, "ignoreTimescale", s->ignoreTimescale);
      strategy = std::move(s);
    } else if (kind == "CMenuStrategySimpleAnimation") {
      auto s = std::make_unique<CMenuStrategySimpleAnimation>();
      Read(json, "animStateName", s->animStateName);
      strategy = std::move(s);
    } else if (kind == "CMenuStrategySimpleAnimator") {
      auto s = std::make_unique<CMenuStrategySimpleAnimator>();
      Read(json, "AnimStateName", s->AnimStateName);
      strategy = std::move(s);
    } else if (kind == "CMenuStrategyComplexAnimator") {
      auto s = std::make_unique<CMenuStrategyComplexAnimator>();
      Read(json, "ClosingStateName", s->ClosingStateName);
      Read(json, "OpeningStateName", s->OpeningStateName);
      strategy = std::move(s);
    } else {
      platform::Log::Error("Menu strategy '{0}' names no known class '{1}'", origin, kind);
      return nullptr;
    }
    // Comes after all fields are read, so an OnEnable override works with the asset's names and
    // not the defaults.
    strategy->OnEnable();
    return strategy;
  } catch (const std::exception& e) {
    platform::Log::Error("Menu strategy '{0}' is not valid: {1}", origin, e.what());
    return nullptr;
  }
}

std::shared_ptr<const CMenuStrategyBase> LoadMenuStrategy(const std::string& path) {
  Cache& cache = StrategyCache();
  if (const auto it = cache.byPath.find(path); it != cache.byPath.end()) return it->second;
  const std::shared_ptr<const nlohmann::json> json = platform::Resources::LoadJson(path);
  if (!json) {
    platform::Log::Error("Menu strategy '{0}' not found", path);
    return nullptr;
  }
  std::shared_ptr<const CMenuStrategyBase> strategy = MakeMenuStrategy(*json, path);
  // Only successes are stored. A missing or invalid asset is therefore tried and logged again at
  // each request, while a good one keeps returning the same object until the reset hook runs.
  if (strategy) cache.byPath[path] = strategy;
  return strategy;
}

}  // namespace ZuvoEngine
