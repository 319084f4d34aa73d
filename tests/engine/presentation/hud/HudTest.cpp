/*
 * Checks the damage hud and the crosshair controller against a small UI world. The hud tests build
 * a PainHud from a named arrow template, apply hits from a placed attacker, step frames, and
 * compare the arrow pool, the map of active inflictors and the flash colour. The crosshair tests
 * fill a controller with two crosshairs, then drive spread, selection and blockers through it.
 * Both fixtures build their component on an inactive object and activate it last, because
 * activation is where the component reads the fields set on it.
 */
#include <gtest/gtest.h>

#include "engine/core/CSimplePool.h"
#include "engine/presentation/hud/CCrosshair.h"
#include "engine/presentation/hud/CPainHudBase.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/UiWorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

TEST(PainHudArrowTest, ArrowsPointTowardTheAttacker) {
  struct Case {
    glm::vec3 local;
    float angle;
  };
  // The angle runs the negative way round: ahead is 0, right is -90, behind is -180, and left is
  // -270 rather than 90. A change that wraps the result into -180 to 180 would still draw
  // correctly but fail the last case.
  const Case cases[] = {{{0, 0, 5}, 0.0f}, {{0, 0, -5}, -180.0f}, {{5, 0, 0}, -90.0f}, {{-5, 0, 0}, -270.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CPainHudBase::ArrowAngle(c.local), c.angle) << c.local.x << "," << c.local.z;
}

// Supplies the camera through the virtual getter, so a test decides which transform the attacker's
// direction is measured from.
class PainHud : public CPainHudBase {
 public:
  platform::Transform* GetActiveCamera() override { return camera; }
  platform::Transform* camera = nullptr;
};

class PainHudTest : public testsupport::UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    platform::Resources::RegisterTemplate("Tests/Arrow", [](GameObject& root) {
      root.AddComponent<platform::ui::RectTransform>();
      root.AddComponent<platform::ui::Image>();
    });
    platform::Resources::RegisterTemplate("Tests/ArrowWithoutImage",
                                          [](GameObject& root) { root.AddComponent<platform::ui::RectTransform>(); });
    camera = GameObject::Create("Camera");
    attacker = GameObject::Create("Attacker");
    // The camera stays where it was created and the attacker stands at z = 10, which makes the hit
    // come from straight ahead.
    attacker->transform().SetPosition({0.0f, 0.0f, 10.0f});
  }
  PainHud& MakeHud(const char* arrowPath) {
    platform::ui::RectTransform* root = canvas->gameObject().GetComponent<platform::ui::RectTransform>();
    platform::ui::RectTransform& holder = platform::ui::CreateUiObject("Arrows", root);
    GameObject* arrow = CBaseObjectInstantiator::CreateTemplate(arrowPath, &holder.gameObject().transform());
    platform::ui::RectTransform& flash = platform::ui::CreateUiObject("Flash", root);
    image = flash.gameObject().AddComponent<platform::ui::Image>();
    GameObject* object = GameObject::Create("Hud", &root->gameObject().transform());
    // The object stays inactive while the fields are filled in. The arrow pool exists as soon as
    // this method returns, so the template, holder and image have to be in place before
    // SetActive(true).
    object->SetActive(false);
    auto* hud = object->AddComponent<PainHud>();
    hud->camera = &camera->transform();
    hud->arrowTemplate = arrow->GetComponent<platform::ui::RectTransform>();
    hud->arrowHolder = &holder;
    hud->painImage = image;
    object->SetActive(true);
    return *hud;
  }
  GameObject* camera = nullptr;
  GameObject* attacker = nullptr;
  platform::ui::Image* image = nullptr;
};

