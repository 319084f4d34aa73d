// Sprite-sheet animation and the UI particle emitter, stepped frame by frame on the fixed clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/CSimplePool.h"
#include "engine/presentation/animation/CSimpleSheetAnimation.h"
#include "engine/presentation/animation/CUiSheetParticle.h"
#include "engine/presentation/animation/CUiSheetParticleModule.h"
#include "engine/presentation/ui/CUiQuadImage.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/NullRenderer.h"
#include "support/UiWorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::GameObject;
using platform::ui::RectTransform;

constexpr const char* kParticlePath = "Tests/SheetParticle";

// A particle with fixed timings: 0.1 s pop, 0.1 s stay, 0.2 s flight, no random range.
void BuildParticle(GameObject& root) {
  RectTransform& rect = platform::ui::EnsureRectTransform(root);
  rect.SetSizeDelta({40.0f, 40.0f});
  auto* particle = root.AddComponent<CUiSheetParticle>();
  RectTransform& imageRect = platform::ui::CreateUiObject("Image", &rect);
  imageRect.SetSizeDelta({40.0f, 40.0f});
  // The particle sits on the root and its image on this child. Nothing here links the two: the
  // particle finds the image itself.
  imageRect.gameObject().AddComponent<CUiQuadImage>();
  // Equal ends leave no room for chance, so a particle's life is 0.1 + 0.1 + 0.2 = 0.4 s, or 24
  // frames at 60 a second. The frame counts in the tests below build on this.
  particle->popDurationMinMax = {0.1f, 0.1f};
  particle->stayTimeMinMax = {0.1f, 0.1f};
  particle->moveDurationMinMax = {0.2f, 0.2f};
  particle->stayDistanceMinMax = {50.0f, 50.0f};
  particle->columns = 4;
}

// Gives each test a module with its particle template and a target to fly to, both on one canvas.
// Emissions start from module, and its runningParticles and freeParticles lists are what the tests
// watch.
class UiSheetParticlesTest : public testsupport::UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    if (!platform::Resources::HasTemplate(kParticlePath)) platform::Resources::RegisterTemplate(kParticlePath, BuildParticle);
    RectTransform& moduleRect = platform::ui::CreateUiObject("Module", &canvas->rectTransform());
    // The template is a child of the module, like the copies made from it, which is why Clones
    // leaves it out.
    GameObject* model = CBaseObjectInstantiator::CreateTemplate(kParticlePath, &moduleRect.transform());
    module = moduleRect.gameObject().AddComponent<CUiSheetParticleModule>();
    module->template_ = model->GetComponent<CUiSheetParticle>();
    module->useTimescale = true;
    RectTransform& targetRect = platform::ui::CreateUiObject("Target", &canvas->rectTransform());
    targetRect.SetAnchoredPosition({200.0f, 500.0f});
    target = &targetRect.gameObject();
    Frames(1);
  }

  // Counts running and pooled copies alike, since both stay under the module. A count that does
  // not grow means the pool was reused.
  int Clones() const {
    int n = 0;
    for (const platform::Transform* child : module->transform().children()) {
      if (child->gameObject().GetComponent<CUiSheetParticle>() != module->template_.Get()) ++n;
    }
    return n;
  }

  CUiSheetParticleModule* module = nullptr;
  GameObject* target = nullptr;
};

TEST(SheetColumns, FollowTheFractionOfTheSecondAndTheOffset) {
  struct Case {
    float seconds;
    float fps;
    int offset;
    int columns;
    int column;
  };
  // Only the fraction of the seconds counts: 2.5 s gives 0.5 * 30 = 15 and 15 mod 8 = 7, whereas
  // the full 75 would give 3.
  const Case cases[] = {
      {0.5f, 30.0f, 0, 8, 7},   // ceil(15) mod 8
      {2.5f, 30.0f, 0, 8, 7},   // the strip restarts every whole second
      {0.12f, 30.0f, 1, 4, 1},  // (ceil(3.6) + 1) mod 4
      {0.0f, 30.0f, 0, 8, 0},
      {0.5f, 30.0f, 0, 0, 0},   // no columns: nothing to step through
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CUiSheetParticle::ColumnAt(c.seconds, c.fps, c.offset, c.columns), c.column) << c.seconds;
    // The simple animation takes no offset, so the two functions can be compared only on rows
    // where it is 0.
    if (c.offset == 0) {
      EXPECT_EQ(CSimpleSheetAnimation::ColumnAt(c.seconds, static_cast<int>(c.fps), c.columns), c.column) << c.seconds;
    }
  }
}

