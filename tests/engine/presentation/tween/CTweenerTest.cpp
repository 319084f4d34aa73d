/*
 * Plays tween assets through CTweener on fixture objects and checks values after a known number of
 * frames. A tweener plays a clone of its asset, so the asset can be shared while the running state
 * stays with the clone. The frames advance 1/60 s each, and assets that set no time take 0.6 s one
 * way, so 18 frames are half way and 36 a full leg. Starting, stopping, menu pauses, disabling and
 * destruction all act on the same running tween, which is why many tests also check the global
 * count of active tweens. The last test reads assets from JSON without a world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/presentation/tween/CTweenKinds.h"
#include "engine/presentation/tween/CTweener.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::Color;
using platform::GameObject;

constexpr float Tol = 1e-3f;

class CTweenerTest : public testsupport::WorldTest {
 protected:
  // A tweener with `asset` on a new object, made as a template builder makes it.
  CTweener& MakeTweener(std::shared_ptr<const CTween> asset, bool autoActive = true, GameObject** out = nullptr) {
    GameObject* go = nullptr;
    CTweener* tweener = nullptr;
    {
      // The scope holds back the start of the new object until the block ends. By then tween and
      // autoActive are set; without it the tweener could start before it had an asset.
      platform::World::ConstructionScope scope;
      go = &platform::ui::CreateUiObject("Button").gameObject();
      // This grey differs from the start and end colours used in the tests, so a reset to it can't
      // be mistaken for either end.
      go->AddComponent<platform::ui::Image>()->SetColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
      tweener = go->AddComponent<CTweener>();
      tweener->tween = std::move(asset);
      tweener->autoActive = autoActive;
    }
    if (out != nullptr) *out = go;
    return *tweener;
  }

  static Color ImageColor(CTweener& t) { return t.gameObject().GetComponent<platform::ui::Image>()->color(); }
};

TEST_F(CTweenerTest, ColourPingPongOnceGoesThereAndBackThenResetsAndCompletes) {
  auto asset = std::make_shared<CColorTween>();
  asset->startColor = Color(1, 0, 0, 1);
  asset->endColor = Color(0, 0, 1, 1);
  asset->pingPong = true;
  asset->repeatCount = 1;
  CTweener& tweener = MakeTweener(asset, false);
  int completed = 0;
  tweener.Tween([&] { ++completed; });
  // No frame has run yet, so Tween itself must apply the start colour.
  EXPECT_EQ(ImageColor(tweener), Color(1, 0, 0, 1));
  EXPECT_TRUE(tweener.IsTweening());
  Frames(18);  // 0.3 s: half way there
  EXPECT_NEAR(ImageColor(tweener).r, 0.5f, Tol);
  EXPECT_NEAR(ImageColor(tweener).b, 0.5f, Tol);
  Frames(18);  // there
  EXPECT_NEAR(ImageColor(tweener).b, 1.0f, Tol);
  Frames(18);  // half way back
  EXPECT_NEAR(ImageColor(tweener).r, 0.5f, Tol);
  EXPECT_EQ(completed, 0);
  // One repeat of a ping-pong is both legs, 36 + 36 = 72 frames. The callback must still be silent
  // after 54 and run once at 72.
  Frames(18);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(ImageColor(tweener), Color(0.5f, 0.5f, 0.5f, 1.0f));  // the colour before the start
  EXPECT_FALSE(tweener.IsTweening());
  // The shared asset was never touched: the tweener played its clone.
  EXPECT_FALSE(asset->IsTweening);
  EXPECT_NE(tweener.GetTweenInstance(*asset), asset.get());
  EXPECT_EQ(tweener.GetTweenInstance(*asset), tweener.actualTween);
}

TEST_F(CTweenerTest, EndlessScalePulseRunsInUnscaledTimeAndStopRestoresTheScale) {
  auto asset = std::make_shared<CScaleTween>();
  asset->endScale = glm::vec3(1.2f);
  asset->pingPong = true;
  GameObject* go = nullptr;
  CTweener& tweener = MakeTweener(asset, false, &go);
  go->transform().SetLocalScale(glm::vec3(2.0f));  // restored on stop
  bool completed = false;
  tweener.Tween([&] { completed = true; });
  platform::Time::SetTimeScale(0.0f);
  // The scale moves although the time scale is 0. It runs from the asset's own start of 1 to 1.2,
  // so half way is 1.1, whatever the object's scale of 2 was.
  Frames(18);
  EXPECT_NEAR(go->transform().localScale().x, 1.1f, Tol);
  // Ten seconds are more than sixteen legs, enough to show that the default repeat count does not
  // run out.
  Frames(600);
  EXPECT_TRUE(tweener.IsTweening());
  tweener.Stop();
  EXPECT_FALSE(tweener.IsTweening());
  EXPECT_EQ(go->transform().localScale(), glm::vec3(2.0f));
  EXPECT_FALSE(platform::Tweens::IsTweening(go));
  // These frames give a late callback the chance to run; a stopped tween must not report
  // completion.
  Frames(60);
  EXPECT_FALSE(completed);
}

TEST_F(CTweenerTest, ANewlyCreatedTweenerStartsItsDefaultAssetAndDisablingStopsIt) {
  auto asset = std::make_shared<CMoveTween>();
  asset->endPositionOffset = glm::vec3(0, 10, 0);
  GameObject* go = nullptr;
  CTweener& tweener = MakeTweener(asset, true, &go);
  // Created and enabled both start it; the second start replaced the first.
  EXPECT_TRUE(tweener.IsTweening());
  EXPECT_EQ(platform::Tweens::ActiveCount(), 1);
  Frames(18);
  EXPECT_NEAR(go->transform().localPosition().y, 5.0f, Tol);
  // Disabling has to stop the tween and also put the position back from 5 to 0 at once, without
  // another frame.
  go->SetActive(false);
  EXPECT_FALSE(tweener.IsTweening());
  EXPECT_NEAR(go->transform().localPosition().y, 0.0f, Tol);
  EXPECT_EQ(platform::Tweens::ActiveCount(), 0);
  go->SetActive(true);
  EXPECT_TRUE(tweener.IsTweening());
  EXPECT_EQ(tweener.tweenInstanceDictionary.size(), 1u);  // the clone is made once
}

TEST_F(CTweenerTest, ASecondAssetStopsAndResetsTheFirst) {
  auto grow = std::make_shared<CScaleTween>();
  grow->endScale = glm::vec3(3.0f);
  auto move = std::make_shared<CMoveTween>();
  move->endPositionOffset = glm::vec3(10, 0, 0);
  GameObject* go = nullptr;
  CTweener& tweener = MakeTweener(grow, true, &go);
  Frames(18);
  EXPECT_GT(go->transform().localScale().x, 1.5f);
  bool moved = false;
  // Set before the asset is first played, because the tweener plays a clone and reuses it
  // afterwards.
  move->repeatCount = 1;
  tweener.Tween(move.get(), [&] { moved = true; });
  // The first tween's scale is back to 1 before any frame runs, so the second starts on a clean
  // object.
  EXPECT_EQ(go->transform().localScale(), glm::vec3(1.0f));
  Frames(36);
  EXPECT_TRUE(moved);
  EXPECT_EQ(go->transform().localPosition(), glm::vec3(0.0f));  // reset at the end
  EXPECT_EQ(go->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(CTweenerTest, PausedWhileItsMenuIsClosed) {
  auto asset = std::make_shared<CMoveTween>();
  asset->endPositionOffset = glm::vec3(0, 10, 0);
  GameObject* go = nullptr;
  CTweener& tweener = MakeTweener(asset, true, &go);
  // Nine frames are a quarter of the way, so the tween is held at about 2.5. The 30 frames with
  // the menu closed must not count: nine more after opening give 18 played frames and a y of 5,
  // where a restart would give 2.5.
  Frames(9);
  static_cast<IMenuPartCloseEnd&>(tweener).OnMenuCloseEnd();
  EXPECT_FALSE(tweener.IsTweening());
  const float held = go->transform().localPosition().y;
  Frames(30);
  EXPECT_FLOAT_EQ(go->transform().localPosition().y, held);
  static_cast<IMenuPartOpenStart&>(tweener).OnMenuOpenStart();
  EXPECT_TRUE(tweener.IsTweening());
  Frames(9);
  EXPECT_NEAR(go->transform().localPosition().y, 5.0f, Tol);

  // Without the flag the menu leaves it alone.
  tweener.pauseTweenWhenMenuCloses = false;
  tweener.OnMenuCloseEnd();
  EXPECT_TRUE(tweener.IsTweening());
}

TEST_F(CTweenerTest, APausedTweenLeftBehindByADisabledTweenerIsNotKeptForGood) {
  auto asset = std::make_shared<CScaleTween>();
  asset->endScale = glm::vec3(2.0f);
  GameObject* go = nullptr;
  CTweener& tweener = MakeTweener(asset, true, &go);
  // Several rounds are needed, since a paused tween left over from each one would add to the
  // count; the total must still be 1 at the end.
  for (int cycle = 0; cycle < 5; ++cycle) {
    tweener.OnMenuCloseEnd();  // paused: the tweener no longer counts it as tweening
    go->SetActive(false);      // so switching it off does not stop it
    go->SetActive(true);       // and switching it on starts the animation again
    tweener.OnMenuOpenStart();
    Frames(2);
  }
  EXPECT_EQ(platform::Tweens::ActiveCount(), 1);
}

TEST_F(CTweenerTest, OneAxisSpinTurnsOnceEveryLoopInScaledTimeAndStopLeavesIt) {
  auto asset = std::make_shared<CRotateTweenOneDimensional>();
  // The 360 is the angle for one loop, not for one second. With a loop of 2 s, 30 frames or 0.5 s
  // turn it by 90 degrees.
  asset->rotationSpeed = glm::vec3(0, 0, 360);
  asset->timeSeconds = 2.0f;
  GameObject* go = nullptr;
  CTweener& tweener = MakeTweener(asset, true, &go);
  Frames(30);
  EXPECT_NEAR(go->transform().eulerAngles().z, 90.0f, 0.05f);
  platform::Time::SetTimeScale(0.5f);
  Frames(60);  // 1 s at half speed: a quarter turn more
  EXPECT_NEAR(go->transform().eulerAngles().z, 180.0f, 0.05f);
  platform::Time::SetTimeScale(1.0f);
  Frames(120);  // a whole loop: back where it was
  EXPECT_NEAR(go->transform().eulerAngles().z, 180.0f, 0.05f);
  tweener.Stop();
  // Unlike the scale and move tweens, this one keeps the angle it had when stopped.
  EXPECT_NEAR(go->transform().eulerAngles().z, 180.0f, 0.05f);
}

TEST_F(CTweenerTest, RotateTurnsTheWorldRotationTheShortWay) {
  auto asset = std::make_shared<CRotateTween>();
  asset->startRotation = glm::vec3(0, 0, 350);
  asset->endRotation = glm::vec3(0, 0, 10);
  asset->repeatCount = 1;
  GameObject* go = nullptr;
  CTweener& tweener = MakeTweener(asset, false, &go);
  bool done = false;
  tweener.Tween([&] { done = true; });
  float maxDistance = 0.0f;
  // Frames run one at a time so the whole path is sampled; the end value alone would not tell the
  // short way from the long one.
  for (int i = 0; i < 36; ++i) {
    Frames(1);
    const float z = go->transform().eulerAngles().z;
    // The distance from 0 is measured round the circle: 350 gives min(350, 10) = 10. The long way
    // from 350 to 10 would pass through 180.
    maxDistance = std::max(maxDistance, std::min(std::abs(z), std::abs(360.0f - z)));
  }
  EXPECT_TRUE(done);
  EXPECT_LE(maxDistance, 10.01f);  // never further than 10 degrees from 0: through 0, not round
  EXPECT_EQ(go->transform().localRotation(), glm::quat(1, 0, 0, 0));  // reset at the end
}

TEST_F(CTweenerTest, MaterialColourTakesTheRenderersOwnMaterial) {
  auto shared = std::make_shared<platform::Material>("Unlit");
  shared->SetColor(CMaterialColorTween::TintColor(), Color(1, 1, 1, 1));
  // A second renderer uses the same material, which makes it truly shared when the tweened one has
  // to take its own.
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<platform::MeshRenderer>(0, shared);
  auto asset = std::make_shared<CMaterialColorTween>();
  asset->startColor = Color(1, 0, 0, 1);
  asset->endColor = Color(1, 0, 0, 0);
  asset->repeatCount = 1;
  platform::MeshRenderer* renderer = nullptr;
  {
    platform::World::ConstructionScope scope;
    GameObject* go = GameObject::Create("Model");
    renderer = go->AddComponent<platform::MeshRenderer>(0, shared);
    go->AddComponent<CTweener>()->tween = asset;  // starts when the object comes to life
  }
  Frames(18);
  EXPECT_NE(renderer->material, shared);
  EXPECT_NEAR(renderer->material->GetColor(CMaterialColorTween::TintColor()).a, 0.5f, Tol);
  // The tint of the shared material must stay white, or every object drawn with it would fade
  // along.
  EXPECT_EQ(shared->GetColor(CMaterialColorTween::TintColor()), Color(1, 1, 1, 1));
  Frames(18);
  EXPECT_EQ(renderer->material->GetColor(CMaterialColorTween::TintColor()), Color(1, 1, 1, 1));  // reset
}

TEST_F(CTweenerTest, DestroyingTheTweenerEndsItsAnimation) {
  auto asset = std::make_shared<CColorTween>();
  asset->endColor = Color(0, 0, 0, 1);
  GameObject* go = nullptr;
  CTweener& tweener = MakeTweener(asset, true, &go);
  Frames(5);
  tweener.OnMenuCloseEnd();  // paused, so not stopped when the component goes
  // Only the component is destroyed and its object lives on, so the tween can't end through the
  // object's removal. The frame after it lets the destruction take effect before counting.
  platform::World::Destroy(&tweener);
  Frames(1);
  EXPECT_EQ(platform::Tweens::ActiveCount(), 0);
  EXPECT_NE(go, nullptr);
}

TEST_F(CTweenerTest, TweenerWithoutAnAssetLogsAndPlaysNothing) {
  CTweener& tweener = MakeTweener(nullptr, true);
  EXPECT_FALSE(tweener.IsTweening());
  // Neither the automatic start nor an explicit call may choose a tween when there is no asset.
  tweener.Tween();
  EXPECT_EQ(tweener.actualTween, nullptr);
  EXPECT_EQ(platform::Tweens::ActiveCount(), 0);
}

TEST(CTweenAssetTest, ReadsEveryKindFromJsonAndKeepsDefaultsForBadFields) {
  const auto scale = MakeTween(nlohmann::json::parse(R"({"class": "CScaleTween", "timeSeconds": 0.4,
      "endScale": [1.1, 1.2, 1], "ease": "InOutQuad", "pingPong": true, "repeatCount": 3})"),
                               "test");
  ASSERT_NE(scale, nullptr);
  // A cast to a reference throws on the wrong type, so this also checks which class the JSON name
  // produced.
  const auto& s = dynamic_cast<const CScaleTween&>(*scale);
  EXPECT_FLOAT_EQ(s.timeSeconds, 0.4f);
  EXPECT_EQ(s.endScale, glm::vec3(1.1f, 1.2f, 1.0f));
  // The JSON gives no start scale and no reset flag, so this value and resetOnEnd below are
  // defaults.
  EXPECT_EQ(s.startScale, glm::vec3(1.0f));
  EXPECT_EQ(s.ease, platform::Ease::InOutQuad);
  EXPECT_TRUE(s.pingPong);
  EXPECT_EQ(s.repeatCount, 3);
  EXPECT_TRUE(s.resetOnEnd);

  const auto colour = MakeTween(nlohmann::json::parse(R"({"class": "CColorTween", "startColor": [1, 0, 0],
      "endColor": [0, 0, 1, 1], "ease": "Wobbly", "repeatCount": "often", "timeSeconds": -2})"),
                                "test");
  ASSERT_NE(colour, nullptr);
  const auto& c = dynamic_cast<const CColorTween&>(*colour);
  EXPECT_EQ(c.startColor, Color(1.0f));  // three numbers are not a colour
  EXPECT_EQ(c.endColor, Color(0, 0, 1, 1));
  // An unknown ease name falls back to Linear and a repeat count given as text to -1, which means
  // endless. The negative time is treated differently: it becomes 0 and not the default length.
  EXPECT_EQ(c.ease, platform::Ease::Linear);
  EXPECT_EQ(c.repeatCount, -1);
  EXPECT_FLOAT_EQ(c.timeSeconds, 0.0f);

  for (const char* cls : {"CMaterialColorTween", "CMoveTween", "CRotateTween", "CRotateTweenOneDimensional"}) {
    const auto t = MakeTween(nlohmann::json{{"class", cls}}, "test");
    ASSERT_NE(t, nullptr) << cls;
    EXPECT_EQ(std::string(t->ClassName()), cls);
    EXPECT_NE(t->Clone()->GetInstanceID(), t->GetInstanceID());
  }
  // An unknown class, JSON that is not an object and a missing file each give null.
  EXPECT_EQ(MakeTween(nlohmann::json{{"class", "CWobbleTween"}}, "test"), nullptr);
  EXPECT_EQ(MakeTween(nlohmann::json::array(), "test"), nullptr);
  EXPECT_EQ(LoadTween("Configs/Tweens/DoesNotExist"), nullptr);
}

}  // namespace
}  // namespace ZuvoEngine
