#pragma once
// The generic dialog menu: a header, a content text and a fixed set of buttons identified by
// EConfirmDialogButtonId, set up either with one confirm button or with a positive and a negative
// button. Texts come from localisation keys. Pressing any button runs that button's action,
// forgets all actions and asks the manager to close the dialog, so an action runs at most once
// per set-up; closing the dialog any other way (the back key) runs none.
//
// T is the concrete dialog class itself, so the set-up operations chain and return it:
//
//   class CMenuBasicDialog : public CMenuConfirmDialog<CMenuBasicDialog> { ... };
//   manager.OpenMenu<CMenuBasicDialog>(id, [](CMenuBasicDialog* d) { d->InitAsTwoButtons(quit, "Key"); });
//
// The buttons' objects are named after their role (ButtonPositive, ButtonNegative, ButtonConfirm)
// so scripts and tests press them by path.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/core/CExtension.h"
#include "engine/core/CTranslation.h"
#include "engine/presentation/menu/CMenuBase.h"
#include "engine/presentation/menu/CMenuManagerBase.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace ZuvoEngine {

enum class EConfirmDialogButtonId : std::int32_t { None = 0, Positive = 1, Negative = 2, Confirm = 3 };

constexpr const char* ToString(EConfirmDialogButtonId id) {
  switch (id) {
    case EConfirmDialogButtonId::None: return "None";
    case EConfirmDialogButtonId::Positive: return "Positive";
    case EConfirmDialogButtonId::Negative: return "Negative";
    case EConfirmDialogButtonId::Confirm: return "Confirm";
  }
  return "Unknown";
}

// The object name of a dialog button: "ButtonPositive", "ButtonNegative", "ButtonConfirm".
inline std::string ConfirmDialogButtonName(EConfirmDialogButtonId id) { return std::string("Button") + ToString(id); }

// Arguments of a localised text ({0}, {1} ...).
using CTextArgs = std::vector<std::string>;

// The key's localised text, formatted with `args` when given; empty when the key has none. A
// text whose placeholders do not fit the arguments is logged and shown as it stands.
std::string LocalizedDialogText(std::string_view key, const CTextArgs* args);

template <class T>
class CMenuConfirmDialog : public CMenuBase {
 public:
  using ButtonAction = std::function<void()>;

  struct CButton {
    EConfirmDialogButtonId Id = EConfirmDialogButtonId::None;
    platform::Ref<platform::ui::Button> Button;
    platform::Ref<platform::GameObject> ButtonObject;
    ButtonAction Action;
    std::optional<platform::Sprite> DefaultSprite;
    platform::Ref<platform::ui::Text> Text;

    // Takes the button's object, its image's sprite and the first label under it.
    void Init() {
      platform::ui::Button* button = Button.Get();
      if (button == nullptr) return;
      ButtonObject = &button->gameObject();
      if (auto* image = button->gameObject().template GetComponent<platform::ui::Image>();
          image != nullptr && image->hasSprite()) {
        DefaultSprite = image->sprite();
      }
      Text = button->gameObject().template GetComponentInChildren<platform::ui::Text>(true);
    }
  };

  // --- Editor fields --------------------------------------------------------------------------
  std::vector<CButton> buttons;
  platform::Ref<platform::ui::Text> content;
  platform::Ref<platform::ui::Text> header;
  bool canBeClosedByEscape = true;

  // Localisation keys of the concrete dialog.
  virtual std::string DefaultHeaderText() const = 0;
  virtual std::string DefaultConfirmButtonText() const = 0;
  virtual std::string DefaultPositiveButtonText() const = 0;
  virtual std::string DefaultNegativeButtonText() const = 0;

  bool CanBeClosedByEscape() const override { return canBeClosedByEscape; }