TEST_F(UiSheetParticlesTest, SheetAnimationStepsTheImagesCellsFromTheFirstFrame) {
  RectTransform& rect = platform::ui::CreateUiObject("Strip", &canvas->rectTransform());
  auto* image = rect.gameObject().AddComponent<CUiQuadImage>();
  auto* animation = rect.gameObject().AddComponent<CSimpleSheetAnimation>();
  animation->columns = 8;
  animation->fps = 30;
  Frames(1);
  // Column 0 shows its cell too, not the whole strip.
  ASSERT_TRUE(image->HasUvRect());
  // Holds each column once per stay. The 90 frames are 1.5 s, about 45 cells at 30 a second, so
  // the lower limit of 20 leaves plenty of room.
  std::vector<int> columns;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    const int expected = CSimpleSheetAnimation::ColumnAt(platform::Time::timeSinceLevelLoad(), 30, 8);
    ASSERT_EQ(animation->currentColumn, expected);
    // Each of the 8 cells is 1/8 = 0.125 wide; column 3, for example, starts at 0.375.
    EXPECT_FLOAT_EQ(image->UvRect().x, 0.125f * static_cast<float>(expected));
    EXPECT_FLOAT_EQ(image->UvRect().width, 0.125f);
    if (columns.empty() || columns.back() != expected) columns.push_back(expected);
  }
  // At 60 frames a second and 30 cells a second, every cell of the strip shows in turn.
  EXPECT_GE(columns.size(), 20u);
  EXPECT_EQ(animation->uvs[0], glm::vec2(image->UvRect().x, 0.0f));
  EXPECT_EQ(animation->uvs[2], glm::vec2(image->UvRect().x + 0.125f, 1.0f));
}

TEST_F(UiSheetParticlesTest, QuadImageDrawsItsCellUnrotatedAtItsOwnSize) {
  RectTransform& rect = platform::ui::CreateUiObject("Coin", &canvas->rectTransform());
  rect.SetSizeDelta({40.0f, 20.0f});
  auto* image = rect.gameObject().AddComponent<CUiQuadImage>();
  image->SetUvRect({0.25f, 0.0f, 0.25f, 1.0f});
  // Turned by 45 degrees, the 40 by 20 box would have bounds of about 42.4 each way, so the sizes
  // below show that the rotation is left out.
  rect.transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
  platform::NullRenderer renderer;
  renderer.BeginFrame(720, 1280);
  platform::ui::Canvas::DrawAll(renderer);
  renderer.EndFrame();
  ASSERT_EQ(renderer.Frame().quads.size(), 1u);
  const platform::UiQuad& quad = renderer.Frame().quads[0];
  EXPECT_NEAR(quad.rect.width, 40.0f, 0.01f);
  EXPECT_NEAR(quad.rect.height, 20.0f, 0.01f);
  EXPECT_NEAR(quad.rect.x + quad.rect.width * 0.5f, 360.0f, 0.01f);
  EXPECT_EQ(quad.uv, (platform::Rect{0.25f, 0.0f, 0.25f, 1.0f}));
}

TEST_F(UiSheetParticlesTest, AnEmissionOfNoParticlesReleasesNothingAndNeverCallsBack) {
  int arrivals = 0;
  int completions = 0;
  module->Emit(0, 1.0f, glm::vec3(100.0f), target, [&](const auto&) { ++arrivals; },
               [&](const auto&) { ++completions; });
  Frames(120);
  EXPECT_TRUE(module->runningParticles.empty());
  EXPECT_EQ(Clones(), 0);
  EXPECT_EQ(arrivals, 0);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(module->emittingRoutine);
}