TEST_F(PainHudTest, AnArrowPopsFadesAndGoesBackToThePool) {
  PainHud& hud = MakeHud("Tests/Arrow");
  EXPECT_EQ(hud.FreeArrows(), 5u);
  hud.HudDamageApply(&attacker->transform(), 1.0f, false);
  ASSERT_EQ(hud.Inflictors().size(), 1u);
  EXPECT_EQ(hud.FreeArrows(), 4u);
  // A copy, not a reference: the map entry is gone by the end of the test, while the arrow and the
  // first damage time are still needed for comparison.
  const CPainHudBase::SInflictor first = hud.Inflictors().begin()->second;
  Frames(1);
  platform::Transform& arrow = first.Arrow->gObject->transform();
  EXPECT_TRUE(first.Arrow->gObject->activeSelf());
  EXPECT_GT(arrow.localScale().x, 1.8f);  // pops at about double size
  EXPECT_FLOAT_EQ(*first.Arrow->angle, 0.0f);
  // A second hit from the same attacker neither resets the fade nor adds an arrow.
  Frames(30);
  hud.HudDamageApply(&attacker->transform(), 1.0f, false);
  EXPECT_EQ(hud.Inflictors().size(), 1u);
  EXPECT_EQ(hud.Inflictors().begin()->second.DamageTime, first.DamageTime);
  EXPECT_NEAR(arrow.localScale().x, 1.0f, 1e-5f);  // settled
  const float alpha = first.Arrow->img->color().a;
  // About a third of the fade has passed here, counted from the first hit. The band also fails if
  // the fade runs at a clearly different speed.
  EXPECT_LT(alpha, 0.7f);
  EXPECT_GT(alpha, 0.6f);
  // Gone after its 1.5 s, back in the pool, hidden.
  Frames(70);
  EXPECT_TRUE(hud.Inflictors().empty());
  EXPECT_EQ(hud.FreeArrows(), 5u);
  EXPECT_FALSE(first.Arrow->gObject->activeSelf());
  // A destroyed attacker's arrow goes at once.
  hud.HudDamageApply(&attacker->transform(), 0.0f, false);
  // Two frames are far fewer than the fade takes, so an empty map here can only come from the
  // attacker's destruction and not from the arrow running out.
  platform::World::Destroy(attacker);
  Frames(2);
  EXPECT_TRUE(hud.Inflictors().empty());
}

TEST_F(PainHudTest, TheFlashAddsPerDamageAndFadesOut) {
  PainHud& hud = MakeHud("Tests/Arrow");
  hud.DoBloodEffect(2.0f);
  // Each point of damage adds 0.2 to the alpha, so 2.0 gives 0.4. One frame later the image has
  // lost less than 0.01 of it.
  EXPECT_FLOAT_EQ(hud.painColor.a, 0.4f);
  Frames(1);
  EXPECT_LT(image->color().a, 0.4f);
  EXPECT_GT(image->color().a, 0.39f);
  // Zero damage is a special case: it clears what is left of the flash at once instead of adding
  // nothing to it.
  hud.DoBloodEffect(0.0f);
  EXPECT_EQ(hud.painColor.a, 0.0f);
  hud.DoBloodEffect(1.0f);
  hud.HudDamageApply(&attacker->transform(), 1.0f, false);
  // The stop works within the call. With no frame in between, the image is clear, the inflictor is
  // dropped and its arrow is back among the five free ones.
  hud.HudDamageStop();
  EXPECT_EQ(image->color().a, 0.0f);
  EXPECT_TRUE(hud.Inflictors().empty());
  EXPECT_EQ(hud.FreeArrows(), 5u);
}

TEST_F(PainHudTest, ATemplateWithoutAnImageMakesNoArrow) {
  // Capturing has to begin before MakeHud, since the error is raised while the hud is being
  // activated inside it.
  LogCapture log;
  PainHud& hud = MakeHud("Tests/ArrowWithoutImage");
  EXPECT_EQ(hud.FreeArrows(), 0u);
  EXPECT_GE(log.Count(LogLevel::Error, "has no image"), 1);
  // With no arrow to hand out, the hit must leave no inflictor behind. The last argument is true
  // here, and the one point of damage still reaches the flash at the usual 0.2.
  hud.HudDamageApply(&attacker->transform(), 1.0f, true);
  EXPECT_TRUE(hud.Inflictors().empty());
  EXPECT_FLOAT_EQ(hud.painColor.a, 0.2f);  // the flash still works
  Frames(2);
}

// ---- crosshair

class Crosshair : public CCrosshairBase {
 public:
  int GetCrosshairType() const override { return type; }
  int type = 0;
};

class CrosshairTest : public testsupport::UiWorldTest {
 protected:
  // Builds a crosshair with one part resting at x = 2, so the tests can tell the rest position
  // from the offset that spread adds. The scaleMod of 0.1 makes the scale change easy to compute.
  Crosshair* MakeCrosshair(int type, GameObject* parent) {
    GameObject* object = GameObject::Create("Crosshair", &parent->transform());
    auto* crosshair = object->AddComponent<Crosshair>();
    crosshair->type = type;
    GameObject* partObject = GameObject::Create("Part", &object->transform());
    partObject->transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    auto* part = partObject->AddComponent<CCrosshairPart>();
    part->updateScale = true;
    part->scaleMod = 0.1f;
    crosshair->parts.push_back(part);
    return crosshair;
  }
  CCrosshairControllerBase& MakeController() {
    GameObject* object = GameObject::Create("Controller");
    // The crosshair list must be complete before activation: an empty list at that moment is
    // reported as an error, and the listed crosshairs are hidden from then on.
    object->SetActive(false);
    auto* controller = object->AddComponent<CCrosshairControllerBase>();
    first = MakeCrosshair(1, object);
    second = MakeCrosshair(2, object);
    controller->crosshairs = {first, second};
    object->SetActive(true);
    return *controller;
  }
  Crosshair* first = nullptr;
  Crosshair* second = nullptr;
};