  CMenuBase* Init(CMenuManagerBase* pManager) override {
    if (!buttonsInited) {
      buttonsInited = true;
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        CButton& button = buttons[i];
        button.Init();
        if (platform::ui::Button* b = button.Button.Get()) {
          listenerIds.push_back({b, b->onClick.AddListener([this, i] { OnButtonPress(buttons[i]); })});
        }
      }
    }
    return CMenuBase::Init(pManager);
  }

  // One button (Confirm) with `pOnConfirm`.
  virtual T* InitAsOneButton(ButtonAction pOnConfirm, const std::string& pContentLangKey,
                             const CTextArgs* pArgs = nullptr) {
    canBeClosedByEscape = true;
    ShowOnly({EConfirmDialogButtonId::Confirm});
    SetAction(EConfirmDialogButtonId::Confirm, std::move(pOnConfirm));
    SetTextContent(pContentLangKey, pArgs);
    SetHeaderText(DefaultHeaderText(), false);
    SetButtonText(EConfirmDialogButtonId::Confirm, DefaultConfirmButtonText());
    return Self();
  }

  // Two buttons: Positive with `pOnPositive`, Negative that only closes.
  virtual T* InitAsTwoButtons(ButtonAction pOnPositive, const std::string& pContentLangKey,
                              const CTextArgs* pArgs = nullptr) {
    canBeClosedByEscape = true;
    SetAction(EConfirmDialogButtonId::Positive, std::move(pOnPositive));
    ShowOnly({EConfirmDialogButtonId::Positive, EConfirmDialogButtonId::Negative});
    SetTextContent(pContentLangKey, pArgs);
    SetHeaderText(DefaultHeaderText(), false);
    SetButtonText(EConfirmDialogButtonId::Positive, DefaultPositiveButtonText());
    SetButtonText(EConfirmDialogButtonId::Negative, DefaultNegativeButtonText());
    return Self();
  }

  T* SetHeaderText(const std::string& pLangKey, bool pCapitalize) {
    platform::ui::Text* label = header.Get();
    if (label == nullptr) return Self();
    if (pLangKey.empty()) {
      label->SetText("");
      return Self();
    }
    const std::string text = LocalizedDialogText(pLangKey, nullptr);
    label->SetText(pCapitalize ? platform::ui::ToUpperUtf8(text) : text);
    return Self();
  }

  T* SetTextContent(const std::string& pLangKey, const CTextArgs* pArgs = nullptr) {
    if (platform::ui::Text* label = content.Get()) label->SetText(LocalizedDialogText(pLangKey, pArgs));
    return Self();
  }

  T* SetTextContentRaw(const std::string& pContent) {
    if (platform::ui::Text* label = content.Get()) label->SetText(pContent);
    return Self();
  }

  T* SetAction(EConfirmDialogButtonId id, ButtonAction pAction) {
    if (CButton* button = GetButton(id)) button->Action = std::move(pAction);
    return Self();
  }

  T* SetButtonSprite(EConfirmDialogButtonId id, const platform::Sprite& sprite) {
    if (CButton* button = GetButton(id)) {
      if (platform::ui::Image* image = ImageOf(*button)) image->SetSprite(sprite);
    }
    return Self();
  }

  T* SetButtonText(EConfirmDialogButtonId id, const std::string& pLangKey) {
    if (CButton* button = GetButton(id)) {
      if (platform::ui::Text* label = button->Text.Get()) label->SetText(LocalizedDialogText(pLangKey, nullptr));
    }
    return Self();
  }

  T* SetCanBeCloseByEscape(bool pState) {
    canBeClosedByEscape = pState;
    return Self();
  }

  CButton* GetButton(EConfirmDialogButtonId id) {
    for (CButton& button : buttons) {
      if (button.Id == id) return &button;
    }
    return nullptr;
  }

  void ClearAllActions() {
    for (CButton& button : buttons) button.Action = nullptr;
  }

  // Runs the button's action (once), forgets every action and asks the manager to close.
  void OnButtonPress(CButton& button) {
    ButtonAction action = std::move(button.Action);
    ClearAllActions();
    if (action) {
      try {
        action();
      } catch (const std::exception& e) {
        platform::Log::Exception("Dialog '{0}': the action of {1} threw: {2}", gameObject().name(),
                                 ConfirmDialogButtonName(button.Id), e.what());
      }
    }
    QueuCloseThisMenu();
  }

  void MenuCloseEnd() override {
    ClearAllActions();
    CMenuBase::MenuCloseEnd();
  }

 protected:
  void OnDestroyed() override {
    CMenuBase::OnDestroyed();
    for (auto& [button, id] : listenerIds) {
      if (platform::ui::Button* b = button.Get()) b->onClick.RemoveListener(id);
    }
    listenerIds.clear();
  }

 private:
  T* Self() { return static_cast<T*>(this); }

  static platform::ui::Image* ImageOf(const CButton& button) {
    platform::GameObject* object = button.ButtonObject.Get();
    return object != nullptr ? object->template GetComponent<platform::ui::Image>() : nullptr;
  }

  // Shows the buttons with the given ids (each with its own sprite again) and hides the rest.
  void ShowOnly(std::initializer_list<EConfirmDialogButtonId> shown) {
    for (CButton& button : buttons) {
      const bool show = std::find(shown.begin(), shown.end(), button.Id) != shown.end();
      if (platform::GameObject* object = button.ButtonObject.Get()) CExtension::SetActiveObject(object, show);
      if (show && button.DefaultSprite) {
        if (platform::ui::Image* image = ImageOf(button)) image->SetSprite(*button.DefaultSprite);
      }
    }
  }

  bool buttonsInited = false;
  std::vector<std::pair<platform::Ref<platform::ui::Button>, platform::ui::ListenerId>> listenerIds;
};

}  // namespace ZuvoEngine
