#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/presentation/audio/CAudioSourcePool.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "tests/engine/presentation/audio/AudioTestSupport.h"

namespace ZuvoEngine::audiotest {
namespace {

int IndexOf(CAudioSourcePool& pool, const CAudioSourceWrapper* wrapper) {
  for (int i = 0; i < pool.Count(); ++i) {
    if (pool.At(i) == wrapper) return i;
  }
  return -1;
}

TEST_F(AudioControllerTest, ThePoolLivesUnderItsHolderWithOneSharedTimer) {
  CAudioSourcePool& pool = *controller->AudioSourcePool();
  EXPECT_EQ(pool.Count(), 4);
  platform::Transform* holder = controller->poolHolder;
  ASSERT_NE(holder->Find(CAudioSourcePool::TimerObjectName), nullptr);
  EXPECT_NE(holder->Find(CAudioSourcePool::TimerObjectName)->gameObject().GetComponent<CTimer>(), nullptr);
  for (int i = 0; i < pool.Count(); ++i) {
    CAudioSourceWrapper* wrapper = pool.At(i);
    EXPECT_EQ(wrapper->transform().parent(), holder);
    EXPECT_EQ(wrapper->gameObject().name(), "AudioSourcePooledObject");
    EXPECT_FALSE(wrapper->Source()->enabled());
    EXPECT_FALSE(wrapper->Source()->playOnAwake);
    EXPECT_FALSE(wrapper->IsUsed());
  }
}

// All busy: the next request adds 5 and takes the first new one; the following requests take
// the other new ones in order, and the stored index stays on the wrapper handed out.
TEST_F(AudioControllerTest, ThePoolGrowsByFiveAndHandsOutTheNewOnesInOrder) {
  CAudioSourcePool& pool = *controller->AudioSourcePool();
  for (int i = 0; i < 4; ++i) ASSERT_NE(Play(ESound::Music), nullptr);
  EXPECT_EQ(pool.Count(), 4);
  std::vector<int> taken;
  for (int i = 0; i < 6; ++i) {
    CAudioSourceWrapper* wrapper = Play(ESound::Music);
    ASSERT_NE(wrapper, nullptr);
    taken.push_back(IndexOf(pool, wrapper));
    EXPECT_EQ(pool.LastUsedSourceIndex(), taken.back());
    EXPECT_LT(pool.LastUsedSourceIndex(), pool.Count());
  }
  EXPECT_EQ(taken, (std::vector<int>{4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(pool.Count(), 14);
}

// The search goes round from the one after the last handed out, and comes back to the last one
// itself when it is the only free wrapper, instead of growing.
TEST_F(AudioControllerTest, TheSearchRotatesAndConsidersTheLastUsedOne) {
  CAudioSourcePool& pool = *controller->AudioSourcePool();
  std::vector<CAudioSourceWrapper*> playing;
  for (int i = 0; i < 4; ++i) playing.push_back(Play(ESound::Music));
  std::vector<int> order;
  for (CAudioSourceWrapper* w : playing) order.push_back(IndexOf(pool, w));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0}));

  playing[3]->StopPlaying();  // index 0, the last handed out, is the only free one
  EXPECT_EQ(IndexOf(pool, Play(ESound::Music)), 0);
  EXPECT_EQ(pool.Count(), 4);
}

TEST_F(AudioControllerTest, ADestroyedPooledObjectIsReplaced) {
  CAudioSourcePool& pool = *controller->AudioSourcePool();
  platform::World::DestroyImmediate(&pool.At(1)->gameObject());
  EXPECT_EQ(pool.At(1), nullptr);
  CAudioSourceWrapper* wrapper = Play(ESound::Hit);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(pool.At(1), wrapper);
  EXPECT_EQ(wrapper->transform().parent(), controller->poolHolder);
  EXPECT_EQ(pool.Count(), 4);
}

// The clean-up waits for the clip's length at its pitch, in unscaled time: a paused game (time
// scale 0) still frees its voices, and a clip played slower is not cut short.
TEST_F(AudioControllerTest, TheCleanUpWaitsForTheClipAtItsPitchInUnscaledTime) {
  struct Case {
    const char* name;
    float pitch;
    float duration;   // override, -1 none
    int framesAlive;  // still playing after these frames
  };
  // Shot is a 1 s clip: 60 frames at pitch 1.
  const Case cases[] = {
      {"pitch 1", 1.0f, -1.0f, 58},
      {"pitch 2", 2.0f, -1.0f, 28},
      {"pitch 0.5", 0.5f, -1.0f, 118},
      {"override 0.5 s", 1.0f, 0.5f, 28},
  };
  platform::Time::SetTimeScale(0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Config(ESound::Shot).pitch = {c.pitch, c.pitch};
    CAudioSourceWrapper* wrapper = Play(ESound::Shot, false, c.duration);
    ASSERT_NE(wrapper, nullptr);
    int ended = 0;
    wrapper->OnStoppedPlaying.AddListener({this, [&ended](IAudioSourceHandler*) { ++ended; }});
    Frames(c.framesAlive);
    EXPECT_TRUE(wrapper->IsUsed());
    EXPECT_EQ(ended, 0);
    Frames(4);
    EXPECT_FALSE(wrapper->IsUsed());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(wrapper->OnStoppedPlaying.ListenerCount(), 0u);
  }
  platform::Time::SetTimeScale(1.0f);
  // A looped sound has no timer: only a stop ends it.
  CAudioSourceWrapper* loop = Play(ESound::Loop, true);
  EXPECT_FALSE(loop->CleanupTimer().has_value());
  Frames(120);
  EXPECT_TRUE(loop->IsUsed());
}

// A sound stopped early takes its timer with it, so the next sound on the same wrapper plays to
// its own end.
TEST_F(AudioControllerTest, AnEarlyStopCancelsTheCleanUpTimer) {
  MakeController(1);
  CAudioSourceWrapper* first = Play(ESound::Shot);  // 1 s
  ASSERT_NE(first, nullptr);
  Frames(12);
  first->StopPlaying();
  EXPECT_FALSE(first->CleanupTimer().has_value());
  Frames(6);
  CAudioSourceWrapper* second = Play(ESound::Shot);
  ASSERT_EQ(second, first);
  Frames(50);  // past the first sound's end (60 frames after it started)
  EXPECT_TRUE(second->IsUsed());
  Frames(12);
  EXPECT_FALSE(second->IsUsed());
}

TEST_F(AudioControllerTest, CleaningUpAFreeWrapperDoesNothing) {
  CAudioSourceWrapper* wrapper = controller->AudioSourcePool()->At(0);
  int ended = 0;
  wrapper->OnStoppedPlaying.AddListener({this, [&ended](IAudioSourceHandler*) { ++ended; }});
  wrapper->DoCleanUp();
  wrapper->StopWhilePlayingSfx(true);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(wrapper->OnStoppedPlaying.ListenerCount(), 1u);
}

TEST_F(AudioControllerTest, AStopFromTheEndListenerDoesNotRecurse) {
  CAudioSourceWrapper* wrapper = Play(ESound::Hit);
  ASSERT_NE(wrapper, nullptr);
  int ended = 0;
  wrapper->OnStoppedPlaying.AddListener({this, [&ended, wrapper](IAudioSourceHandler*) {
                                           ++ended;
                                           wrapper->StopPlaying();
                                         }});
  wrapper->StopPlaying();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(wrapper->IsUsed());
}

TEST_F(AudioControllerTest, StopWhilePlayingSfxHonoursThePersistentMark) {
  CAudioSourceWrapper* wrapper = Play(ESound::Hit);
  wrapper->SetIsPersistent(true);
  wrapper->StopWhilePlayingMusic(true);  // not music: untouched
  EXPECT_TRUE(wrapper->IsUsed());
  wrapper->StopWhilePlayingSfx(false);
  EXPECT_TRUE(wrapper->IsUsed());
  wrapper->StopWhilePlayingSfx(true);
  EXPECT_FALSE(wrapper->IsUsed());
}

// Fades step with the frame time and end exactly on their target; one of no length (or a
// negative one) ends at once, and no step is ever infinite or NaN.
TEST_F(AudioControllerTest, FadesReachTheirTargetAndNeverDivideByZero) {
  struct Case {
    const char* name;
    bool in;
    float start;
    float duration;
    float target;
    float expected;
    int framesToEnd;  // frames after the call until the completion has run
  };
  const Case cases[] = {
      {"in over 0.5 s", true, 0.8f, 0.5f, 1.0f, 1.0f, 31},
      {"in to the current volume", true, 0.8f, 0.5f, NAN, 0.8f, 31},
      {"out over 0.5 s", false, 1.0f, 0.5f, 0.0f, 0.0f, 31},
      {"out to a level", false, 1.0f, 0.25f, 0.5f, 0.5f, 16},
      {"in over 0 s", true, 0.3f, 0.0f, 0.9f, 0.9f, 0},
      {"out over 0 s", false, 0.7f, 0.0f, 0.2f, 0.2f, 0},
      {"out over -1 s", false, 0.7f, -1.0f, 0.0f, 0.0f, 0},
      {"out of a silent source", false, 0.0f, 1.0f, 0.0f, 0.0f, 0},
      {"out to no number", false, 0.6f, 0.0f, NAN, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAudioSourceWrapper* wrapper = Play(ESound::Music, true);
    ASSERT_NE(wrapper, nullptr);
    platform::audio::AudioSource& source = *wrapper->Source();
    source.volume = c.start;
    int done = 0;
    if (c.in) {
      wrapper->FadeIn(c.duration, c.target, [&done] { ++done; });
    } else {
      wrapper->FadeOut(c.duration, c.target, [&done] { ++done; });
    }
    float last = source.volume;
    for (int frame = 0; frame < c.framesToEnd && done == 0; ++frame) {
      ASSERT_TRUE(std::isfinite(source.volume));
      // Each step moves towards the target.
      if (c.in) {
        EXPECT_GE(source.volume, last);
      } else {
        EXPECT_LE(source.volume, last);
      }
      last = source.volume;
      Frames(1);
    }
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(wrapper->IsFading());
    EXPECT_FLOAT_EQ(source.volume, c.expected);
    Frames(3);
    EXPECT_EQ(done, 1);
    wrapper->StopPlaying();
  }
}

TEST_F(AudioControllerTest, AFadeOutThenStopIsTheAmbientLoopsEnding) {
  CAudioSourceWrapper* wrapper = Play(ESound::Loop, true);
  int ended = 0;
  wrapper->OnStoppedPlaying.AddListener({this, [&ended](IAudioSourceHandler*) { ++ended; }});
  wrapper->FadeOut(1.0f, 0.0f, [wrapper] { wrapper->StopPlaying(); });
  Frames(30);
  EXPECT_TRUE(wrapper->IsUsed());
  EXPECT_NEAR(wrapper->Source()->volume, 0.5f, 0.02f);
  Frames(32);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(wrapper->IsUsed());
  // A stop in the middle of a fade drops the fade and its completion.
  CAudioSourceWrapper* other = Play(ESound::Loop, true);
  int completions = 0;
  other->FadeIn(1.0f, 1.0f, [&completions] { ++completions; });
  other->StopPlaying();
  EXPECT_FALSE(other->IsFading());
  Frames(70);
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace ZuvoEngine::audiotest
