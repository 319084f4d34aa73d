/*
 * Checks the life of a single menu: opening, animating, closing, being killed, and passing each
 * step on to its parts. Menus are added to the fixture's manager, Init prepares them, and the
 * tests then call the menu directly or go through the manager. The menu and its recording parts
 * write to one shared journal, so a single string proves the order of steps across all of them.
 * Menus without strategies finish inside the call, while those with frame strategies need Frames
 * to move on. What a test wants Init to find has to be set before Init runs.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/presentation/menu/CMenuBase.h"
#include "engine/presentation/menu/CMenuParts.h"
#include "engine/presentation/menu/MenuTestSupport.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

using namespace ZuvoEngine;
using menutest::AutoEnablePart;
using menutest::FrameStrategy;
using menutest::MenuTest;
using menutest::PlainPart;
using menutest::RecordingPart;
using menutest::TestMenu;

namespace {

class MenuBaseTest : public MenuTest {
 protected:
  // Creates the part on its own child object and ties it to the shared journal under its name. A
  // part made before Init is found by the menu itself; one made later has to be passed to
  // AddMenuPart. Use "under" to place the part deeper in the hierarchy.
  template <class P>
  P* AddPart(TestMenu* menu, const std::string& name, platform::Transform* under = nullptr) {
    platform::GameObject* object = platform::GameObject::Create(name, under ? under : &menu->transform());
    P* part = object->template AddComponent<P>();
    part->name = name;
    part->journal = &journal;
    return part;
  }
};

TEST_F(MenuBaseTest, AMenuWithoutStrategiesOpensAndClosesWithinTheCall) {
  TestMenu* menu = AddMenu("A", 1);
  std::vector<std::string> hooks;
  manager->OnMenuOpenStartCallback.AddListener({this, [&](CMenuBase*) { hooks.push_back("open start"); }});
  manager->OnMenuOpenEndCallback.AddListener({this, [&](CMenuBase*) { hooks.push_back("open end"); }});
  manager->OnMenuCloseStartCallback.AddListener({this, [&](CMenuBase*) { hooks.push_back("close start"); }});
  manager->OnMenuClosedCallback.AddListener({this, [&](CMenuBase*) { hooks.push_back("closed"); }});
  manager->Init();
  EXPECT_FALSE(menu->gameObject().activeSelf());

  menu->EnableMenu();
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);
  EXPECT_TRUE(menu->gameObject().activeSelf());
  menu->DisableMenu();
  EXPECT_EQ(menu->MenuState(), EMenuState::Closed);
  EXPECT_FALSE(menu->gameObject().activeSelf());
  // In the journal "+" is the start of opening, "=" its end, "-" the start of closing and "." its
  // end. "last" is written after everything else in a close.
  EXPECT_EQ(journal.Text(), "A+ A= A- A. last");
  EXPECT_EQ(hooks, (std::vector<std::string>{"open start", "open end", "close start", "closed"}));
}

TEST_F(MenuBaseTest, AStrategyRunsStartUpdatesAndStopOnTheFrames) {
  TestMenu* menu = AddMenu("A", 1, 3);
  manager->Init();
  menu->EnableMenu(0);
  auto* strategy = static_cast<FrameStrategy*>(menu->CurrentStrategy());
  ASSERT_NE(strategy, nullptr);
  EXPECT_NE(strategy, menu->strategies[0].get());  // the menu plays its own clone
  EXPECT_EQ(strategy->updates, 1);                  // the first frame runs inside the call
  EXPECT_EQ(menu->MenuState(), EMenuState::Opening);
  // One update ran in the call and two more follow in these frames, which makes three. The menu
  // still counts as opening, because the strategy is found finished only at the next frame, which
  // stops it without a fourth update.
  Frames(2);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opening);
  Frames(1);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);
  EXPECT_EQ(strategy->updates, 3);
  EXPECT_EQ(strategy->stops, 1);
  EXPECT_FALSE(menu->IsAnimating());

  // A strategy already open at its start stops in the same frame without an update.
  strategy->openFrames = 0;
  // The same clone plays again. Its update count starts over from zero with each start, while the
  // stop count keeps adding up, hence 0 updates but 2 stops.
  menu->EnableMenu(0);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);
  EXPECT_EQ(strategy->updates, 0);
  EXPECT_EQ(strategy->stops, 2);

  // An index outside the strategies is logged and a strategy is picked.
  platform::LogCapture log;
  // The menu has one strategy, so whatever is picked in place of index 7 has to be the clone
  // already in use.
  menu->EnableMenu(7);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "strategy 7 asked for"), 1);
  EXPECT_EQ(menu->CurrentStrategy(), strategy);
}

TEST_F(MenuBaseTest, AnEmptyStrategyEntryIsLoggedAndLeftOut) {
  TestMenu* menu = AddMenu("A", 1, 2);
  // The empty entry goes in front of the real one, so a menu that simply took the first entry
  // would fail here.
  menu->strategies.insert(menu->strategies.begin(), nullptr);
  platform::LogCapture log;
  manager->Init();
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Strategie je null"), 1);
  // Two entries give one instance: the null is dropped during Init, yet GetValidMessage still
  // reports it from the menu's set-up.
  EXPECT_EQ(menu->StrategyInstances().size(), 1u);
  EXPECT_EQ(menu->GetValidMessage(), std::optional<std::string>("Strategie je null"));
  menu->EnableMenu(0);
  Frames(3);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);

  // A menu whose only entry is empty opens at once.
  TearDown();
  // Starts again with a new manager inside the same test. It also restores the balance for the
  // TearDown that gtest runs afterwards.
  SetUp();
  TestMenu* bare = AddMenu("B", 2);
  bare->strategies = {nullptr};
  manager->Init();
  // With its only entry dropped, the menu must behave like one without strategies and not wait for
  // an animation that never comes.
  manager->OpenMenuAction(2, {}, {}, false, std::nullopt);
  EXPECT_EQ(bare->MenuState(), EMenuState::Opened);
}

TEST_F(MenuBaseTest, KillingAnOpeningMenuClosesItForGood) {
  TestMenu* menu = AddMenu("A", 1, 3);
  manager->Init();
  menu->EnableMenu();
  // The kill completes inside the call, although the opening animation needs three frames.
  menu->KillMenu();
  EXPECT_EQ(menu->MenuState(), EMenuState::Closed);
  EXPECT_FALSE(menu->gameObject().activeSelf());
  // More frames than the abandoned animation needed: if it were still running, it would open the
  // menu again. The journal confirms that the end of opening, "A=", was never reached, while both
  // closing steps were.
  Frames(5);
  EXPECT_EQ(menu->MenuState(), EMenuState::Closed);
  EXPECT_EQ(journal.Text(), "A+ A- A. last");
  // A closed menu killed again hears no close start.
  journal.Clear();
  menu->KillMenu();
  EXPECT_EQ(journal.Text(), "A. last");
}

TEST_F(MenuBaseTest, PartsHearTheStepsInOrder) {
  TestMenu* menu = AddMenu("A", 1);
  AddPart<RecordingPart>(menu, "p1");
  platform::GameObject* hidden = platform::GameObject::Create("Hidden", &menu->transform());
  // The part sits beneath an inactive object, so a search that covers active objects only would
  // miss it.
  hidden->SetActive(false);
  AddPart<RecordingPart>(menu, "p2", &hidden->transform());
  manager->Init();
  EXPECT_EQ(journal.Text(), "p1:init p2:init");  // inactive parts are found too
  journal.Clear();
  // For every step the menu's own hook comes first and the parts follow, so a part may rely on
  // what the menu has already done.
  menu->EnableMenu();
  menu->DisableMenu();
  // Open start walks the parts from the last to the first, the other steps first to last.
  EXPECT_EQ(journal.Text(),
            "A+ p2:openStart p1:openStart A= p1:openEnd p2:openEnd A- p1:closeStart p2:closeStart A. p1:closeEnd "
            "p2:closeEnd last");
}

TEST_F(MenuBaseTest, PartsAddedOrRemovedWhileOpenCatchUp) {
  TestMenu* menu = AddMenu("A", 1);
  RecordingPart* first = AddPart<RecordingPart>(menu, "first");
  manager->Init();
  menu->EnableMenu();
  journal.Clear();

  RecordingPart* late = AddPart<RecordingPart>(menu, "late");
  PlainPart* plain = AddPart<PlainPart>(menu, "plain");
  // A part that joins an open menu is taken through every step it missed, at once and in the usual
  // order. The second call for the same part must not repeat them.
  menu->AddMenuPart(late);
  menu->AddMenuPart(plain);
  menu->AddMenuPart(late);  // already registered
  // The plain part leaves no entry when it joins, although it does record the closing steps
  // further down.
  EXPECT_EQ(journal.Text(), "late:init late:openStart late:openEnd");

  journal.Clear();
  // Removal from an open menu runs both closing steps for that part alone, so it can undo what
  // opening did. The other parts keep their order.
  menu->RemoveMenuPart(first);
  EXPECT_EQ(journal.Text(), "first:closeStart first:closeEnd");
  EXPECT_EQ(menu->MenuParts(), (std::vector<IMenuPart*>{late, plain}));

  // Insertion order holds after a removal, and a removed part hears nothing more.
  journal.Clear();
  // A part that comes back is treated as new: it is initialised again and placed at the end, which
  // is why it closes after "late" and "plain".
  menu->AddMenuPart(first);
  menu->DisableMenu();
  EXPECT_EQ(journal.Text(),
            "first:init first:openStart first:openEnd A- late:closeStart plain:closeStart first:closeStart A. "
            "late:closeEnd plain:closeEnd first:closeEnd last");

  // Removed while closed: nothing.
  journal.Clear();
  menu->RemoveMenuPart(late);
  EXPECT_EQ(journal.Text(), "");

  // A part destroyed while registered is skipped.
  platform::World::DestroyImmediate(&plain->gameObject());
  journal.Clear();
  menu->EnableMenu();
  // "late" was removed and "plain" destroyed, which leaves "first" as the only part to hear the
  // opening.
  EXPECT_EQ(journal.Text(), "A+ first:openStart A= first:openEnd");
}

TEST_F(MenuBaseTest, AutoEnablePartsFollowTheMenuAndSkipMarkersKeepTheirWidgets) {
  TestMenu* menu = AddMenu("A", 1, 2);
  auto& rect = platform::ui::EnsureRectTransform(menu->gameObject());
  (void)rect;
  auto* autoPart = platform::GameObject::Create("Auto", &menu->transform())->AddComponent<AutoEnablePart>();
  auto* managed = platform::GameObject::Create("ButtonManaged", &menu->transform())->AddComponent<platform::ui::Button>();
  platform::GameObject* skipObject = platform::GameObject::Create("ButtonSkipped", &menu->transform());
  auto* skipped = skipObject->AddComponent<platform::ui::Button>();
  // The marker has to be on the button before Init, where the menu decides which buttons and
  // labels it manages.
  skipObject->AddComponent<CUiSubmenuSkipAutoInteractableButtonBehaviour>();
  auto* label = platform::GameObject::Create("Label", &menu->transform())->AddComponent<platform::ui::Text>();
  platform::GameObject* skipLabelObject = platform::GameObject::Create("LabelSkipped", &menu->transform());
  auto* skippedLabel = skipLabelObject->AddComponent<platform::ui::Text>();
  skipLabelObject->AddComponent<CUiSubmenuSkipAutoStaticScaleTextBehaviour>();
  manager->Init();
  label->preferredWidth();  // laid out once: the menu manages its flag from now on
  skippedLabel->preferredWidth();

  EXPECT_FALSE(autoPart->enabled());
  EXPECT_TRUE(menu->ManagesButton(managed));
  EXPECT_FALSE(menu->ManagesButton(skipped));
  EXPECT_TRUE(menu->ManagesStaticScaleText(label));
  EXPECT_FALSE(menu->ManagesStaticScaleText(skippedLabel));

  menu->EnableMenu();
  EXPECT_TRUE(autoPart->enabled());
  // A managed button is locked while the menu animates and released when the animation ends, after
  // closing as well as after opening. The marked button is never touched.
  EXPECT_FALSE(managed->interactable());
  EXPECT_TRUE(skipped->interactable());
  EXPECT_FALSE(label->isScaleStatic());
  Frames(3);
  EXPECT_EQ(menu->MenuState(), EMenuState::Opened);
  EXPECT_TRUE(managed->interactable());
  // Text scale is static only while the menu rests. It turns dynamic for each animation and static
  // again afterwards, while the marked label stays dynamic throughout.
  EXPECT_TRUE(label->isScaleStatic());
  EXPECT_FALSE(skippedLabel->isScaleStatic());
  menu->DisableMenu();
  EXPECT_FALSE(managed->interactable());
  Frames(3);
  EXPECT_EQ(menu->MenuState(), EMenuState::Closed);
  EXPECT_TRUE(managed->interactable());
  EXPECT_FALSE(autoPart->enabled());
  EXPECT_TRUE(label->isScaleStatic());
  menu->EnableMenu();
  EXPECT_FALSE(label->isScaleStatic());  // dynamic again while it animates
}

TEST_F(MenuBaseTest, WithoutSetActiveTheCanvasAndRayCasterAreSwitched) {
  TestMenu* withCanvas = nullptr;
  TestMenu* withGroup = nullptr;
  platform::ui::Canvas* canvas = nullptr;
  platform::ui::GraphicRaycaster* raycaster = nullptr;
  platform::ui::CanvasGroup* group = nullptr;
  platform::ui::CanvasGroup* onlyGroup = nullptr;
  {
    // Built as a template is: the fields are set before the menus' creation hooks run.
    platform::World::ConstructionScope scope;
    withCanvas = AddMenu("A", 1);
    withCanvas->useSetActive = false;
    canvas = withCanvas->gameObject().AddComponent<platform::ui::Canvas>();
    raycaster = withCanvas->gameObject().AddComponent<platform::ui::GraphicRaycaster>();
    group = withCanvas->gameObject().AddComponent<platform::ui::CanvasGroup>();
    // Half transparent on purpose: the menu writes 0 or 1 to a group it controls, so an unchanged
    // 0.5 proves that it left this one alone.
    group->alpha = 0.5f;
    withGroup = AddMenu("B", 2);
    withGroup->useSetActive = false;
    onlyGroup = withGroup->gameObject().AddComponent<platform::ui::CanvasGroup>();
  }
  manager->Init();

  // With useSetActive off the object stays active even when closed. Visibility then rests on the
  // canvas and raycaster, or, without a canvas, on the group's alpha and its ray blocking.
  EXPECT_TRUE(withCanvas->gameObject().activeSelf());
  EXPECT_FALSE(canvas->enabled());
  EXPECT_FALSE(raycaster->enabled());
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);  // with a canvas, the group is left alone
  EXPECT_FLOAT_EQ(onlyGroup->alpha, 0.0f);
  EXPECT_FALSE(onlyGroup->blocksRaycasts);

  withCanvas->EnableMenu();
  withGroup->EnableMenu();
  EXPECT_TRUE(canvas->enabled());
  EXPECT_TRUE(raycaster->enabled());
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FLOAT_EQ(onlyGroup->alpha, 1.0f);
  EXPECT_TRUE(onlyGroup->blocksRaycasts);
}

TEST_F(MenuBaseTest, EngineLibraryPartsSwitchTheirObjectsAndComponents) {
  TestMenu* menu = AddMenu("A", 1);
  platform::GameObject* buttonObject = platform::GameObject::Create("ButtonAuto", &menu->transform());
  auto* button = buttonObject->AddComponent<platform::ui::Button>();
  // The marker takes the button away from the menu's own handling, which leaves it to the part
  // added on the next line.
  buttonObject->AddComponent<CUiSubmenuSkipAutoInteractableButtonBehaviour>();
  buttonObject->AddComponent<CMenuAutoDisableButton>();
  platform::GameObject* shown = platform::GameObject::Create("Shown", &menu->transform());
  shown->AddComponent<CUiMenuAutoDisableObject>();
  platform::GameObject* masked = platform::GameObject::Create("Masked", &menu->transform());
  auto* mask = masked->AddComponent<platform::ui::RectMask2D>();
  masked->AddComponent<CUiSubmenuRect2dMask>();
  manager->Init();
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_FALSE(mask->enabled());

  menu->EnableMenu();
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_TRUE(mask->enabled());
  EXPECT_TRUE(button->interactable());
  menu->DisableMenu();
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_FALSE(mask->enabled());
  // The button ends up interactable after closing too, unlike the object and the mask, which are
  // switched off again.
  EXPECT_TRUE(button->interactable());
}

TEST_F(MenuBaseTest, StretchToFullscreenCoversTheParent) {
  TestMenu* menu = AddMenu("A", 1);
  auto& rect = platform::ui::EnsureRectTransform(menu->gameObject());
  rect.SetSizeDelta({300.0f, 200.0f});
  // Has to be set before Init, which applies the stretch.
  menu->streachToFullscreen = true;
  manager->Init();
  EXPECT_EQ(rect.anchorMin(), glm::vec2(0.0f));
  EXPECT_EQ(rect.anchorMax(), glm::vec2(1.0f));
  EXPECT_EQ(rect.pivot(), glm::vec2(0.5f));
  // With the anchors at opposite corners of the parent, the size delta is added to the parent's
  // size. The old 300 by 200 would make the menu larger than the parent, so it is reset to zero.
  EXPECT_EQ(rect.sizeDelta(), glm::vec2(0.0f));
}

TEST_F(MenuBaseTest, QueueCloseThisMenuGoesThroughTheManager) {
  TestMenu* menu = AddMenu("A", 1);
  manager->Init();
  // Opened through the manager, not with EnableMenu, so that the manager lists it and the close
  // can be seen to clear that list.
  manager->OpenMenuAction(1, {}, {}, false, std::nullopt);
  menu->QueuCloseThisMenu();
  EXPECT_EQ(menu->MenuState(), EMenuState::Closed);
  EXPECT_TRUE(manager->OpenedMenus().empty());
}

}  // namespace
