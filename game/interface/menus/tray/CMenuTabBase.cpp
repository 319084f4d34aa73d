/*
 * Runs a menu of tabs in which a button and its page share the same index. Init prepares the pages
 * and gives the buttons their index and click action; a click then goes from the button's OnClick
 * to SwitchTab, which tells the pages and buttons whether they are the chosen one. Pages are
 * hidden through their canvas group, and buttons show their state by parent, background and
 * colours.
 */
#include "game/interface/menus/tray/CMenuTabBase.h"

#include "engine/presentation/ui/CMultiImageBase.h"
#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/core/GameSound.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {

// ---- CMenuTabContentBase

void CMenuTabContentBase::Init() { canvasGroup = gameObject().GetComponent<platform::ui::CanvasGroup>(); }

void CMenuTabContentBase::SetActive(bool state) {
  // Recorded before the null check, so the state is kept even when the page has no canvas group or
  // Init has not run.
  shown = state;
  if (canvasGroup == nullptr) return;
  canvasGroup->alpha = state ? 1.0f : 0.0f;
  canvasGroup->interactable = state;
  // Alpha 0 only makes the page invisible; without this a hidden page could still catch presses
  // meant for the shown one.
  canvasGroup->blocksRaycasts = state;
}

// ---- CMenuTabButtonBase

void CMenuTabButtonBase::Init(CMenuTabBase* menu, platform::ui::RectTransform* inactiveParent,
                              platform::ui::RectTransform* activeParent, int index) {
  // Init clears the lock, so a tab has to be locked after it.
  isLocked = false;
  parentMenu = menu;
  rectTransform = gameObject().GetComponent<platform::ui::RectTransform>();
  TabIndex = index;
  tabButtonInactiveParent = inactiveParent;
  tabButtonActiveParent = activeParent;
  button = gameObject().GetComponent<CButtonOnClickAction>();
  if (button != nullptr) button->AddAction([this] { OnClick(); });
}

void CMenuTabButtonBase::SetActive(bool state) {
  if (platform::ui::RectTransform* parent = state ? tabButtonActiveParent : tabButtonInactiveParent) {
    transform().SetParent(&parent->transform(), false);
  }
  // Image 0 is the active look, image 1 the inactive one.
  if (ZuvoEngine::CMultiImageBase* background = bgImage.Get()) background->SetImage(state ? 0 : 1);
  if (parentMenu == nullptr) return;
  const platform::Color& colour = state ? parentMenu->ActiveTabColor() : parentMenu->InactiveTabColor();
  if (platform::ui::Text* label = text.Get()) label->SetColor(colour);
  if (platform::ui::Image* picture = icon.Get()) picture->SetColor(colour);
}

void CMenuTabButtonBase::OnMenuOpenStart() {
  if (isLocked && lockGraphics) lockGraphics->SetActive(true);
}

void CMenuTabButtonBase::OnClick() {
  PlaySound(EAudio::Click);
  if (parentMenu != nullptr) parentMenu->SwitchTab(TabIndex);
}

// ---- CMenuTabBase

ZuvoEngine::CMenuBase* CMenuTabBase::Init(ZuvoEngine::CMenuManagerBase* pManager) {
  for (CMenuTabContentBase* page : tabContents) {
    if (page != nullptr) page->Init();
  }
  for (std::size_t i = 0; i < tabButtons.size(); ++i) {
    // An empty slot is skipped but keeps its place: with buttons at 0 and 2 and none at 1, the
    // last one still opens page 2.
    if (tabButtons[i] != nullptr) {
      tabButtons[i]->Init(this, tabButtonInactiveParent.Get(), tabButtonActiveParent.Get(), static_cast<int>(i));
    }
  }
  // The base set-up registers the menu's listeners.
  return CMenuCobaltfern::Init(pManager);
}

void CMenuTabBase::SwitchTab(int index) {
  // An index that matches no page, such as -1, hides them all.
  for (std::size_t i = 0; i < tabContents.size(); ++i) {
    if (tabContents[i] != nullptr) tabContents[i]->SetActive(static_cast<int>(i) == index);
  }
  for (std::size_t i = 0; i < tabButtons.size(); ++i) {
    if (tabButtons[i] != nullptr) tabButtons[i]->SetActive(static_cast<int>(i) == index);
  }
}

}  // namespace Cobaltfern
