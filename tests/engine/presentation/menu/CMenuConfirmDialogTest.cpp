/*
 * Checks a confirm dialog from its set-up to its closing. SetUp writes a small translation table
 * to disk, points the asset path and language at it, and builds a dialog with three buttons that
 * it registers with the manager. The tests open the dialog through OpenMenu, whose callback
 * chooses the one or two button form and its action, and then press buttons by invoking their
 * click events. Results are read from the label texts, the visible buttons, the menu state and
 * counters raised by the actions. Init must run before the dialog is opened.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/CTranslation.h"
#include "engine/presentation/menu/CMenuConfirmDialog.h"
#include "engine/presentation/menu/MenuTestSupport.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/io/Files.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScript.h"

using namespace ZuvoEngine;
using menutest::MenuTest;
using platform::LogCapture;
using platform::LogLevel;

namespace {

// Passes itself to its base as the template argument. The defaults are translation keys, not
// display text: "Dialog.Header" appears as "Leaving?".
class CMenuTestDialog : public CMenuConfirmDialog<CMenuTestDialog> {
 public:
  static constexpr int Id = 23;
  int GetMenuId() const override { return Id; }
  std::string DefaultHeaderText() const override { return "Dialog.Header"; }
  std::string DefaultConfirmButtonText() const override { return "Dialog.Ok"; }
  std::string DefaultPositiveButtonText() const override { return "Dialog.Yes"; }
  std::string DefaultNegativeButtonText() const override { return "Dialog.No"; }
};

class ConfirmDialogTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The assets path is global, so the old value is kept and put back in TearDown; otherwise
    // later tests would read this table.
    savedAssets = platform::Files::AssetsPath();
    const std::string assets = platform::Files::Join(platform::Files::PersistentDataPath(), "dialog-assets");
    const std::string tables = platform::Files::Join(assets, "Resources/Localizations");
    ASSERT_TRUE(platform::Files::CreateDirectory(tables));
    platform::Files::SetAssetsPath(assets);
    // build.txt names the language and the table carries the same name. Each row has four quoted
    // fields: the key comes first and the shown text last.
    ASSERT_TRUE(platform::Files::WriteAllText(platform::Files::Join(tables, "build.txt"), "en\n"));
    ASSERT_TRUE(platform::Files::WriteAllText(platform::Files::Join(tables, "en.txt"),
                                              "\"Dialog.Header\":\"\":\"\":\"Leaving?\"\n"
                                              "\"Dialog.Ok\":\"\":\"\":\"OK\"\n"
                                              "\"Dialog.Yes\":\"\":\"\":\"Quit\"\n"
                                              "\"Dialog.No\":\"\":\"\":\"Stay\"\n"
                                              "\"Dialog.Quit\":\"\":\"\":\"Quit the game?\"\n"
                                              "\"Dialog.Level\":\"\":\"\":\"Level {0} of {1}\"\n"
                                              "\"Dialog.Broken\":\"\":\"\":\"Level {0} {\"\n"));
    platform::Device::OverrideSystemLanguage("en");

    // Lasts until the end of SetUp and holds back the creation hooks, so the dialog first runs
    // with its labels and buttons already assigned.
    platform::World::ConstructionScope scope;
    platform::GameObject* object = platform::GameObject::Create("MenuTestDialog", &root->transform());
    platform::ui::EnsureRectTransform(*object);
    dialog = object->AddComponent<CMenuTestDialog>();
    header = Label("Header", &dialog->transform());
    content = Label("Content", &dialog->transform());
    dialog->header = header;
    dialog->content = content;
    for (EConfirmDialogButtonId id :
         {EConfirmDialogButtonId::Positive, EConfirmDialogButtonId::Negative, EConfirmDialogButtonId::Confirm}) {
      platform::ui::RectTransform& rect = platform::ui::CreateUiObject(
          ConfirmDialogButtonName(id), &static_cast<platform::ui::RectTransform&>(*dialog->MenuRect()));
      auto* image = rect.gameObject().AddComponent<platform::ui::Image>();
      platform::Sprite sprite;
      // Gives every button its own texture, so a test can tell whose sprite is showing. Confirm
      // has the id 3 and therefore gets 103.
      sprite.texture = 100 + static_cast<int>(id);
      image->SetSprite(sprite);
      auto* button = rect.gameObject().AddComponent<platform::ui::Button>();
      Label("Label", &rect.transform());
      dialog->buttons.push_back({id, button});
    }
    // The manager learns about the dialog here, which has to happen before a test calls Init.
    manager->inGameMenus.emplace_back(dialog);
  }
  void TearDown() override {
    // Ends the language override, which like the assets path would carry over into other tests.
    platform::Device::OverrideSystemLanguage(std::nullopt);
    MenuTest::TearDown();
    platform::Files::SetAssetsPath(savedAssets);
  }

  static platform::ui::Text* Label(const std::string& name, platform::Transform* parent) {
    platform::GameObject* object = platform::GameObject::Create(name, parent);
    platform::ui::EnsureRectTransform(*object);
    return object->AddComponent<platform::ui::Text>();
  }

  auto& Button(EConfirmDialogButtonId id) { return *dialog->GetButton(id); }
  // Fires the click event directly, without going through pointer input. That lets a test press a
  // button on a dialog that is closing or already closed.
  void Press(EConfirmDialogButtonId id) { Button(id).Button->onClick.Invoke(); }
  bool Shown(EConfirmDialogButtonId id) { return Button(id).ButtonObject->activeSelf(); }
  std::string ButtonText(EConfirmDialogButtonId id) { return Button(id).Text->text(); }

  // The action keeps a reference to the caller's counter and may run long after this call returns,
  // so the counter has to live as long as the dialog can be pressed. The negative button gets no
  // action.
  void OpenTwoButtons(int& positive) {
    manager->OpenMenu<CMenuTestDialog>(CMenuTestDialog::Id, [&positive](CMenuTestDialog* d) {
      d->InitAsTwoButtons([&positive] { ++positive; }, "Dialog.Quit");
    });
  }

  std::string savedAssets;
  CMenuTestDialog* dialog = nullptr;
  platform::ui::Text* header = nullptr;
  platform::ui::Text* content = nullptr;
};

TEST_F(ConfirmDialogTest, TwoButtonsShowTheirTextsAndThePositiveRunsOnceThenCloses) {
  manager->Init();
  int positive = 0;
  OpenTwoButtons(positive);
  ASSERT_EQ(dialog->MenuState(), EMenuState::Opened);
  EXPECT_EQ(header->text(), "Leaving?");
  EXPECT_EQ(content->text(), "Quit the game?");
  EXPECT_EQ(ButtonText(EConfirmDialogButtonId::Positive), "Quit");
  EXPECT_EQ(ButtonText(EConfirmDialogButtonId::Negative), "Stay");
  EXPECT_TRUE(Shown(EConfirmDialogButtonId::Positive));
  EXPECT_TRUE(Shown(EConfirmDialogButtonId::Negative));
  EXPECT_FALSE(Shown(EConfirmDialogButtonId::Confirm));
  // Scripts press the buttons by their path.
  EXPECT_NE(platform::ui::FindUiElement("MenuManager/MenuTestDialog/ButtonPositive"), nullptr);
  // The path lookup does not find a hidden button, so a script cannot press one that this form of
  // the dialog does not show.
  EXPECT_EQ(platform::ui::FindUiElement("MenuManager/MenuTestDialog/ButtonConfirm"), nullptr);

  Press(EConfirmDialogButtonId::Positive);
  // The first press has already closed the dialog, since it has no strategy to wait for. The
  // second finds no action left, and the count stays at 1.
  Press(EConfirmDialogButtonId::Positive);
  EXPECT_EQ(positive, 1);
  EXPECT_EQ(dialog->MenuState(), EMenuState::Closed);
  EXPECT_TRUE(manager->OpenedMenus().empty());
}

TEST_F(ConfirmDialogTest, ThePositivePressedTwiceDuringTheClosingAnimationRunsOnce) {
  auto strategy = std::make_shared<menutest::FrameStrategy>();
  strategy->openFrames = 3;
  strategy->closeFrames = 3;
  dialog->strategies = {strategy};
  manager->Init();
  int positive = 0;
  OpenTwoButtons(positive);
  // Opening takes three updates, the first inside the open call, and one more frame to finish.
  // Four frames leave one to spare.
  Frames(4);
  ASSERT_EQ(dialog->MenuState(), EMenuState::Opened);
  Press(EConfirmDialogButtonId::Positive);
  EXPECT_EQ(dialog->MenuState(), EMenuState::Closing);
  Press(EConfirmDialogButtonId::Positive);  // queues one more close, dropped once closed
  Frames(5);
  EXPECT_EQ(positive, 1);
  EXPECT_EQ(dialog->MenuState(), EMenuState::Closed);
  // The leftover close request must not stay in the queue or keep the manager occupied, as that
  // would hold up the next menu.
  EXPECT_TRUE(manager->QueuedActions().empty());
  EXPECT_EQ(manager->CurrentProcessingMenu(), nullptr);
}

TEST_F(ConfirmDialogTest, NegativeAndTheBackKeyCloseWithoutAnyAction) {
  manager->Init();
  int positive = 0;
  OpenTwoButtons(positive);
  Press(EConfirmDialogButtonId::Negative);
  EXPECT_EQ(positive, 0);
  EXPECT_EQ(dialog->MenuState(), EMenuState::Closed);

  OpenTwoButtons(positive);
  EXPECT_TRUE(manager->TryEscapeCurrentMenu());
  EXPECT_EQ(dialog->MenuState(), EMenuState::Closed);
  EXPECT_EQ(positive, 0);
  // The back key ran no action, and the closing forgot them: a late press does nothing.
  EXPECT_FALSE(static_cast<bool>(Button(EConfirmDialogButtonId::Positive).Action));

  // Escape can be refused after the set-up.
  manager->OpenMenu<CMenuTestDialog>(CMenuTestDialog::Id, [](CMenuTestDialog* d) {
    // The set-up returns the dialog, so the escape rule can be chained to it. An empty action is
    // allowed here.
    d->InitAsTwoButtons({}, "Dialog.Quit")->SetCanBeCloseByEscape(false);
  });
  EXPECT_FALSE(manager->TryEscapeCurrentMenu());
  EXPECT_EQ(dialog->MenuState(), EMenuState::Opened);
}

TEST_F(ConfirmDialogTest, OneButtonAfterTwoShowsOnlyConfirmWithItsOwnSprite) {
  manager->Init();
  int positive = 0;
  OpenTwoButtons(positive);
  platform::Sprite other;
  other.texture = 7;
  // The changed sprite lasts for the current use only. The next opening sets the dialog up afresh,
  // so the button shows its own 103 again and not 7.
  dialog->SetButtonSprite(EConfirmDialogButtonId::Confirm, other);
  dialog->SetButtonSprite(EConfirmDialogButtonId::None, other);  // no such button: nothing
  Press(EConfirmDialogButtonId::Negative);

  int confirmed = 0;
  // Passed on by pointer, so it has to outlive the set-up callback. "3" fills {0} and "10" fills
  // {1}.
  const CTextArgs args{"3", "10"};
  manager->OpenMenu<CMenuTestDialog>(CMenuTestDialog::Id, [&](CMenuTestDialog* d) {
    d->InitAsOneButton([&] { ++confirmed; }, "Dialog.Level", &args);
  });
  EXPECT_FALSE(Shown(EConfirmDialogButtonId::Positive));
  EXPECT_FALSE(Shown(EConfirmDialogButtonId::Negative));
  EXPECT_TRUE(Shown(EConfirmDialogButtonId::Confirm));
  auto* image = Button(EConfirmDialogButtonId::Confirm).ButtonObject->GetComponent<platform::ui::Image>();
  EXPECT_EQ(image->sprite().texture, 103u);
  EXPECT_EQ(content->text(), "Level 3 of 10");
  EXPECT_EQ(ButtonText(EConfirmDialogButtonId::Confirm), "OK");
  Press(EConfirmDialogButtonId::Confirm);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(positive, 0);
}

TEST_F(ConfirmDialogTest, HeaderAndContentTexts) {
  manager->Init();
  // The flag turns the translated text to capitals. The dialog is not open here: the setters write
  // straight to the labels.
  dialog->SetHeaderText("Dialog.Header", true);
  EXPECT_EQ(header->text(), "LEAVING?");
  dialog->SetHeaderText("", false);
  EXPECT_EQ(header->text(), "");
  dialog->SetTextContent("Dialog.Level");
  EXPECT_EQ(content->text(), "Level {0} of {1}");  // no arguments: shown unformatted
  dialog->SetTextContentRaw("As it is {0}");
  EXPECT_EQ(content->text(), "As it is {0}");
  // An unknown key empties the label; the key itself is not shown.
  dialog->SetTextContent("Dialog.Missing");
  EXPECT_EQ(content->text(), "");

  // A translation with a stray brace is logged and shown as it stands.
  LogCapture log;
  const CTextArgs args{"3"};
  dialog->SetTextContent("Dialog.Broken", &args);
  EXPECT_EQ(content->text(), "Level {0} {");
  EXPECT_EQ(log.Count(LogLevel::Error, "\"Dialog.Broken\""), 1);
  // Too few arguments for the placeholders: the same.
  const CTextArgs none{};
  dialog->SetTextContent("Dialog.Level", &none);
  EXPECT_EQ(content->text(), "Level {0} of {1}");
}

TEST_F(ConfirmDialogTest, AnActionThatThrowsStillClosesTheDialog) {
  manager->Init();
  manager->OpenMenu<CMenuTestDialog>(CMenuTestDialog::Id, [](CMenuTestDialog* d) {
    d->InitAsTwoButtons([] { throw std::runtime_error("quit failed"); }, "Dialog.Quit");
  });
  LogCapture log;
  // The exception must not escape from the click. It is logged, and the closing that follows the
  // action still takes place, so the player is not left with a stuck dialog.
  Press(EConfirmDialogButtonId::Positive);
  EXPECT_EQ(log.Count(LogLevel::Exception, "quit failed"), 1);
  EXPECT_EQ(dialog->MenuState(), EMenuState::Closed);
}

TEST_F(ConfirmDialogTest, DestroyingTheDialogRemovesItsButtonListeners) {
  manager->Init();
  // Fetched beforehand, because Button() goes through the dialog, which is about to be destroyed.
  auto* button = Button(EConfirmDialogButtonId::Positive).Button.Get();
  EXPECT_EQ(button->onClick.ListenerCount(), 1);
  // Destroys the dialog component and not its object, so the button survives and its listeners can
  // still be counted. A listener left behind would call into a dialog that no longer exists.
  platform::World::DestroyImmediate(dialog);
  EXPECT_EQ(button->onClick.ListenerCount(), 0);
  EXPECT_FALSE(manager->MenuExists(CMenuTestDialog::Id));
}

}  // namespace