TEST_F(UiSheetParticlesTest, ReleasesEvenlyOverTheSpanAndReportsEachArrivalThenTheEnd) {
  std::vector<int> steps;
  std::vector<std::string> order;
  int finishedEvents = 0;
  module->OnParticleFinished.AddListener({this, [&](const CUiSheetParticleModule::SParticleModuleData&) {
                                            ++finishedEvents;
                                          }});
  const float start = platform::Time::timeSinceLevelLoad();
  // The callbacks read id by reference, so none may run before Emit has returned. With 0.4 s per
  // particle, the first arrival is many frames away.
  const platform::Guid id = module->Emit(
      20, 1.0f, glm::vec3(100.0f, 100.0f, 0.0f), target,
      [&](const CUiSheetParticleModule::SParticleModuleData& data) {
        EXPECT_EQ(data.Guid, id);
        steps.push_back(data.Step);
        order.push_back("arrival");
      },
      [&](const platform::Guid& done) {
        EXPECT_EQ(done, id);
        order.push_back("end");
      });
  int lastOut = 0;
  for (int frame = 0; frame < 60 * 2; ++frame) {
    Frames(1);
    // Released so far is what is flying plus what has arrived. It should follow 20 per second
    // within one: at 0.5 s that is 10, so 9 to 11 pass, and from 1 s on the expected count stays
    // at 20.
    const int out = static_cast<int>(module->runningParticles.size() + steps.size());
    const float elapsed = platform::Time::timeSinceLevelLoad() - start;
    EXPECT_LE(std::abs(static_cast<float>(out) - std::min(elapsed, 1.0f) * 20.0f), 1.0f) << elapsed;
    EXPECT_GE(out, lastOut);
    lastOut = out;
  }
  EXPECT_EQ(lastOut, 20);
  ASSERT_EQ(steps.size(), 20u);
  // Steps count from 1, and equal lifetimes make arrivals keep the order of release.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(steps[static_cast<std::size_t>(i)], i + 1);
  ASSERT_EQ(order.size(), 21u);
  EXPECT_EQ(order.back(), "end");
  EXPECT_EQ(finishedEvents, 20);
  EXPECT_FALSE(module->emittingRoutine);
  // Every particle went back to the pool, switched off.
  EXPECT_EQ(module->freeParticles.size(), static_cast<std::size_t>(Clones()));
  for (const auto& particle : module->freeParticles) EXPECT_FALSE(particle->gameObject().activeSelf());
}

TEST_F(UiSheetParticlesTest, NoTimeSpanReleasesEveryParticleAtOnce) {
  int completions = 0;
  module->Emit(12, 0.0f, glm::vec3(100.0f), target, nullptr, [&](const auto&) { ++completions; });
  // Out in the frame of the call, not a frame later (the span would otherwise divide 0 by 0).
  EXPECT_EQ(module->runningParticles.size(), 12u);
  for (const auto& running : module->runningParticles) EXPECT_TRUE(running.particle->gameObject().activeSelf());
  Frames(40);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(module->runningParticles.empty());
}

