#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/particles/ParticleSystem.h"
#include "support/WorldFixture.h"

namespace platform {
namespace {

class ParticleSystemTest : public testsupport::WorldTest {
 protected:
  // A parent system with one child system, each emitting a burst for 0.1 s; particles live 0.2 s.
  void SetUp() override {
    WorldTest::SetUp();
    GameObject* root = GameObject::Create("Effect");
    parent = root->AddComponent<ParticleSystem>();
    child = GameObject::Create("Child", &root->transform())->AddComponent<ParticleSystem>();
    for (ParticleSystem* p : {parent, child}) {
      p->main.duration = 0.1f;
      p->main.startLifetime = 0.2f;
      p->emission.burst = 4;
      p->emission.rateOverTime = 0.0f;
    }
  }
  ParticleSystem* parent = nullptr;
  ParticleSystem* child = nullptr;
};

TEST_F(ParticleSystemTest, PlayReachesTheChildrenAndStoppedWaitsForTheLastParticle) {
  EXPECT_TRUE(parent->isStopped());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  EXPECT_EQ(child->particleCount(), 4);
  Frames(9);  // emission over, particles still alive
  EXPECT_FALSE(parent->isEmitting());
  EXPECT_FALSE(parent->isStopped());
  Frames(12);
  EXPECT_TRUE(parent->isStopped());
  EXPECT_TRUE(child->isStopped());
}

TEST_F(ParticleSystemTest, StopKeepsLivingParticlesAndClearRemovesThem) {
  parent->Play(false);
  EXPECT_FALSE(child->isPlaying());
  parent->Stop();
  EXPECT_FALSE(parent->isStopped());  // its burst still flies
  EXPECT_EQ(parent->particleCount(), 4);
  parent->Clear();
  EXPECT_TRUE(parent->isStopped());
}

TEST_F(ParticleSystemTest, EmissionOffEmitsNothing) {
  parent->emission.enabled = false;
  parent->main.loop = true;
  parent->emission.rateOverTime = 50.0f;
  parent->Play(false);
  Frames(30);
  EXPECT_EQ(parent->particleCount(), 0);
  EXPECT_TRUE(parent->isPlaying());
  parent->emission.enabled = true;
  Frames(30);
  EXPECT_GT(parent->particleCount(), 0);
}

}  // namespace
}  // namespace platform
