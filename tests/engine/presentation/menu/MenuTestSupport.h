/*
 * Lets a test drive a menu manager and then compare one line of text with the order in which
 * things happened. MenuTest builds the manager and gives the menus it configures the address of
 * its one journal. Menu steps, request callbacks and the manager's last-close event all append
 * there, so their relative order can be checked. A menu writes its word before it calls the base
 * step, so words caused by that base step come after it. Parts have their own journal pointer,
 * which a test sets itself.
 */
#pragma once
// A small set of test menus: menus that record every step into one shared log, a strategy that
// takes a given number of frames to open or close, and a part that records what it hears.
//
// Log words: "A+" open start, "A=" open end, "A-" close start, "A." close end, "okA" a success
// callback, "failA" a failure callback, "last" the manager's OnLastMenuCloseEnd.

#include <memory>
#include <string>
#include <vector>

#include "engine/presentation/menu/CMenuBase.h"
#include "engine/presentation/menu/CMenuManagerBase.h"
#include "engine/presentation/menu/CMenuStrategyBase.h"
#include "platform/core/Object.h"
#include "support/WorldFixture.h"

namespace menutest {

struct Journal {
  std::vector<std::string> words;
  void Add(std::string word) { words.push_back(std::move(word)); }
  // Joins the words with single spaces: "A+" and "A=" give "A+ A=", and an empty journal gives an
  // empty string.
  std::string Text() const {
    std::string out;
    for (const auto& w : words) {
      if (!out.empty()) out += ' ';
      out += w;
    }
    return out;
  }
  void Clear() { words.clear(); }
};

// Opens after `openFrames` updates and closes after `closeFrames` updates.
class FrameStrategy final : public ZuvoEngine::CMenuStrategyBase {
 public:
  int openFrames = 2;
  int closeFrames = 2;
  // Shared by both directions and set back to 0 at each start, so a menu turned round halfway
  // counts its full closing or opening time again.
  int updates = 0;
  // Counts openings and closings together: one full cycle leaves 2 here, and 2 in stops.
  int starts = 0;
  int stops = 0;
  // With the default counts a fresh strategy is neither open nor closed: this flag is false, and 0
  // updates is still below closeFrames.
  bool opening = false;

  // The copy takes over the current counters and direction, then counts on its own; later updates
  // of the copy don't show in the original.
  std::unique_ptr<CMenuStrategyBase> Clone() const override { return std::make_unique<FrameStrategy>(*this); }
  const char* ClassName() const override { return "FrameStrategy"; }
  // With openFrames at 2 the first update leaves this false and the second makes it true. Stopping
  // changes neither value, so it stays true until a close starts.
  bool IsOpened() const override { return opening && updates >= openFrames; }
  bool IsClosed() const override { return !opening && updates >= closeFrames; }
  std::optional<std::string> IsValid(const ZuvoEngine::CMenuBase&) const override { return std::nullopt; }
  void OnStartOpening(ZuvoEngine::CMenuBase&) override {
    opening = true;
    updates = 0;
    ++starts;
  }
  void OnUpdateOpening(ZuvoEngine::CMenuBase&) override { ++updates; }
  void OnStopOpening(ZuvoEngine::CMenuBase&) override { ++stops; }
  void OnStartClosing(ZuvoEngine::CMenuBase&) override {
    opening = false;
    updates = 0;
    ++starts;
  }
  void OnUpdateClosing(ZuvoEngine::CMenuBase&) override { ++updates; }
  void OnStopClosing(ZuvoEngine::CMenuBase&) override { ++stops; }
};

class TestMenu : public ZuvoEngine::CMenuBase {
 public:
  int id = 0;
  std::string tag;
  // Not owned, and must outlive the menu while set. Left null, the menu runs its steps without
  // writing words.
  Journal* journal = nullptr;
  bool canOpen = true;
  bool canClose = true;
  bool canEscape = true;
  int inits = 0;
  int otherClosed = 0;

  int GetMenuId() const override { return id; }
  bool CanBeOpened() const override { return canOpen; }
  // The flag can forbid a close but can't force one: when it is true, the base class still
  // decides.
  bool CanBeClosed() const override { return canClose && CMenuBase::CanBeClosed(); }
  bool CanBeClosedByEscape() const override { return canEscape; }
  CMenuBase* Init(ZuvoEngine::CMenuManagerBase* manager) override {
    ++inits;
    return CMenuBase::Init(manager);
  }
  void MenuOpenStart() override {
    Note("+");
    CMenuBase::MenuOpenStart();
  }
  void MenuOpenEnd() override {
    Note("=");
    CMenuBase::MenuOpenEnd();
  }
  void MenuCloseStart() override {
    Note("-");
    CMenuBase::MenuCloseStart();
  }
  void MenuCloseEnd() override {
    Note(".");
    CMenuBase::MenuCloseEnd();
  }
  void OnOtherMenuClosed(CMenuBase*) override { ++otherClosed; }