TEST_F(UiSheetParticlesTest, OverlappingEmissionsReportToTheirOwnCallbacksAndReuseThePool) {
  std::vector<int> first;
  std::vector<int> second;
  int firstEnd = 0;
  int secondEnd = 0;
  module->Emit(3, 0.0f, glm::vec3(100.0f), target, [&](const auto& d) { first.push_back(d.Step); },
               [&](const auto&) { ++firstEnd; });
  Frames(5);
  // The first three are only 5 frames into their 24, so none is free and the five here need new
  // copies: 3 + 5 = 8.
  module->Emit(5, 0.1f, glm::vec3(300.0f), target, [&](const auto& d) { second.push_back(d.Step); },
               [&](const auto&) { ++secondEnd; });
  Frames(60);
  EXPECT_EQ(first, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(second, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(firstEnd, 1);
  EXPECT_EQ(secondEnd, 1);
  const int made = Clones();
  EXPECT_EQ(made, 8);
  // A later emission takes the free particles before making copies.
  module->Emit(8, 0.0f, glm::vec3(100.0f), target);
  EXPECT_EQ(Clones(), made);
}

TEST_F(UiSheetParticlesTest, AParticlePopsStaysThenFliesToTheTarget) {
  module->Emit(1, 0.0f, glm::vec3(100.0f, 200.0f, 0.0f), target);
  ASSERT_EQ(module->runningParticles.size(), 1u);
  // Kept beyond the flight: a finished particle is switched off and pooled, not destroyed, so the
  // pointer is still good at the end of the test.
  CUiSheetParticle* particle = module->runningParticles[0].particle.Get();
  EXPECT_EQ(particle->start, glm::vec3(100.0f, 200.0f, particle->worldSpaceZ));
  EXPECT_NEAR(glm::length(particle->stayPos - particle->start), 50.0f, 0.01f);  // at scale 1
  // At 60 frames a second the pop ends at frame 6, the stay at 12 and the flight at 24.
  Frames(9);  // 0.15 s: staying where the pop's last step left it, on the way to its spot
  const glm::vec3 stayed = particle->transform().position();
  EXPECT_GT(glm::length(stayed - particle->start), 40.0f);
  EXPECT_LE(glm::length(stayed - particle->start), 50.0f);
  EXPECT_NEAR(glm::length(glm::normalize(stayed - particle->start) -
                          glm::normalize(particle->stayPos - particle->start)), 0.0f, 0.001f);
  EXPECT_GE(particle->currentAlpha, 0.99f);
  Frames(1);
  EXPECT_EQ(particle->transform().position(), stayed);
  Frames(10);  // 0.33 s: on the way
  const glm::vec3 goal = target->GetComponent<RectTransform>()->position();
  const float before = glm::length(particle->stayPos - goal);
  const float now = glm::length(particle->transform().position() - goal);
  EXPECT_LT(now, before);
  EXPECT_GT(now, 0.0f);
  Frames(10);
  EXPECT_TRUE(module->runningParticles.empty());
  EXPECT_FALSE(particle->gameObject().activeSelf());
}

TEST_F(UiSheetParticlesTest, ATargetDestroyedInFlightLeavesTheLastKnownPoint) {
  module->Emit(1, 0.0f, glm::vec3(100.0f), target);
  CUiSheetParticle* particle = module->runningParticles[0].particle.Get();
  Frames(15);  // 0.25 s: flying
  const glm::vec3 lastKnown = particle->lastKnownTargetPos;
  platform::World::Destroy(target);
  Frames(1);
  ASSERT_FALSE(particle->targetObject);
  Frames(4);  // 0.33 s, still flying, toward the point it last saw
  EXPECT_EQ(particle->lastKnownTargetPos, lastKnown);
  bool arrivedOnce = false;
  module->OnParticleFinished.AddListener({this, [&](const auto&) { arrivedOnce = true; }});
  glm::vec3 last = particle->transform().position();
  while (!arrivedOnce) {
    // Read before the frame is stepped, so that last is still the final point in flight when the
    // arrival event comes in that frame.
    last = particle->transform().position();
    Frames(1);
  }
  // Its last step was most of the way from its spot to the point it last saw.
  const glm::vec3 way = lastKnown - particle->stayPos;
  const glm::vec3 done = last - particle->stayPos;
  EXPECT_NEAR(glm::length(glm::normalize(done) - glm::normalize(way)), 0.0f, 0.001f);
  // The flight takes 12 frames, so the last point before arrival is about 11 of them in, near 0.92
  // at an even pace; 0.85 leaves some room.
  EXPECT_GT(glm::length(done) / glm::length(way), 0.85f);
}

TEST_F(UiSheetParticlesTest, AForcedBlendOutTakesRunningParticlesAwayAndEndsTheEmission) {
  int arrivals = 0;
  int completions = 0;
  module->Emit(10, 1.0f, glm::vec3(100.0f), target, [&](const auto&) { ++arrivals; },
               [&](const auto&) { ++completions; });
  Frames(15);
  const int out = static_cast<int>(module->runningParticles.size()) + arrivals;
  // At 0.25 s of a 1 s span some particles are out and some still held back. The test needs both:
  // the first to take away, the others to prove that nothing more is released.
  ASSERT_GT(out, 0);
  ASSERT_LT(out, 10);
  module->SetForcedBlendOut(0.3f);
  EXPECT_TRUE(module->BlendOutForced);
  EXPECT_FALSE(module->emittingRoutine);
  Frames(1);
  EXPECT_TRUE(module->runningParticles.empty());
  // A particle taken away still counts as an arrival, so the emission can finish and call back
  // once.
  EXPECT_EQ(arrivals, out);  // nothing more released
  EXPECT_EQ(completions, 1);
  // Goes beyond the rest of the 1 s span, where the remaining particles would have been released.
  Frames(60);
  EXPECT_EQ(arrivals, out);
}

TEST_F(UiSheetParticlesTest, SpriteAndSpeedReachFreeParticlesTheTemplateAndLaterCopies) {
  module->Emit(2, 0.0f, glm::vec3(100.0f), target);
  Frames(30);
  ASSERT_EQ(module->freeParticles.size(), 2u);
  platform::Sprite sprite;
  sprite.texture = platform::Textures::White();
  sprite.rect = {0.0f, 0.0f, 1.0f, 1.0f};
  module->SetSprite(sprite, false, false);
  module->SetMoveSpeedMod(2.0f);
  // Two of the three come from the pool and the third is a fresh copy, so both routes are covered.
  module->Emit(3, 0.0f, glm::vec3(100.0f), target);
  ASSERT_EQ(module->runningParticles.size(), 3u);
  for (const auto& running : module->runningParticles) {
    EXPECT_EQ(running.particle->image->sprite().texture, sprite.texture);
    // The modifier multiplies the duration, 0.2 * 2 = 0.4 s, so a larger value makes the flight
    // slower.
    EXPECT_FLOAT_EQ(running.particle->moveDuration, 0.4f);
  }
}

}  // namespace
}  // namespace ZuvoEngine
