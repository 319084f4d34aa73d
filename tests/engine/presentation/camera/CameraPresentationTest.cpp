/*
 * Checks three presentation pieces by driving them and reading back the transforms, text colours
 * and lists they change: the camera shaker, the pooled floating texts and the drag-driven model
 * rotator. The shaker and text tests mostly let the world run with Frames, so their waits are
 * chosen to outlast a lifetime of at most one second. The rotator test calls Step directly once a
 * drag has begun, so each change of angle can be tied to one pointer delta. The text fixture
 * builds its camera, template and controller before each test, while rotator tests build theirs
 * through MakeRotator because the axes differ.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/CMath.h"
#include "engine/core/CSimplePool.h"
#include "engine/presentation/camera/CCameraShakerBase.h"
#include "engine/presentation/camera/CFloatingTexts.h"
#include "engine/presentation/camera/CModelRotator.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/scene/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/UiWorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::GameObject;

// ---- camera shaker

class CameraShakerTest : public testsupport::WorldTest {};

// The strength factor stays 1 until half the duration, then falls linearly to 0. At 0.75 s of a 1
// s impulse it is (1 - 0.75) / 0.5 = 0.5, which is the last factor in the expected y. The two axes
// read the noise along different lines, x at (n, 0) and y at (0, n), with n = 0.37 + 7.5 = 7.87 at
// that moment. Offset returns false as soon as the time equals the duration.
TEST_F(CameraShakerTest, AnImpulseKeepsFullStrengthForHalfItsLifeThenFadesAndEnds) {
  SShakeImpulse impulse;
  impulse.duration = 1.0f;
  impulse.shakeSpeed = 10.0f;
  impulse.magnitude = 2.0f;
  impulse.randomStart = 0.37f;
  glm::vec2 offset;
  // Full strength up to 0.5 s: the offset is the noise at full magnitude.
  for (const float t : {0.0f, 0.25f, 0.5f}) {
    ASSERT_TRUE(impulse.Offset(t, offset));
    const float n = impulse.randomStart + t * impulse.shakeSpeed;
    EXPECT_NEAR(offset.x, (2.0f * CMath::PerlinNoise(n, 0.0f) - 1.0f) * 2.0f, 1e-5f) << t;
  }
  // Half strength at 0.75 s, nothing just before the end, over at 1 s.
  ASSERT_TRUE(impulse.Offset(0.75f, offset));
  const float n = impulse.randomStart + 0.75f * impulse.shakeSpeed;
  EXPECT_NEAR(offset.y, (2.0f * CMath::PerlinNoise(0.0f, n) - 1.0f) * 2.0f * 0.5f, 1e-5f);
  ASSERT_TRUE(impulse.Offset(0.9999f, offset));
  EXPECT_LT(glm::length(offset), 0.01f);
  EXPECT_FALSE(impulse.Offset(1.0f, offset));
}

TEST_F(CameraShakerTest, ShakesAreClampedRemovedWhenOverAndTheObjectEasesBack) {
  GameObject* holder = GameObject::Create("Holder");
  // Set before the shaker is added, since this is the rest position that the offsets are measured
  // from and that the object must ease back to.
  holder->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  auto* shaker = holder->AddComponent<CCameraShakerBase>();
  shaker->clamp = {0.1f, 0.1f, 0.1f};
  const platform::Guid first = shaker->Shake(1.0f, 20.0f, 5.0f);
  const platform::Guid second = shaker->Shake(0.5f, 20.0f, 5.0f);
  EXPECT_EQ(shaker->Impulses().size(), 2u);
  Frames(3);
  const glm::vec3 offset = holder->transform().localPosition() - glm::vec3(1.0f, 2.0f, 3.0f);
  EXPECT_LE(std::abs(offset.x), 0.1f + 1e-5f);
  EXPECT_LE(std::abs(offset.y), 0.1f + 1e-5f);
  // Exact comparison is fine here because the shake has no depth part: z stays at 3 and 3 - 3 is
  // exactly 0.
  EXPECT_EQ(offset.z, 0.0f);
  // Shake returns a Guid for each impulse, so one can be stopped while the other keeps running.
  shaker->StopShaker(second);
  ASSERT_EQ(shaker->Impulses().size(), 1u);
  EXPECT_EQ(shaker->Impulses()[0].Guid, first);
  // The impulse ends after its second and is dropped.
  Frames(60);
  EXPECT_TRUE(shaker->Impulses().empty());
  // Displaced with no impulse: back over a few frames, not at once.
  holder->transform().SetLocalPosition({2.0f, 2.0f, 3.0f});
  // One frame must cover part of the way from 2 to 1 but not all of it, so the value is checked to
  // lie between 1.1 and 2.
  Frames(1);
  const float afterOne = holder->transform().localPosition().x;
  EXPECT_GT(afterOne, 1.1f);
  EXPECT_LT(afterOne, 2.0f);
  Frames(60);
  EXPECT_NEAR(holder->transform().localPosition().x, 1.0f, 1e-3f);
  shaker->Shake(1.0f, 1.0f, 1.0f);
  shaker->StopAllShakes();
  EXPECT_TRUE(shaker->Impulses().empty());
}

// ---- floating texts

class TextPart : public CFloatingTextPartBase {
 public:
  // The kind under which the controller files this part's free and running lists, so the tests
  // pass 7 to AddText, Free and Running.
  int Id() const override { return 7; }
};

class FloatingTextTest : public testsupport::UiWorldTest {
 protected:
  // The order matters: the template has to be registered before CreateTemplate asks for it by
  // path, and the camera and part template have to be in place before Init, after which the free
  // list already holds ten parts.
  void SetUp() override {
    UiWorldTest::SetUp();
    platform::Resources::RegisterTemplate("Tests/FloatingText", [](GameObject& root) {
      auto* part = root.AddComponent<TextPart>();
      part->text = root.AddComponent<platform::ui::Text>();
      part->alphaAnimCurve = platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    });
    GameObject* camera = GameObject::Create("Camera");
    camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
    cam = camera->AddComponent<platform::Camera>();
    // The controller is given only the camera, not the canvas, so its holder is placed beneath the
    // canvas that Canvas() is expected to return.
    platform::ui::RectTransform& holder = platform::ui::CreateUiObject("Texts", canvas->gameObject().GetComponent<platform::ui::RectTransform>());
    controller = holder.gameObject().AddComponent<CFloatingTextControllerBase>();
    controller->cam = cam;
    GameObject* model = CBaseObjectInstantiator::CreateTemplate("Tests/FloatingText", &holder.gameObject().transform());
    controller->partTemplates.emplace_back(model->GetComponent<TextPart>());
    controller->Init();
  }
  platform::Camera* cam = nullptr;
  CFloatingTextControllerBase* controller = nullptr;
};

// Ten requests empty the free list and the eleventh forces a new part, which then stays, leaving
// 11 free. The waits add up to 80 frames, about 1.33 s, longer than the longest text lives.
TEST_F(FloatingTextTest, EachKindStartsWithTenPartsAndKeepsAnyItHadToMake) {
  EXPECT_EQ(controller->Free(7).size(), 10u);
  EXPECT_EQ(controller->Canvas(), canvas);
  std::vector<CFloatingTextPartBase*> shown;
  for (int i = 0; i < 11; ++i) shown.push_back(controller->AddText(7, "-12", {0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(controller->Running(7).size(), 11u);
  EXPECT_TRUE(controller->Free(7).empty());
  EXPECT_TRUE(shown.back()->gameObject().activeSelf());
  EXPECT_EQ(shown.back()->text->text(), "-12");
  // A text flies up and fades while it runs.
  const float startY = shown[0]->transform().position().y;
  Frames(10);
  EXPECT_GT(shown[0]->transform().position().y, startY - 1e-3f);
  EXPECT_LT(shown[0]->text->color().a, 1.0f);
  // All back in the pool once their time is over (at most 1 s), the eleventh included.
  Frames(70);
  EXPECT_TRUE(controller->Running(7).empty());
  EXPECT_EQ(controller->Free(7).size(), 11u);
  EXPECT_FALSE(shown.back()->gameObject().activeSelf());
  EXPECT_EQ(controller->AddText(3, "x", {}), nullptr);  // no template of that kind
}

TEST_F(FloatingTextTest, ATextBehindTheCameraStaysOffScreenUntilItEnds) {
  // The camera sits at z = -10 and looks toward positive z, so a point at z = -20 is behind it.
  // The part is still handed out and counted as running, but parked far below the screen.
  CFloatingTextPartBase* part = controller->AddText(7, "5", {0.0f, 0.0f, -20.0f});
  ASSERT_NE(part, nullptr);
  EXPECT_LT(part->transform().position().y, -999000.0f);
  Frames(5);
  EXPECT_LT(part->transform().position().y, -999000.0f);
  EXPECT_EQ(controller->Running(7).size(), 1u);
  Frames(70);
  EXPECT_TRUE(controller->Running(7).empty());
  // DiscardAll gives every running part back at once.
  controller->AddText(7, "a", {});
  controller->AddText(7, "b", {});
  controller->DiscardAll();
  EXPECT_TRUE(controller->Running(7).empty());
  EXPECT_EQ(controller->Free(7).size(), 10u);
}

// ---- model rotator

class ModelRotatorTest : public testsupport::UiWorldTest {
 protected:
  // The object stays inactive until the axes, target and scroll view are set, so the rotator is
  // never active half configured. Asking for a scroll view also turns on exclusive control;
  // without one, scroll stays null.
  CModelRotator& MakeRotator(std::vector<SAxisRotationInfo> axes, bool withScroll) {
    model = GameObject::Create("Model");
    GameObject* object = GameObject::Create("Rotator");
    object->SetActive(false);
    if (withScroll) {
      platform::ui::RectTransform& view = platform::ui::CreateUiObject("Scroll");
      scroll = view.gameObject().AddComponent<platform::ui::ScrollRect>();
    }
    auto* r = object->AddComponent<CModelRotator>();
    r->controlledAxes = std::move(axes);
    r->SetObjectToRotate(&model->transform());
    r->SetObjectToRotate(nullptr);  // ignored
    r->parentScrollRect = scroll;
    r->exclusiveControl = withScroll;
    r->mobileDevice = false;
    object->SetActive(true);
    return *r;
  }
  GameObject* model = nullptr;
  platform::ui::ScrollRect* scroll = nullptr;
};

SAxisRotationInfo YawFromX() {
  SAxisRotationInfo axis;
  axis.MovingAxis = EAxis::Y;
  axis.DetectionAxis = EControlAxis::X;
  axis.EnableAutorotation = true;
  axis.AutoRotationSpeed = 0.5f;
  axis.MaxRotationSpeed = 10.0f;
  axis.SensitivityMultiplier = 1.0f;
  return axis;
}

TEST_F(ModelRotatorTest, DragsTurnTheModelAndReleaseHandsBackToTheAutomaticTurn) {
  SAxisRotationInfo yaw = YawFromX();
  yaw.AutoRotationSpeed = -0.5f;  // turns toward positive yaw
  CModelRotator& rotator = MakeRotator({yaw}, false);
  EXPECT_EQ(rotator.ObjectToRotate(), &model->transform());
  // Six frames are 0.1 s, or five fixed steps of 0.02 s, giving 5 * 0.5 = 2.5 degrees. The 0.6
  // tolerance allows for one step more or less.
  Frames(6);
  // Automatic: 0.5 degrees of yaw per fixed step of 0.02 s.
  const float automatic = model->transform().eulerAngles().y;
  EXPECT_NEAR(automatic, 2.5f, 0.6f);
  platform::ui::PointerEventData pointer;
  rotator.OnPointerDown(pointer);
  rotator.OnPointerDown(pointer);  // already held: ignored
  EXPECT_TRUE(rotator.DragTriggered());
  // The rotator keeps hold of the event object passed to OnPointerDown: deltas written here
  // afterwards are what Step reads, so the object must outlive the drag. Yaw moves opposite to the
  // delta, going from about 2.5 to 6.5, 16.5 and 14.5, well away from the wrap at 360.
  pointer.delta = {-4.0f, 0.0f};
  rotator.Step(0.02f);
  // A drag to the left turns toward positive yaw by the drag, and the automatic turn waits.
  EXPECT_NEAR(model->transform().eulerAngles().y, automatic + 4.0f, 1e-3f);
  pointer.delta = {-30.0f, 0.0f};
  float before = model->transform().eulerAngles().y;
  rotator.Step(0.02f);
  EXPECT_NEAR(model->transform().eulerAngles().y, before + 10.0f, 1e-3f);  // clamped to the maximum
  pointer.delta = {2.0f, 0.0f};
  before = model->transform().eulerAngles().y;
  rotator.Step(0.02f);
  EXPECT_NEAR(model->transform().eulerAngles().y, before - 2.0f, 1e-3f);
  rotator.OnPointerUp(pointer);
  EXPECT_FALSE(rotator.DragTriggered());
  // The automatic turn takes the last drag's direction, its speed kept.
  EXPECT_EQ(rotator.AxisAutoSpeed()[0], 0.5f);
  // Reset brings back the configured -0.5 and also leaves a tiny last drag of -0.01 with the same
  // sign. That sign is what makes the push below come out as -10 and not +10, although the last
  // real drag was +2.
  rotator.Reset(EControlAxis::None);
  EXPECT_EQ(rotator.AxisAutoSpeed()[0], -0.5f);
  EXPECT_EQ(rotator.GetAxisValueDelta(EControlAxis::X), -0.5f);
  EXPECT_EQ(rotator.LastNotNullDeltaDragVector().x, -0.01f);
  // A push leaves the axis turning at its maximum, the way of the last drag.
  rotator.SetImpuls(EControlAxis::X);
  EXPECT_EQ(rotator.GetAxisValueDelta(EControlAxis::X), -10.0f);
  // No axis is detected from Y in this set-up, so its delta is 0.
  EXPECT_EQ(rotator.GetAxisValueDelta(EControlAxis::Y), 0.0f);
}

TEST_F(ModelRotatorTest, AHorizontalDragInsideAnExclusiveScrollViewScrollsAndDoesNotTurn) {
  SAxisRotationInfo pitch = YawFromX();
  pitch.MovingAxis = EAxis::X;
  pitch.DetectionAxis = EControlAxis::Y;
  pitch.EnableAutorotation = false;
  CModelRotator& rotator = MakeRotator({pitch}, true);
  const glm::quat start = model->transform().rotation();
  platform::ui::PointerEventData pointer;
  pointer.delta = {8.0f, 1.0f};
  // The lock is chosen from the delta present at the press, so that has to be set first: 8 across
  // against 1 up gives the drag to the scroll view. The later y deltas of 3 would pitch the model
  // if the lock did not hold.
  rotator.OnPointerDown(pointer);
  EXPECT_EQ(rotator.ControlLock(), EControlLock::Parent);
  for (int i = 0; i < 5; ++i) {
    pointer.delta = {8.0f, 3.0f};
    rotator.Step(0.02f);
  }
  // Automatic turning is off for this axis, so nothing else can move the model and the rotation
  // can be compared exactly.
  EXPECT_EQ(model->transform().rotation(), start);
  rotator.OnPointerUp(pointer);
  EXPECT_EQ(rotator.ControlLock(), EControlLock::None);
  // A vertical drag is the rotator's.
  pointer.delta = {1.0f, 5.0f};
  rotator.OnPointerDown(pointer);
  EXPECT_EQ(rotator.ControlLock(), EControlLock::Rotator);
  rotator.Step(0.02f);
  EXPECT_NE(model->transform().rotation(), start);
}

}  // namespace
}  // namespace ZuvoEngine
