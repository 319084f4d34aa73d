/*
 * Drives a menu manager through its public calls and checks what happened from a text journal, the
 * states of the menus and the captured log. The first fixture holds three menus with known
 * timings; a test asks for opens and closes, steps frames so that animated actions can end, then
 * compares the order of events with the expected text. The second fixture leaves initialisation to
 * the test, so that templates, scene menus and popups can be arranged before it. Popups are
 * checked for running beside the menu queue and for coming up in order of priority.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/presentation/menu/CMenuManagerBase.h"
#include "engine/presentation/menu/MenuTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"

using namespace ZuvoEngine;
using menutest::MenuTest;
using menutest::OtherMenu;
using menutest::TestMenu;
using platform::LogCapture;
using platform::LogLevel;

namespace {

// The members are public because the lambdas of the case table reach them through a MenuQueueTest
// reference; a test body, which sits in a derived class, could not use protected members that way.
// The three pointers are null until Build runs, and each further Build replaces them.
class MenuQueueTest : public MenuTest {
 public:
  // A: no animation (id 1); B and C: two frames each way (ids 2 and 3).
  void Build() {
    a = AddMenu("A", 1);
    b = AddMenu("B", 2, 2);
    c = AddMenu("C", 3, 2);
    // Init comes after the menus are added, so that it finds all three.
    manager->Init();
  }

  // Joins the ids in the manager's own order with single spaces, for example "2 3" when menu 3
  // lies over menu 2. No open menu gives an empty string.
  std::string OpenIds() const {
    std::string out;
    for (CMenuBase* menu : manager->OpenedMenus()) out += (out.empty() ? "" : " ") + std::to_string(menu->GetMenuId());
    return out;
  }

  // The answer is written after the call returns, so whatever the close journals inside the call
  // stands before it: "okEsc B- esc:yes" shows that the closing had already begun when the manager
  // answered yes.
  void Escape() { journal.Add(manager->TryEscapeCurrentMenu(Ok("Esc")) ? "esc:yes" : "esc:no"); }

  TestMenu* a = nullptr;
  TestMenu* b = nullptr;
  TestMenu* c = nullptr;
};

// One row of the table. The act gets the fixture as an argument, so rows need no captures and can
// be built before any menu exists.
struct QueueCase {
  const char* name;
  std::function<void(MenuQueueTest&)> act;
  const char* journal;  // what happened, in order, after the act and enough frames
  const char* open;     // ids of the open menus, bottom to top
};

// In the journal, "okX" and "failX" come from the request's callbacks, "X+" and "X=" mark the
// start and end of an opening, and "X-" and "X." those of a closing. "last" follows a closing that
// leaves nothing open and nothing waiting, which is why a close followed by a reopen does not
// write it.
TEST_F(MenuQueueTest, QueueOrder) {
  const std::vector<QueueCase> cases = {
      {"a menu without strategies opens within the call",
       [](MenuQueueTest& t) {
         // The bar is added right after the call, so everything before it happened synchronously,
         // without a frame passing.
         t.Open(1, "A");
         t.journal.Add("|");
       },
       "okA A+ A= |", "1"},
      {"opening an open menu closes it and opens it again",
       [](MenuQueueTest& t) {
         t.Open(1, "A");
         t.Open(1, "A");
       },
       "okA A+ A= A- A. okA A+ A=", "1"},
      {"opening a menu while it opens closes and reopens it",
       [](MenuQueueTest& t) {
         // The second request does not cut the first one short: "B=" comes before "B-", so the
         // opening runs to its end, then the close and the second opening follow.
         t.Open(2, "B");
         t.Open(2, "B");
       },
       "okB B+ B= B- B. okB B+ B=", "2"},
      {"opening a menu that waits to open queues a close between the two opens",
       [](MenuQueueTest& t) {
         // At the third call C is still waiting behind B and is not open yet. The manager must
         // judge by what the queue will have done by then, or the last open would meet a menu that
         // is already open.
         t.Open(2, "B");
         t.Open(3, "C");
         t.Open(3, "C");
       },
       "okB B+ B= okC C+ C= C- C. okC C+ C=", "2 3"},
      {"two opens in a row: the second waits for the first",
       [](MenuQueueTest& t) {
         t.Open(2, "B");
         t.Open(1, "A");
         // Read while B is still opening and A waits, so the id is 2: a menu counts as current
         // from the start of its opening, a queued one does not.
         t.journal.Add(std::to_string(t.manager->GetCurrentMenuId()));
       },
       "okB B+ 2 B= okA A+ A=", "2 1"},
      {"closing a closed menu is dropped without callbacks",
       [](MenuQueueTest& t) {
         // Neither "okClose" nor "failClose" appears: dropping a request differs from failing it,
         // and a caller that waits for one of the two callbacks gets none here.
         t.manager->CloseMenu(1, t.Ok("Close"), t.Fail("Close"));
         t.Open(1, "A");
       },
       "okA A+ A=", "1"},
      {"the back key is refused while an action runs",
       [](MenuQueueTest& t) {
         t.Open(2, "B");
         t.Escape();
         // B needs two frames for its opening; the third leaves room for the action to end, so the
         // second press meets an idle queue.
         MenuQueueTest::Frames(3);
         t.Escape();
       },
       "okB B+ esc:no B= okEsc B- esc:yes B. last", ""},
      {"the back key with no open menu",
       [](MenuQueueTest& t) { t.Escape(); },
       "esc:no", ""},
      {"the back key leaves a menu that refuses escape",
       [](MenuQueueTest& t) {
         t.a->canEscape = false;
         t.Open(1, "A");
         t.Escape();
       },
       "okA A+ A= esc:no", "1"},
      {"kill all during an opening closes everything at once and drops the queue",
       [](MenuQueueTest& t) {
         t.Open(1, "A");
         t.Open(2, "B");
         t.Open(3, "C");
         // B is cut off between "B+" and "B=", and the menus close from the top down, B before A.
         // C was only queued, so it leaves no trace, not even "failC". "idle" is written straight
         // after the call, which shows that no frame is needed.
         t.manager->KillAllMenus();
         t.journal.Add(t.manager->QueuedActions().empty() && t.manager->CurrentProcessingMenu() == nullptr ? "idle"
                                                                                                            : "busy");
       },
       "okA A+ A= okB B+ B- B. A- A. last idle", ""},
      {"close current while the same menu is on top: one close runs, the menu ends open",
       [](MenuQueueTest& t) {
         t.Open(2, "B");
         MenuQueueTest::Frames(3);
         // The third argument asks to close the current menu first, and opening a menu that is
         // open needs a close as well. Both mean B here, so a single "B- B." must serve for the
         // two.
         t.Open(2, "B", true);
       },
       "okB B+ B= B- B. okB B+ B=", "2"},
      {"close current while another menu opens closes the opening one",
       [](MenuQueueTest& t) {
         t.Open(1, "A");
         t.Open(2, "B");
         // B is still opening when C asks for the current menu to close. B finishes, closes, and
         // only then C opens; A, lower in the stack, is left alone, hence "1 3".
         t.Open(3, "C", true);
       },
       "okA A+ A= okB B+ B= B- B. okC C+ C=", "1 3"},
      {"a refused open fails and the next action starts",
       [](MenuQueueTest& t) {
         // The refusal shows only when the action's turn comes: "failA" stands after "B=", and C
         // starts without being held up.
         t.a->canOpen = false;
         t.Open(2, "B");
         t.Open(1, "A");
         t.Open(3, "C");
       },
       "okB B+ B= failA okC C+ C=", "2 3"},
      {"an unknown id fails like a refused open",
       [](MenuQueueTest& t) {
         t.Open(99, "X");
         t.Open(1, "A");
       },
       "failX okA A+ A=", "1"},
      {"a refused close fails and the menu stays open",
       [](MenuQueueTest& t) {
         t.b->canClose = false;
         t.Open(2, "B");
         MenuQueueTest::Frames(3);
         t.manager->CloseMenu(2, t.Ok("Close"), t.Fail("Close"));
       },
       "okB B+ B= failClose", "2"},
  };

  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already run SetUp once before this body, so each case first tears
    // that world down and builds a new one. The last world is left for the framework's own
    // TearDown. Build must follow SetUp, since the old menu pointers belong to the previous world.
    TearDown();
    SetUp();
    Build();
    journal.Clear();
    c.act(*this);
    // Enough for the longest row: opening B, then opening, closing and reopening C takes four
    // animations of two frames, eight in all.
    Frames(12);
    EXPECT_EQ(journal.Text(), c.journal);
    EXPECT_EQ(OpenIds(), c.open);
    // An idle manager is part of every case: an action that never reports its end would leave the
    // queue or the processing menu set, even if the journal looked right.
    EXPECT_TRUE(manager->QueuedActions().empty());
    EXPECT_EQ(manager->CurrentProcessingMenu(), nullptr);
  }
}

TEST_F(MenuQueueTest, KillAllLeavesEveryMenuClosedAndHiddenAndTheRoutineNeverReportsOpen) {
  Build();
  Open(1, "A");
  Open(3, "C");
  Frames(3);
  Open(2, "B");
  // The kill has to hit a running animation. If B were already open here, the test would no longer
  // cover the interrupted routine.
  ASSERT_EQ(b->MenuState(), EMenuState::Opening);
  manager->KillAllMenus();
  for (TestMenu* menu : {a, b, c}) {
    EXPECT_EQ(menu->MenuState(), EMenuState::Closed);
    EXPECT_FALSE(menu->gameObject().activeSelf());
  }
  // Cleared after the kill, so only late events count. A routine of B that survived would write
  // "B=" within these five frames.
  journal.Clear();
  Frames(5);
  EXPECT_EQ(journal.Text(), "");
  EXPECT_TRUE(manager->OpenedMenus().empty());
}

TEST_F(MenuQueueTest, StateQueriesFollowTheQueue) {
  Build();
  // -1 stands for no current menu.
  EXPECT_EQ(manager->GetCurrentMenuId(), -1);
  EXPECT_FALSE(manager->IsActive());
  Open(2, "B");
  Open(3, "C");
  EXPECT_TRUE(manager->IsActive());
  EXPECT_TRUE(manager->IsMenuActive(2));
  // C has been requested but waits for B, so it is not active yet; only the query that includes
  // the queue sees it.
  EXPECT_FALSE(manager->IsMenuActive(3));
  EXPECT_TRUE(manager->IsMenuActiveOrInQueue(3));
  EXPECT_EQ(manager->GetCurrentMenuId(), 2);
  Frames(3);
  // B has finished and C is now opening, which already makes C the current menu; three frames
  // later it is open and the answer stays the same.
  EXPECT_EQ(manager->GetCurrentMenuId(), 3);
  Frames(3);
  EXPECT_EQ(manager->GetCurrentMenuId(), 3);
  manager->CloseCurrentMenu();
  EXPECT_EQ(manager->GetCurrentMenuId(), 3);  // a closing menu is still the top one
  EXPECT_EQ(b->otherClosed, 0);
  Frames(3);
  // B hears of C's closing once, when it has ended and not when it starts: the count was still 0
  // right after the request.
  EXPECT_EQ(b->otherClosed, 1);
  EXPECT_EQ(manager->GetCurrentMenuId(), 2);
}

// An exception in the success callback is logged and turns the action into a failure. The success
// callback runs before the menu begins to open, so A stays closed and its failure callback is
// called, while C behind it opens as usual.
TEST_F(MenuQueueTest, AThrowingCallbackEndsItsActionAsFailedAndTheQueueGoesOn) {
  Build();
  LogCapture log;
  Open(2, "B");
  manager->OpenMenu<TestMenu>(1, [](TestMenu*) { throw std::runtime_error("boom"); }, Fail("A"));
  Open(3, "C");
  Frames(12);
  EXPECT_EQ(journal.Text(), "okB B+ B= failA okC C+ C=");
  EXPECT_EQ(log.Count(LogLevel::Exception, "boom"), 1);
  EXPECT_EQ(a->MenuState(), EMenuState::Closed);

  // The same when the manager is idle, and for a close's callback.
  journal.Clear();
  // With an empty queue the callback runs inside OpenMenu itself. The exception must neither reach
  // the caller nor leave the action marked as running; there is no failure callback to call this
  // time.
  manager->OpenMenu<TestMenu>(1, [](TestMenu*) { throw std::runtime_error("again"); });
  EXPECT_EQ(manager->CurrentProcessingMenu(), nullptr);
  manager->CloseMenu(3, [](CMenuBase*) { throw std::logic_error("close"); }, Fail("Close"));
  EXPECT_EQ(manager->CurrentProcessingMenu(), nullptr);
  // A close that fails in its callback leaves the menu open, as the callback runs before the
  // closing starts.
  EXPECT_EQ(c->MenuState(), EMenuState::Opened);
  Open(1, "A");
  EXPECT_EQ(journal.Text(), "failClose okA A+ A=");

  // A listener of the manager's events that throws does not stop the queue either.
  manager->OnMenuOpenEndCallback.AddListener({this, [](CMenuBase*) { throw std::runtime_error("listener"); }});
  journal.Clear();
  Open(1, "A");
  Open(2, "B");
  Frames(12);
  // A and B are both open at this point, so each request is a close and a reopen. No "last"
  // appears because C stays open throughout.
  EXPECT_EQ(journal.Text(), "A- A. okA A+ A= B- B. okB B+ B=");
}

TEST_F(MenuQueueTest, ACallbackMayKillAllMenus) {
  Build();
  Open(1, "A");
  // The kill happens while B's own open action is running. That action must notice that it was
  // ended from within and not go on to open B, and the manager must accept new requests
  // afterwards, which the open of C checks.
  manager->OpenMenu<TestMenu>(2, [this](TestMenu*) { manager->KillAllMenus(); });
  Frames(5);
  EXPECT_EQ(b->MenuState(), EMenuState::Closed);
  EXPECT_EQ(a->MenuState(), EMenuState::Closed);
  EXPECT_EQ(manager->CurrentProcessingMenu(), nullptr);
  Open(3, "C");
  Frames(5);
  EXPECT_EQ(c->MenuState(), EMenuState::Opened);
}

TEST_F(MenuQueueTest, TypedOpenerGivesTheMenuAsItsTypeOrNone) {
  auto* other = AddMenu<OtherMenu>("O", 5);
  Build();
  OtherMenu* asOther = nullptr;
  TestMenu* asTest = nullptr;
  int calls = 0;
  manager->OpenMenu<OtherMenu>(5, [&](OtherMenu* m) {
    asOther = m;
    ++calls;
  });
  // Both callbacks write to the same variable. The first request leaves the menu in it, so finding
  // null afterwards shows that the second callback ran and was given null, rather than being
  // skipped.
  manager->OpenMenu<OtherMenu>(1, [&](OtherMenu* m) {
    asOther = m;
    ++calls;
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(asOther, nullptr);  // menu 1 is not an OtherMenu
  manager->OpenMenu<TestMenu>(5, [&](TestMenu* m) { asTest = m; });
  // OtherMenu derives from TestMenu, so asking for the base type succeeds and gives the same
  // object.
  EXPECT_EQ(asTest, other);
  EXPECT_EQ(manager->GetExistingMenu<OtherMenu>(5), other);
  EXPECT_EQ(manager->GetExistingMenu<OtherMenu>(1), nullptr);
}

TEST_F(MenuQueueTest, CloseAllSparesTheGivenMenu) {
  Build();
  Open(1, "A");
  Open(3, "C");
  Frames(3);
  Open(2, "B");
  // B is still opening when this is called, so its close has to wait for the opening to end; the
  // twelve frames cover both.
  manager->CloseAllMenus(c);
  Frames(12);
  EXPECT_EQ(a->MenuState(), EMenuState::Closed);
  EXPECT_EQ(b->MenuState(), EMenuState::Closed);
  EXPECT_EQ(c->MenuState(), EMenuState::Opened);
}

// Menu A has no animation, so each action is over before the next call and one object of each kind
// is enough. The counters are static and may already include actions made by other tests, so the
// test compares them with a starting value instead of a fixed number.
TEST_F(MenuQueueTest, ActionsArePooled) {
  Build();
  Open(1, "A");
  manager->CloseMenu(1);
  const std::size_t openMade = CMenuActionFactory<CMenuOpenAction>::MadeCount();
  const std::size_t closeMade = CMenuActionFactory<CMenuCloseAction>::MadeCount();
  for (int i = 0; i < 20; ++i) {
    Open(1, "A");
    manager->CloseMenu(1);
  }
  EXPECT_EQ(CMenuActionFactory<CMenuOpenAction>::MadeCount(), openMade);
  EXPECT_EQ(CMenuActionFactory<CMenuCloseAction>::MadeCount(), closeMade);
}

// ---------------------------------------------------------------- set-up

class MenuSetupTest : public MenuTest {
 protected:
  // Registers a builder that runs only when the template is instantiated. The id and the flag are
  // therefore captured by value, as the arguments are gone by then.
  static void RegisterMenuTemplate(const std::string& path, int id, bool other = false) {
    platform::Resources::RegisterTemplate(path, [id, other](platform::GameObject& object) {
      TestMenu* menu = other ? object.AddComponent<OtherMenu>() : object.AddComponent<TestMenu>();
      menu->id = id;
      menu->tag = object.name();
    });
  }
};

TEST_F(MenuSetupTest, TemplatesAreCreatedAtStartOrAtTheirFirstLookup) {
  RegisterMenuTemplate("Tests/Menus/MenuEager", 10);
  RegisterMenuTemplate("Tests/Menus/MenuLazy", 11);
  manager->menuTemplates = {{{}, "Tests/Menus/MenuEager", 10, false}, {{}, "Tests/Menus/MenuLazy", 11, true}};
  manager->Init();
  EXPECT_TRUE(manager->MenuExists(10));
  // MenuExists and GetExistingMenu only look, while GetMenu creates a lazy menu. Asking this first
  // keeps the lazy template untouched until the lookup below.
  EXPECT_FALSE(manager->MenuExists(11));
  auto* eager = manager->GetExistingMenu<TestMenu>(10);
  ASSERT_NE(eager, nullptr);
  EXPECT_EQ(eager->inits, 1);
  EXPECT_EQ(eager->transform().parent(), &root->transform());
  EXPECT_FALSE(eager->gameObject().activeSelf());

  auto* lazy = manager->GetMenu<TestMenu>(11);
  ASSERT_NE(lazy, nullptr);
  // A second lookup returns the instance made by the first, initialised once. An id with no
  // template gives null.
  EXPECT_EQ(manager->GetMenu<TestMenu>(11), lazy);
  EXPECT_EQ(lazy->inits, 1);
  EXPECT_EQ(manager->GetMenu<TestMenu>(12), nullptr);

  // A lazy menu comes into being when its first open runs.
  RegisterMenuTemplate("Tests/Menus/MenuLazyTwo", 13);
  // Added after Init, yet the open finds it, so templates are searched on demand and not only at
  // start.
  manager->menuTemplates.push_back({{}, "Tests/Menus/MenuLazyTwo", 13, true});
  bool opened = false;
  manager->OpenMenu<TestMenu>(13, [&](TestMenu* m) { opened = m != nullptr; });
  EXPECT_TRUE(opened);
  EXPECT_EQ(manager->GetExistingMenu<TestMenu>(13)->MenuState(), EMenuState::Opened);
}

TEST_F(MenuSetupTest, ADuplicateSceneMenuIsSkippedAndTheRestIsSetUp) {
  RegisterMenuTemplate("Tests/Menus/MenuEager", 10);
  TestMenu* first = AddMenu("A", 1);
  TestMenu* twin = AddMenu("Twin", 1);
  TestMenu* other = AddMenu("B", 2);
  // The scene list becomes A, null, Twin, B. The empty entry is reported by its index, 1, and the
  // entries after it are still handled.
  manager->inGameMenus.insert(manager->inGameMenus.begin() + 1, nullptr);
  manager->menuTemplates = {{{}, "Tests/Menus/MenuEager", 10, false}};
  LogCapture log;
  manager->Init();
  EXPECT_EQ(log.Count(LogLevel::Error, "Menu s id 1 je již v databázi"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Polozka 1 v ingame menus menumanageru není vyplněná !"), 1);
  EXPECT_EQ(manager->GetExistingMenu<TestMenu>(1), first);
  EXPECT_EQ(first->inits, 1);
  // The first menu with an id keeps it; the twin is neither registered nor initialised, and setup
  // carries on with B and the template.
  EXPECT_EQ(twin->inits, 0);
  EXPECT_EQ(other->inits, 1);
  ASSERT_NE(manager->GetExistingMenu<TestMenu>(10), nullptr);
  EXPECT_EQ(manager->GetExistingMenu<TestMenu>(10)->inits, 1);
  EXPECT_EQ(manager->RegisteredMenuIds(), (std::vector<int>{1, 2, 10}));
}

TEST_F(MenuSetupTest, AMenuOfTheWrongTypeIsRefusedAtItsFirstLookupAndCanStillOpen) {
  RegisterMenuTemplate("Tests/Menus/MenuPlain", 20);
  manager->menuTemplates = {{{}, "Tests/Menus/MenuPlain", 20, true}};
  manager->Init();
  LogCapture log;
  EXPECT_EQ(manager->GetMenu<OtherMenu>(20), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Menu s id 20"), 1);
  // The rejected instance must not stay registered, or the later open would pick up a menu that
  // was never initialised.
  EXPECT_FALSE(manager->MenuExists(20));
  // Opening it later makes it properly: created, initialised, open.
  Open(20, "P");
  ASSERT_NE(manager->GetExistingMenu<TestMenu>(20), nullptr);
  EXPECT_EQ(manager->GetExistingMenu<TestMenu>(20)->inits, 1);
  EXPECT_EQ(manager->GetExistingMenu<TestMenu>(20)->MenuState(), EMenuState::Opened);
}

// ---------------------------------------------------------------- popups

class TestPopup : public CPopupBase {
 public:
  int id = 0;
  int GetMenuId() const override { return id; }
};

TEST_F(MenuSetupTest, PopupsOpenOneAtATimeByPriorityBesideTheMenuQueue) {
  for (int i = 0; i < 4; ++i) {
    // The mix of equal and different priorities lets the final order show both rules: higher
    // first, and first come first among equals.
    const int priority = i == 3 ? 5 : i % 2;  // 0, 1, 0, 5
    platform::Resources::RegisterTemplate("Tests/Popups/Popup" + std::to_string(i), [i, priority](platform::GameObject& o) {
      auto* popup = o.AddComponent<TestPopup>();
      popup->id = 100 + i;
      popup->priority = priority;
    });
    manager->popupTemplates.push_back({{}, "Tests/Popups/Popup" + std::to_string(i), 100 + i, false});
  }
  // This template builds a plain menu, so Init has to report it as not being a popup while the
  // four others remain usable.
  manager->popupTemplates.push_back({{}, "Tests/Menus/MenuEager", 200, false});
  RegisterMenuTemplate("Tests/Menus/MenuEager", 200);
  AddMenu("A", 1);
  LogCapture log;
  manager->Init();
  EXPECT_EQ(log.Count(LogLevel::Error, "Menu s id 200 není popup!"), 1);

  std::vector<int> shown;
  // The event is shared by menus and popups, so the list also shows menu 1 between the popups.
  manager->OnMenuOpenEndCallback.AddListener({this, [&](CMenuBase* m) { shown.push_back(m->GetMenuId()); }});
  int allClosed = 0;
  manager->OnAllPopupsClosed.AddListener({this, [&] { ++allClosed; }});

  // Nothing is showing yet, so priority 0 does not hold this popup back. The next three wait, and
  // an unknown id is logged and not queued.
  manager->OpenPopup(100);  // shows at once (no strategy)
  manager->OpenPopup(101);
  manager->OpenPopup(102);
  manager->OpenPopup(103);
  manager->OpenPopup(999);
  EXPECT_EQ(log.Count(LogLevel::Error, "Popup s id 999 nebyl nalezen v databázi"), 1);
  EXPECT_TRUE(manager->IsPopupActive());
  // A popup does not take part in the menu queue.
  EXPECT_FALSE(manager->IsActive());
  Open(1, "A");
  EXPECT_TRUE(manager->IsMenuActive(1));

  // The back key closes the popup in front first.
  EXPECT_TRUE(manager->TryEscapeCurrentMenu());
  EXPECT_TRUE(manager->CloseCurrentPopup());
  EXPECT_TRUE(manager->CloseCurrentPopup());
  EXPECT_TRUE(manager->CloseCurrentPopup());
  EXPECT_FALSE(manager->CloseCurrentPopup());
  EXPECT_EQ(shown, (std::vector<int>{100, 1, 103, 101, 102}));
  EXPECT_EQ(allClosed, 1);
  EXPECT_FALSE(manager->IsPopupActive());
  EXPECT_TRUE(manager->IsMenuActive(1));
}

// Sorting requires that equal elements compare false both ways; a comparer that called them
// ordered would make the sort undefined. This test has no fixture, so it resets the world itself
// at both ends.
TEST(CPopupPriorityComparerTest, IsAStrictWeakOrdering) {
  platform::World::Reset();
  auto* object = platform::GameObject::Create("Popups");
  std::vector<SQueuedPopup> queue;
  for (int p : {1, 3, 3, 2}) {
    auto* popup = platform::GameObject::Create("Popup" + std::to_string(queue.size()), &object->transform())
                      ->AddComponent<TestPopup>();
    popup->priority = p;
    queue.push_back({std::nullopt, popup});
  }
  const CPopupPriorityComparer comparer;
  EXPECT_FALSE(comparer(queue[1], queue[2]));  // equal priorities are not ordered
  EXPECT_FALSE(comparer(queue[2], queue[1]));
  EXPECT_EQ(comparer.Compare(queue[1], queue[2]), 0);
  // A negative result means the first argument goes first, and the higher priority does: 3 against
  // 1 gives -1.
  EXPECT_EQ(comparer.Compare(queue[1], queue[0]), -1);
  EXPECT_EQ(comparer.Compare(queue[0], queue[1]), 1);
  // Priorities 1, 3, 3, 2 become 3, 3, 2, 1. The stable sort keeps Popup1 ahead of Popup2, so
  // equal popups stay in the order they were queued.
  std::stable_sort(queue.begin(), queue.end(), comparer);
  EXPECT_EQ(queue[0].ToString(), " Popup1");
  EXPECT_EQ(queue[1].ToString(), " Popup2");
  EXPECT_EQ(queue[3].Popup->Priority(), 1);
  platform::World::Reset();
}

}  // namespace
