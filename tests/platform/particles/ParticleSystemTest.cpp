/*
 * Checks when particle systems play, emit and stop, and what they hand to the renderer. The
 * fixture makes a parent and a child system with the same short burst, so a test can tell a call
 * that spreads to children from one that does not. Time advances either by world frames or by
 * Simulate on one system. Positions, sizes and colours are read from what a recording renderer
 * receives in a draw, not from the systems' own storage.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/NullRenderer.h"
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
  // No frame has run yet: the burst is emitted within Play.
  EXPECT_EQ(child->particleCount(), 4);
  Frames(9);  // emission over, particles still alive
  EXPECT_FALSE(parent->isEmitting());
  EXPECT_FALSE(parent->isStopped());
  // The first 9 frames must last longer than the 0.1 s of emission but end before the last
  // particle dies; these 12 must outlast the 0.2 s lifetime.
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
  // Looping keeps the system playing past its 0.1 s duration, so switching emission on later takes
  // effect without another Play.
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

// The particles `system` would draw now, as a camera pass records them.
std::vector<Particle> Drawn(const ParticleSystem& system) {
  // The renderer is local and its particle list is returned as a copy, so each call starts empty
  // and results from earlier calls stay valid.
  NullRenderer renderer;
  renderer.BeginFrame(100, 100);
  renderer.SetCamera(CameraState{});
  system.Draw(renderer);
  renderer.EndFrame();
  return renderer.Frame().particles;
}

TEST_F(ParticleSystemTest, EmittingLeavesTheGlobalGeneratorAlone) {
  // The battle draws its chances from the global generator: how many particles the effects
  // emit must not change them.
  Random::InitState(7);
  const auto before = Random::Global().State();
  parent->emission.rateOverTime = 200.0f;
  parent->Play();
  Frames(5);
  // More than the burst of 4 proves that the rate emitted too; without it an unchanged generator
  // would say little.
  ASSERT_GT(parent->particleCount(), 4);
  EXPECT_EQ(Random::Global().State(), before);
}

TEST_F(ParticleSystemTest, ShapesAimTheParticles) {
  struct Case {
    ParticleSystem::ShapeModule::Kind kind;
    const char* name;
    bool (*fits)(glm::vec3 direction);
  };
  using Kind = ParticleSystem::ShapeModule::Kind;
  // The cone allows half a degree beyond its 20 for rounding. A ring direction with y below 0.25
  // rises less than about 14.5 degrees from the ground.
  const Case cases[] = {
      // The effect's forward is turned to +x; the cone is 20 degrees wide.
      {Kind::Cone, "cone", [](glm::vec3 d) { return d.x > std::cos(glm::radians(20.5f)); }},
      {Kind::Ring, "ring", [](glm::vec3 d) { return d.y >= 0.0f && d.y < 0.25f; }},
      {Kind::Hemisphere, "hemisphere", [](glm::vec3 d) { return d.y > 0.0f; }},
  };
  parent->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  parent->emission.burst = 40;
  // The cap equals the burst, so all 40 particles fit and none is left over from another shape.
  parent->main.maxParticles = 40;
  for (const Case& c : cases) {
    parent->Clear(false);
    parent->Stop(false);
    parent->shape.kind = c.kind;
    parent->Play(false);
    // Long enough to carry the particles off the emitter, so that they have a direction, and
    // shorter than their 0.2 s life, so that all 40 are still there.
    parent->Simulate(0.05f);
    const std::vector<Particle> drawn = Drawn(*parent);
    ASSERT_EQ(drawn.size(), 40u) << c.name;
    for (const Particle& p : drawn) {
      const glm::vec3 d = glm::normalize(p.position - parent->transform().position());
      EXPECT_TRUE(c.fits(d)) << c.name << ": " << d.x << " " << d.y << " " << d.z;
    }
  }
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheLifetime) {
  parent->main.startLifetime = 1.0f;
  parent->main.startSize = 0.5f;
  parent->main.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
  parent->emission.burst = 1;
  parent->Play(false);
  parent->Simulate(0.5f);
  std::vector<Particle> drawn = Drawn(*parent);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].size, 0.5f, 1e-4f);
  EXPECT_NEAR(drawn[0].color.a, 0.5f, 1e-3f) << "without colour over lifetime only the alpha fades";
  EXPECT_NEAR(drawn[0].color.r, 1.0f, 1e-4f);

  parent->sizeOverLifetime = {true, 1.0f, 3.0f};
  parent->colorOverLifetime = {true, {0.0f, 0.0f, 1.0f, 0.0f}};
  // Drawn again without simulating: the modules apply at draw time to living particles. Half the
  // life has passed, so the size factor between 1 and 3 is 2 and 0.5 becomes 1.0. The colour
  // blends from the start colour to the end colour; multiplying them would leave blue at 0.
  drawn = Drawn(*parent);
  EXPECT_NEAR(drawn[0].size, 1.0f, 1e-3f);
  EXPECT_NEAR(drawn[0].color.r, 0.5f, 1e-3f);
  EXPECT_NEAR(drawn[0].color.b, 0.5f, 1e-3f);
  EXPECT_NEAR(drawn[0].color.a, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace platform
