/*
 * Checks how particle effects are handed out of their pools and come back to them. Set-up builds a
 * manager with pools for two kinds that share one small template. The tests spawn through the
 * manager and, where the return matters, step the world until the emitters have run out. The free
 * count, the total count and the active list are read side by side, because an effect lost or
 * given back twice would make them disagree. Sounds are read from the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/arena/effects/CParticleSystem.h"
#include "game/arena/effects/CParticleSystemManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

// An effect with two emitters that emit for 0.1 s; their particles live 0.2 s.
void BuildShortEffect(platform::GameObject& root) {
  root.AddComponent<CParticleSystem>();
  for (const char* name : {"A", "B"}) {
    platform::GameObject* child = platform::GameObject::Create(name, &root.transform());
    auto* particle = child->AddComponent<platform::ParticleSystem>();
    // A particle born at the end of the 0.1 s of emission lives until 0.3 s, so for a while the
    // effect emits nothing and is still not finished.
    particle->main.duration = 0.1f;
    particle->main.startLifetime = 0.2f;
    particle->emission.burst = 3;
    child->AddComponent<CParticleSystemComponent>();
  }
}

class Effects : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    platform::Resources::RegisterTemplate("Test/ShortEffect", BuildShortEffect);
    std::vector<std::shared_ptr<const CConfigParticleSystem>> records;
    // Only these two kinds get a record. The last test relies on Victory having none.
    for (const EParticleSystem kind : {EParticleSystem::Merge, EParticleSystem::BuyUnit}) {
      auto record = std::make_shared<CConfigParticleSystem>();
      record->id = kind;
      record->template_ = "Test/ShortEffect";
      records.push_back(record);
    }
    table.Init(records);
    manager = platform::GameObject::Create("Effects")->AddComponent<CParticleSystemManager>();
    manager->Init(&table);
    // Drops what set-up logged, so a test counts only its own sounds.
    sounds.Clear();
  }

  // GetPool gives null for a kind without a record, so ask these two helpers only about Merge and
  // BuyUnit.
  int Free(EParticleSystem kind) const { return manager->GetPool(kind)->AvailableCount(); }
  int All(EParticleSystem kind) const { return manager->GetPool(kind)->AllItemsCount(); }

  CResourceManagerParticleSystem table;
  CParticleSystemManager* manager = nullptr;
  platform::LogCapture sounds;
};

TEST_F(Effects, PoolsStartWithTwoAndGrowByOneWhenEmpty) {
  EXPECT_EQ(All(EParticleSystem::Merge), 2);
  EXPECT_EQ(Free(EParticleSystem::Merge), 2);
  // Two spawns empty the pool and the third makes one more effect: 3 exist, none free. Each x is
  // the spawn's number, which ties a list entry to its spawn below.
  for (int i = 0; i < 3; ++i) manager->Spawn(EParticleSystem::Merge, glm::vec3(float(i), 0.0f, 0.0f));
  EXPECT_EQ(All(EParticleSystem::Merge), 3);
  EXPECT_EQ(Free(EParticleSystem::Merge), 0);
  EXPECT_EQ(manager->ActiveItems().size(), 3u);
  // Every playing effect has one emitter playing, at its place.
  for (const CParticleSystem* effect : manager->ActiveItems()) {
    ASSERT_NE(effect->ActiveComponent(), nullptr);
    EXPECT_TRUE(effect->ActiveComponent()->IsActive());
    EXPECT_TRUE(effect->gameObject().activeSelf());
  }
  EXPECT_EQ(manager->ActiveItems()[2]->transform().position(), glm::vec3(2.0f, 0.0f, 0.0f));
  // Indices are unique across kinds: 2 + 2 made at set-up, then the grown one.
  EXPECT_EQ(manager->ActiveItems()[2]->Index(), 4);
}

TEST_F(Effects, AStoppedEffectReturnsByItselfAndIsReusedNext) {
  manager->Spawn(EParticleSystem::Merge, glm::vec3(0.0f));
  CParticleSystem* first = manager->ActiveItems().front();
  Frames(6);  // 0.1 s of emission, particles still alive
  EXPECT_EQ(manager->ActiveItems().size(), 1u);
  // With the six above this makes 26 frames, about 0.43 s, well past 0.3 s.
  Frames(20);  // the last particle has died
  EXPECT_TRUE(manager->ActiveItems().empty());
  EXPECT_EQ(Free(EParticleSystem::Merge), 2);
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(first->ActiveComponent(), nullptr);
  // First in, first out: the other free effect comes first, then the returned one.
  manager->Spawn(EParticleSystem::Merge, glm::vec3(0.0f));
  // The returned effect queued up behind the free one, so the spawn above takes the other effect
  // and this one takes the returned effect, which ends up last in the active list.
  manager->Spawn(EParticleSystem::Merge, glm::vec3(0.0f));
  EXPECT_EQ(manager->ActiveItems().back(), first);
  EXPECT_EQ(All(EParticleSystem::Merge), 2);
}

TEST_F(Effects, ReleaseStopsClearsAndHidesEveryPlayingEffect) {
  manager->Spawn(EParticleSystem::Merge, glm::vec3(0.0f));
  manager->Spawn(EParticleSystem::BuyUnit, glm::vec3(0.0f));
  Frames(1);
  // A copy, because Release empties the manager's own list and the effects are still inspected
  // afterwards.
  std::vector<CParticleSystem*> playing = manager->ActiveItems();
  manager->Release();
  EXPECT_TRUE(manager->ActiveItems().empty());
  EXPECT_EQ(Free(EParticleSystem::Merge), 2);
  EXPECT_EQ(Free(EParticleSystem::BuyUnit), 2);
  for (const CParticleSystem* effect : playing) {
    EXPECT_FALSE(effect->gameObject().activeSelf());
    for (const CParticleSystemComponent* emitter : effect->Components()) {
      EXPECT_TRUE(emitter->Particle()->isStopped());
      EXPECT_EQ(emitter->Particle()->particleCount(), 0);
    }
  }
  // Nothing is given back twice: a later update finds nothing to return.
  Frames(30);
  EXPECT_EQ(Free(EParticleSystem::Merge), 2);
}

TEST_F(Effects, OnlyTheArrivalPuffsAndAKindWithoutRecordDoesNothing) {
  manager->Spawn(EParticleSystem::Merge, glm::vec3(0.0f));
  manager->Spawn(EParticleSystem::BuyUnit, glm::vec3(0.0f));
  manager->Spawn(EParticleSystem::Victory, glm::vec3(0.0f));
  // The bare prefix counts sounds of any name, the next line only Puff. Both being 1 means that
  // three spawns made one sound and it was Puff.
  EXPECT_EQ(sounds.Count(platform::LogLevel::Info, "Sound "), 1);
  EXPECT_EQ(sounds.Count(platform::LogLevel::Info, "Sound Puff"), 1);
  EXPECT_EQ(manager->GetPool(EParticleSystem::Victory), nullptr);
  EXPECT_EQ(manager->ActiveItems().size(), 2u);
}

}  // namespace
}  // namespace Cobaltfern