TEST_F(CrosshairTest, SpreadIsClampedAndWidensTheParts) {
  CCrosshairControllerBase& controller = MakeController();
  EXPECT_FALSE(first->gameObject().activeSelf());  // hidden until enabled
  // Spread is held between 0 and 25, so 100 becomes 25 and -3 becomes 0. Only the target changes
  // here; the current size follows in GuiPass.
  controller.SetSpread(100.0f);
  EXPECT_EQ(controller.TargetSize(), 25.0f);
  controller.SetSpread(-3.0f);
  EXPECT_EQ(controller.TargetSize(), 0.0f);
  controller.SetSpread(2.0f);
  controller.EnableCrosshair(1);
  EXPECT_EQ(controller.CurrentActive(), first);
  first->SetMinSpread(0.1f);
  // The minimum is converted on the way in: 0.1 is stored as 5, and that stored value enters the
  // part's offset.
  EXPECT_FLOAT_EQ(first->min, 5.0f);
  // GuiPass is called by hand with a fixed step. The 120 steps of 1/60 s give the size two seconds
  // to approach its target of 2.
  for (int i = 0; i < 120; ++i) controller.GuiPass(1.0f / 60.0f);
  EXPECT_NEAR(controller.CurrentSize(), 2.0f, 1e-3f);
  // Rest position + right direction x (min + size x 5); scale 0.1 x size + 1.
  const platform::Transform& part = first->parts[0]->transform();
  // x ends at 17 and the scale at 1.2. The position tolerance is wider because an error in size is
  // multiplied by 5: up to 0.001 in size becomes 0.005 here.
  EXPECT_NEAR(part.localPosition().x, 2.0f + 5.0f + 2.0f * 5.0f, 1e-2f);
  EXPECT_NEAR(part.localScale().x, 1.2f, 1e-3f);
}

TEST_F(CrosshairTest, ABlockerKeepsEveryCrosshairHiddenUntilItIsRemoved) {
  CCrosshairControllerBase& controller = MakeController();
  controller.EnableCrosshair(1);
  EXPECT_TRUE(first->gameObject().activeSelf());
  GameObject* blocker = GameObject::Create("Menu");
  controller.SetCanActivate(false, blocker);
  EXPECT_FALSE(first->gameObject().activeSelf());
  // Selection goes on while blocked: the second crosshair becomes current but stays hidden.
  // Removing the blocker then shows the latest choice, not the one that was visible when the block
  // began.
  controller.EnableCrosshair(2);
  EXPECT_EQ(controller.CurrentActive(), second);
  EXPECT_FALSE(second->gameObject().activeSelf());
  LogCapture log;
  controller.LogBlockers();
  EXPECT_TRUE(log.Contains("Menu"));
  // The block belongs to the object that set it, so the same object is passed again to lift it.
  controller.SetCanActivate(true, blocker);
  EXPECT_TRUE(second->gameObject().activeSelf());
  // An unknown type hides the current one, which stays current.
  controller.EnableCrosshair(9);
  EXPECT_EQ(controller.CurrentActive(), second);
  EXPECT_FALSE(second->gameObject().activeSelf());
}

TEST_F(CrosshairTest, AControllerWithoutCrosshairsSaysSo) {
  LogCapture log;
  GameObject* object = GameObject::Create("Controller");
  object->SetActive(false);
  auto* controller = object->AddComponent<CCrosshairControllerBase>();
  // The missing list is reported on activation, exactly once, and the controller stays usable with
  // a null current crosshair.
  object->SetActive(true);
  EXPECT_EQ(log.Count(LogLevel::Error, "Je nunté vyplnit alespon jeden crosshair - CCrosshairDefault"), 1);
  controller->SetCrossharActive(true);  // nothing current: nothing happens
  EXPECT_EQ(controller->CurrentActive(), nullptr);
}

}  // namespace
}  // namespace ZuvoEngine
