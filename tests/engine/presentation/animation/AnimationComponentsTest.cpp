/*
 * Exercises a typewriter label, a sprite flip book, random animator parameters, an event
 * forwarder, a second UV channel and a menu show/hide routine. The tests build objects in a small
 * world, then step frames at 60 a second or call the component directly, and compare what reaches
 * the label, sprite, animator or mesh. Typewriter runs report their end through a local flag held
 * by reference, so it must be cleared before the next play.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/presentation/animation/CAnimEvent.h"
#include "engine/presentation/animation/CAnimationPlayRandom.h"
#include "engine/presentation/animation/CGradualTextEffect.h"
#include "engine/presentation/animation/CImageFramesAnimator.h"
#include "engine/presentation/animation/CMenuAnimator.h"
#include "engine/presentation/animation/CUiSecondUv.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::GameObject;

class AnimationComponentsTest : public testsupport::WorldTest {
 protected:
  // A typewriter on a label `width` canvas units wide.
  CGradualTextEffect& MakeTypewriter(float width = 1000.0f) {
    platform::ui::RectTransform& rect = platform::ui::CreateUiObject("Label");
    rect.SetSizeDelta(glm::vec2(width, 200.0f));
    auto* label = rect.gameObject().AddComponent<platform::ui::Text>();
    auto* effect = rect.gameObject().AddComponent<CGradualTextEffect>();
    effect->textLabel = label;
    return *effect;
  }

  // Every text the label showed, frame by frame, without repeats, until `done` or 600 frames.
  static std::vector<std::string> Shown(CGradualTextEffect& effect, const bool& done) {
    // The list starts with the text already on the label, because DoPlayAnim types its first step
    // before it returns. The label is compared only with the last entry, and done is a reference
    // so that the completion callback ends the loop.
    std::vector<std::string> shown{effect.Text()->text()};
    for (int i = 0; i < 600 && !done; ++i) {
      Frames(1);
      if (effect.Text()->text() != shown.back()) shown.push_back(effect.Text()->text());
    }
    return shown;
  }
};

TEST_F(AnimationComponentsTest, TypewriterTypesStepsOfItsTickAndThenCompletes) {
  CGradualTextEffect& effect = MakeTypewriter();
  effect.SetText("ab cd");
  EXPECT_EQ(effect.Text()->text(), "");  // laid out and emptied, ready to type
  bool done = false;
  int lastChange = -1;
  int completedAt = -1;
  std::string last;
  effect.DoPlayAnim([&] { done = true; });
  EXPECT_TRUE(effect.IsRunning());
  std::vector<std::string> shown{effect.Text()->text()};
  for (int frame = 0; frame < 60 && !done; ++frame) {
    Frames(1);
    if (effect.Text()->text() != shown.back()) {
      shown.push_back(effect.Text()->text());
      lastChange = frame;
    }
    if (done) completedAt = frame;
  }
  // Five characters in steps of two end at 2, 4 and 5, so the last step is a short one. The test
  // does not set charactersPerTick, so this also pins its default.
  EXPECT_EQ(shown, (std::vector<std::string>{"ab", "ab c", "ab cd"}));
  ASSERT_TRUE(done);
  EXPECT_GT(completedAt, lastChange);  // the last step also waits its delay
  EXPECT_FALSE(effect.IsRunning());
  EXPECT_EQ(effect.Text()->text(), "ab cd");
}

TEST_F(AnimationComponentsTest, TypewriterKeepsTheTagsOfWhatIsTyped) {
  CGradualTextEffect& effect = MakeTypewriter();
  // Only a and b count as typed characters, so one per tick gives two steps and the opening tag
  // comes along with the first.
  effect.charactersPerTick = 1;
  effect.SetText("<b>ab</b>");
  bool done = false;
  effect.DoPlayAnim([&] { done = true; });
  // A tag that starts where the typed text ends (the closing one) is not put back.
  EXPECT_EQ(Shown(effect, done), (std::vector<std::string>{"<b>a", "<b>ab"}));

  effect.SetText("x <color=red>yz</color> w");
  done = false;
  effect.charactersPerTick = 2;
  effect.DoPlayAnim([&] { done = true; });
  // The visible text is x yz w, six characters in steps of two. At 2 the colour tag starts just
  // where typing ends and is left out; at 4 it is included but its closing tag is left out; at 6
  // both are inside the text.
  EXPECT_EQ(Shown(effect, done),
            (std::vector<std::string>{"x ", "x <color=red>yz", "x <color=red>yz</color> w"}));
}

TEST_F(AnimationComponentsTest, TypewriterTypesLineByLine) {
  CGradualTextEffect& effect = MakeTypewriter(60.0f);  // room for one short word a line
  effect.charactersPerTick = 3;
  effect.SetText("<b>ab cd</b>");
  // The layout is filled in by SetText, one entry per line. The expected steps below only make
  // sense if the width really breaks the text in two, so the test stops here otherwise.
  ASSERT_TRUE(effect.targetTextBlock.has_value());
  ASSERT_EQ(effect.targetTextBlock->size(), 2u);
  bool done = false;
  effect.DoPlayAnim([&] { done = true; });
  // A tick of three does not spill into the next line: each line has two characters, so each step
  // ends at its line's end. The space at the wrap is replaced by a line break.
  EXPECT_EQ(Shown(effect, done), (std::vector<std::string>{"<b>ab", "<b>ab\ncd"}));

  // A line break in the text starts a new line too.
  effect.SetText("ab\ncd");
  done = false;
  effect.DoPlayAnim([&] { done = true; });
  EXPECT_EQ(Shown(effect, done), (std::vector<std::string>{"ab", "ab\ncd"}));
}

TEST_F(AnimationComponentsTest, TypewriterSurvivesBadSettingsAndStaleLayouts) {
  CGradualTextEffect& effect = MakeTypewriter();
  platform::LogCapture log;
  effect.charactersPerTick = 0;  // would never advance
  effect.SetText("abc");
  bool done = false;
  effect.DoPlayAnim([&] { done = true; });
  EXPECT_EQ(Shown(effect, done), (std::vector<std::string>{"a", "ab", "abc"}));
  EXPECT_TRUE(done);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "never ends"), 1);

  // A forced text keeps the layout of the longer text before it.
  effect.charactersPerTick = 2;
  effect.SetText("a longer line");
  // The layout still describes 13 characters while the string has two, so typing has to stop at
  // the end of the real text. The forced text also appears at once, without playing.
  effect.SetText("ab", true);
  EXPECT_EQ(effect.Text()->text(), "ab");
  done = false;
  effect.DoPlayAnim([&] { done = true; });
  Shown(effect, done);
  EXPECT_TRUE(done);
  EXPECT_EQ(effect.Text()->text(), "ab");

  // Nothing to type: done at once, nothing left running.
  effect.SetText("");
  done = false;
  effect.DoPlayAnim([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_FALSE(effect.IsRunning());

  // Stopped and emptied.
  effect.SetText("abcdef");
  done = false;
  effect.DoPlayAnim([&] { done = true; });
  effect.ResetAnimation(true);
  Frames(30);
  EXPECT_FALSE(done);
  EXPECT_FALSE(effect.IsRunning());
  EXPECT_EQ(effect.Text()->text(), "");
}

TEST_F(AnimationComponentsTest, FlipBookShowsEachFrameForItsTime) {
  CImageFramesAnimator* animator = nullptr;
  platform::ui::Image* image = nullptr;
  {
    platform::World::ConstructionScope scope;
    platform::ui::RectTransform& rect = platform::ui::CreateUiObject("Flame");
    image = rect.gameObject().AddComponent<platform::ui::Image>();
    animator = rect.gameObject().AddComponent<CImageFramesAnimator>();
    animator->image = image;
    for (platform::TextureId id : {1u, 2u, 3u}) {
      platform::Sprite sprite;
      sprite.texture = id;
      animator->frames.push_back(sprite);
    }
    animator->frameDefaultTime = 0.1f;
    // The first number is an index from 0, so 1 means the second sprite, texture 2. Frames without
    // an entry use frameDefaultTime.
    animator->frameInfo = {{1, 0.5f}, {1, 9.0f}};  // the second time for frame 1 is ignored
  }
  // Frames each sprite shows for, in order.
  auto run = [&](int frames) {
    std::vector<std::pair<platform::TextureId, int>> spans;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      const platform::TextureId shown = image->sprite().texture;
      if (spans.empty() || spans.back().first != shown) {
        spans.push_back({shown, 1});
      } else {
        ++spans.back().second;
      }
    }
    return spans;
  };
  // At 60 frames a second one round takes 6 + 30 + 6 = 42 frames. Fifty frames therefore reach the
  // second round: 6 more of texture 1, then 2 of texture 2.
  const auto spans = run(50);
  ASSERT_GE(spans.size(), 4u);
  EXPECT_EQ(spans[0].first, 1u);
  EXPECT_EQ(spans[0].second, 6);  // 0.1 s
  EXPECT_EQ(spans[1].first, 2u);
  EXPECT_EQ(spans[1].second, 30);  // 0.5 s
  EXPECT_EQ(spans[2].first, 3u);
  EXPECT_EQ(spans[2].second, 6);
  EXPECT_EQ(spans[3].first, 1u);

  // Switched off and on again in one frame, in the middle of frame 1's long wait: from the
  // first frame, at the same pace (the old run does not go on beside the new one).
  run(10);
  ASSERT_EQ(image->sprite().texture, 2u);
  // The wait for texture 2 is now 12 frames into its 30. No frame passes between the two calls, so
  // an old run that only noticed the disabling in a later frame would still be alive.
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  EXPECT_EQ(image->sprite().texture, 1u);
  const auto again = run(42);
  ASSERT_GE(again.size(), 3u);
  EXPECT_EQ(again[0], (std::pair<platform::TextureId, int>{1u, 5}));  // the frame of the switch showed it too
  EXPECT_EQ(again[1], (std::pair<platform::TextureId, int>{2u, 30}));
  EXPECT_EQ(again[2].first, 3u);
}

TEST_F(AnimationComponentsTest, FlipBookWithoutFramesLogsAndStaysStill) {
  platform::LogCapture log;
  GameObject* go = &platform::ui::CreateUiObject("Empty").gameObject();
  auto* animator = go->AddComponent<CImageFramesAnimator>();
  Frames(3);
  EXPECT_FALSE(animator->isRunning);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "no frames"), 1);
}

TEST_F(AnimationComponentsTest, RandomVariantBehavioursSetTheirParameter) {
  platform::Animator* animator = GameObject::Create("Unit")->AddComponent<platform::Animator>();
  animator->AddState("Idle");
  animator->AddState("Attack");
  auto random = std::make_shared<CAnimationPlayRandom>();
  random->parameter = "Variant";
  random->ids = {3, 5, 7};
  auto blend = std::make_shared<CAnimationPlayRandomBlend>();
  blend->parameter = "Blend";
  blend->ids = {1, 2};
  animator->AddBehaviour("Attack", random);
  animator->AddBehaviour("Attack", blend);
  std::set<int> seen;
  std::set<float> blends;
  // Random picks can repeat, so the loop is long enough to make a missing value practically
  // impossible: with even odds, 60 picks from two blends all agree about once in 2 to the power of
  // 59.
  for (int i = 0; i < 60; ++i) {
    animator->Play("Attack");
    seen.insert(animator->GetInteger("Variant"));
    blends.insert(animator->GetFloat("Blend"));
    animator->Play("Idle");  // leaving the state picks again
    seen.insert(animator->GetInteger("Variant"));
  }
  EXPECT_EQ(seen, (std::set<int>{3, 5, 7}));
  EXPECT_EQ(blends, (std::set<float>{1.0f, 2.0f}));
  EXPECT_EQ(random->parameterHash, platform::Animator::StringToHash("Variant"));
}

TEST_F(AnimationComponentsTest, RandomVariantWithoutIdsLogsOnceAndLeavesTheParameter) {
  platform::LogCapture log;
  platform::Animator* animator = GameObject::Create("Unit")->AddComponent<platform::Animator>();
  animator->AddState("Idle");
  animator->AddState("Attack");
  auto random = std::make_shared<CAnimationPlayRandom>();
  random->parameter = "Variant";
  animator->AddBehaviour("Attack", random);
  animator->SetInteger("Variant", 4);
  for (int i = 0; i < 3; ++i) {
    animator->Play("Attack");
    animator->Play("Idle");
  }
  EXPECT_EQ(animator->GetInteger("Variant"), 4);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Idcka por generovaní na CAnimationPlayRandom nemuzou byt prazdna!"), 1);
}

TEST_F(AnimationComponentsTest, AnimEventForwardsTheAnimatorsEvents) {
  CAnimEvent* forwarder = nullptr;
  platform::Animator* animator = nullptr;
  {
    platform::World::ConstructionScope scope;
    GameObject* go = GameObject::Create("Chest");
    animator = go->AddComponent<platform::Animator>();
    animator->AddState("Anim", 1.0f, false);
    animator->AddEvent("Anim", 0.5f, "anim_OnEvent", 7);
    forwarder = go->AddComponent<CAnimEvent>();
  }
  std::vector<int> raised;
  struct Listener {
    std::vector<int>* raised;
    // Reads the id from the component during the callback, so the component has to store it before
    // it raises the event.
    void OnEvent(CAnimEvent* e) { raised->push_back(e->CurretnEventId); }
  } listener{&raised};
  forwarder->actionEvent.AddListener({&listener, &Listener::OnEvent});
  animator->Update(0.6f);
  EXPECT_EQ(forwarder->CurretnEventId, 7);
  EXPECT_EQ(raised, (std::vector<int>{7}));
}

TEST_F(AnimationComponentsTest, SecondUvRunsAcrossTheImage) {
  GameObject* go = &platform::ui::CreateUiObject("Bar").gameObject();
  auto* image = go->AddComponent<platform::ui::Image>();
  auto* uv = go->AddComponent<CUiSecondUv>();
  ASSERT_EQ(uv->image.Get(), image);

  image->SetFillAmount(0.5f);
  std::vector<SUiVertex> quad(4);
  uv->ModifyMesh(quad);
  // Vertices go bottom-left, top-left, top-right, bottom-right. With half the fill, the right-hand
  // corners stop at 0.5 and not at 1.
  EXPECT_EQ(quad[0].uv1, glm::vec4(0, 0, 0, 0));
  EXPECT_EQ(quad[1].uv1, glm::vec4(0, 1, 0, 0));
  EXPECT_EQ(quad[2].uv1, glm::vec4(0.5f, 1, 0, 0));
  EXPECT_EQ(quad[3].uv1, glm::vec4(0.5f, 0, 0, 0));

  // Sliced: positions across the grid from vertex 0 to the far corner, vertex 34.
  image->type = platform::ui::ImageType::Sliced;
  std::vector<SUiVertex> grid(36);
  for (std::size_t i = 0; i < grid.size(); ++i) {
    // Vertex i gets column i % 6 and row i / 6, so 34 would land at (80, 50); the step after the
    // loop moves it to (100, 50) to span the whole grid.
    grid[i].position = glm::vec3(static_cast<float>(i % 6) * 20.0f, static_cast<float>(i / 6) * 10.0f, 0.0f);
  }
  grid[34].position = glm::vec3(100.0f, 50.0f, 0.0f);
  uv->ModifyMesh(grid);
  EXPECT_EQ(grid[0].uv1, glm::vec4(0, 0, 0, 0));
  EXPECT_EQ(grid[34].uv1, glm::vec4(1, 1, 0, 0));
  // Vertex 7 is at (20, 10) of (100, 50), which gives 0.2 both ways.
  EXPECT_EQ(grid[7].uv1, glm::vec4(0.2f, 0.2f, 0, 0));

  // A sliced image drawn as one quad has no vertex 34: its own corners are used.
  std::vector<SUiVertex> plain = {{{0, 0, 0}}, {{0, 10, 0}}, {{40, 10, 0}}, {{40, 0, 0}}};
  uv->ModifyMesh(plain);
  EXPECT_EQ(plain[2].uv1, glm::vec4(1, 1, 0, 0));
  std::vector<SUiVertex> none;
  uv->ModifyMesh(none);
}

// A menu element with no real animation: Show and Hide start a countdown of frames_ and Tick takes
// one off, so IsActive turns false after that many ticks. The calls are recorded in order, so a
// test can check what the routine asked for.
class FakeElement : public CMenuAnimator::IAnimatedElement {
 public:
  explicit FakeElement(int frames) : frames_(frames) {}
  bool IsActive() const override { return left_ > 0; }
  void Show(platform::Component&, std::string_view name, std::optional<float>) override {
    calls.push_back("show " + std::string(name));
    left_ = frames_;
  }
  void Hide(platform::Component&, std::string_view name) override {
    calls.push_back("hide " + std::string(name));
    left_ = frames_;
  }
  void Stop() override {
    calls.push_back("stop");
    left_ = 0;
  }
  void Tick() {
    if (left_ > 0) --left_;
  }
  std::vector<std::string> calls;

 private:
  int frames_;
  int left_ = 0;
};

// Counts the elements down once per frame from inside the world's update, and also serves as the
// component that hosts the menu routine. It holds plain pointers, so the elements must outlive the
// frames that are stepped.
struct Ticker : platform::Component {
  std::vector<FakeElement*> elements;
  void OnUpdate() override {
    for (FakeElement* e : elements) e->Tick();
  }
};

TEST_F(AnimationComponentsTest, MenuAnimatorWaitsForEveryElement) {
  auto* host = GameObject::Create("Menu")->AddComponent<Ticker>();
  FakeElement quick(2);
  FakeElement slow(10);
  host->elements = {&quick, &slow};
  std::vector<CMenuAnimator::IAnimatedElement*> elements{&quick, &slow};
  platform::RoutineHandle slot;
  std::vector<std::string> events;
  CMenuAnimator::PlayAnim(slot, *host, [&] { events.push_back("start"); }, [&] { events.push_back("end"); },
                          elements, true, "Show");
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(CMenuAnimator::IsAnimPlaying(elements));
  // After 5 frames quick is long finished but slow still has 5 to go, so end must not come yet.
  // The next 10 take slow past its end.
  Frames(5);
  EXPECT_EQ(events.size(), 1u);
  Frames(10);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  EXPECT_FALSE(CMenuAnimator::IsAnimPlaying(elements));

  // Playing again replaces the routine; stopping ends it without its end callback.
  CMenuAnimator::PlayAnim(slot, *host, {}, [&] { events.push_back("end 2"); }, elements, false, "Hide");
  CMenuAnimator::PlayAnim(slot, *host, {}, [&] { events.push_back("end 3"); }, elements, false, "Hide");
  CMenuAnimator::StopAnim(slot, *host, elements);
  Frames(20);
  EXPECT_EQ(events.back(), "end");
  // Two hides in a row without a stop between them: replacing a routine does not stop the
  // elements, only StopAnim does.
  EXPECT_EQ(quick.calls, (std::vector<std::string>{"show Show", "hide Hide", "hide Hide", "stop"}));

  // No elements: the end callback runs at once.
  bool ended = false;
  CMenuAnimator::PlayAnim(slot, *host, {}, [&] { ended = true; }, {}, true, "Show");
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace ZuvoEngine