 private:
  void Note(const char* step) {
    if (journal != nullptr) journal->Add(tag + step);
  }
};

// Differs from TestMenu in type alone, so AddMenu<OtherMenu> gives a menu that can be told apart
// by class.
class OtherMenu : public TestMenu {};

// Records what it hears as "<name>:<step>".
class RecordingPart : public platform::Component,
                      public ZuvoEngine::IMenuPartInit,
                      public ZuvoEngine::IMenuPartOpenStart,
                      public ZuvoEngine::IMenuPartOpenEnd,
                      public ZuvoEngine::IMenuPartCloseStart,
                      public ZuvoEngine::IMenuPartCloseEnd {
 public:
  std::string name;
  Journal* journal = nullptr;
  void InitMenuPart() override { Note("init"); }
  void OnMenuOpenStart() override { Note("openStart"); }
  void OnMenuOpenEnd() override { Note("openEnd"); }
  void OnMenuCloseStart() override { Note("closeStart"); }
  void OnMenuCloseEnd() override { Note("closeEnd"); }

 private:
  void Note(const char* step) {
    if (journal != nullptr) journal->Add(name + ":" + step);
  }
};

// The same without an init: added late, it hears no catch-up.
class PlainPart : public platform::Component,
                  public ZuvoEngine::IMenuPartOpenStart,
                  public ZuvoEngine::IMenuPartOpenEnd,
                  public ZuvoEngine::IMenuPartCloseStart,
                  public ZuvoEngine::IMenuPartCloseEnd {
 public:
  std::string name;
  Journal* journal = nullptr;
  void OnMenuOpenStart() override { Note("openStart"); }
  void OnMenuOpenEnd() override { Note("openEnd"); }
  void OnMenuCloseStart() override { Note("closeStart"); }
  void OnMenuCloseEnd() override { Note("closeEnd"); }

 private:
  void Note(const char* step) {
    if (journal != nullptr) journal->Add(name + ":" + step);
  }
};

class AutoEnablePart : public platform::Component, public ZuvoEngine::IMenuPartAutoEnable {};

// A manager with menus under it, stepped on the fixed clock.
class MenuTest : public testsupport::WorldTest {
 public:
  void SetUp() override {
    WorldTest::SetUp();
    root = platform::GameObject::Create("MenuManager");
    manager = root->AddComponent<ZuvoEngine::CMenuManagerBase>();
    manager->OnLastMenuCloseEnd.AddListener({this, [this] { journal.Add("last"); }});
  }

  void TearDown() override { WorldTest::TearDown(); }
  using WorldTest::Frames;

  // A scene menu with `frames` of animation each way (0: no strategy).
  template <class M = TestMenu>
  M* AddMenu(const std::string& tag, int id, int frames = 0) {
    platform::GameObject* object = platform::GameObject::Create("Menu" + tag, &root->transform());
    M* menu = object->AddComponent<M>();
    // Set up before the manager's list receives it, so the list never holds a menu without its id
    // and journal.
    Configure(*menu, tag, id, frames);
    manager->inGameMenus.emplace_back(menu);
    return menu;
  }

  void Configure(TestMenu& menu, const std::string& tag, int id, int frames) {
    menu.id = id;
    menu.tag = tag;
    menu.journal = &journal;
    if (frames > 0) {
      // Each menu gets a strategy of its own; a shared one would mix the update counts of two
      // menus. Calling Configure twice with frames above 0 adds a second strategy.
      auto strategy = std::make_shared<FrameStrategy>();
      strategy->openFrames = frames;
      strategy->closeFrames = frames;
      menu.strategies.push_back(strategy);
    }
  }

  // Success and failure callbacks that write "ok<tag>" and "fail<tag>".
  ZuvoEngine::CMenuCallback Ok(const std::string& tag) {
    // The tag is captured by value, so the callback may run long after the caller's string is
    // gone.
    return [this, tag](ZuvoEngine::CMenuBase*) { journal.Add("ok" + tag); };
  }
  ZuvoEngine::CMenuFailCallback Fail(const std::string& tag) {
    return [this, tag] { journal.Add("fail" + tag); };
  }
  // The tag names the request, not the menu: opening the same id twice with tags "A" and "B" tells
  // the two results apart.
  void Open(int id, const std::string& tag, bool closeCurrent = false) {
    manager->OpenMenuAction(id, Ok(tag), Fail(tag), closeCurrent, std::nullopt);
  }

  platform::GameObject* root = nullptr;
  ZuvoEngine::CMenuManagerBase* manager = nullptr;
  Journal journal;
};

}  // namespace menutest
