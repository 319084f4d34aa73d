#pragma once
// The menu parts of the engine library: buttons and objects switched with their menu, and
// sub-components (layouts, masks, scroll views, sliders, animators) that are enabled only while
// their menu is open. Also the two markers that keep a button or a label out of the menu's
// automatic handling.

#include "engine/presentation/menu/IMenuPart.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace ZuvoEngine {

// On a button's object: the menu leaves that button's interactable state alone.
class CUiSubmenuSkipAutoInteractableButtonBehaviour final : public platform::Component {};
// On a label's object: the menu leaves that label's static-scale flag alone.
class CUiSubmenuSkipAutoStaticScaleTextBehaviour final : public platform::Component {};

// The button of its own object is not interactable while the menu opens or closes.
class CMenuAutoDisableButton : public platform::Component,
                               public IMenuPartOpenStart,
                               public IMenuPartOpenEnd,
                               public IMenuPartCloseStart,
                               public IMenuPartCloseEnd {
 public:
  void OnMenuOpenStart() override { SetInteractable(false); }
  void OnMenuOpenEnd() override { SetInteractable(true); }
  void OnMenuCloseStart() override { SetInteractable(false); }
  void OnMenuCloseEnd() override { SetInteractable(true); }
  platform::ui::Button* GetButton() const { return button.Get(); }

 protected:
  void OnCreated() override;

 private:
  void SetInteractable(bool state);
  platform::Ref<platform::ui::Button> button;
};

// Its own object is shown only from the menu's open start to its close end.
class CUiMenuAutoDisableObject : public platform::Component,
                                 public IMenuPartInit,
                                 public IMenuPartOpenStart,
                                 public IMenuPartCloseEnd {
 public:
  void InitMenuPart() override;
  void OnMenuOpenStart() override;
  void OnMenuCloseEnd() override;

 private:
  platform::Ref<platform::GameObject> go;
};

// The component T of its own object is enabled only from the menu's open start to its close end.
template <class T>
class CUiSubmenuItemBase : public platform::Component,
                           public IMenuPartInit,
                           public IMenuPartOpenStart,
                           public IMenuPartCloseEnd {
 public:
  void InitMenuPart() override {
    item = gameObject().template GetComponent<T>();
    Switch(false);
  }
  void OnMenuOpenStart() override { Switch(true); }
  void OnMenuCloseEnd() override { Switch(false); }
  T* Item() const { return item.Get(); }

 private:
  void Switch(bool state) {
    if (T* t = item.Get(); t != nullptr && t->enabled() != state) t->SetEnabled(state);
  }
  platform::Ref<T> item;
};

class CUiSubmenuLayout final : public CUiSubmenuItemBase<platform::ui::LayoutGroup> {};
class CUiSubmenuMask final : public CUiSubmenuItemBase<platform::ui::Mask> {};
class CUiSubmenuRect2dMask final : public CUiSubmenuItemBase<platform::ui::RectMask2D> {};
class CUiSubmenuScroll final : public CUiSubmenuItemBase<platform::ui::ScrollRect> {};
class CUiSubmenuSlider final : public CUiSubmenuItemBase<platform::ui::Slider> {};

}  // namespace ZuvoEngine

namespace Dunemoths {
class CUiSubmenuAnimator final : public ZuvoEngine::CUiSubmenuItemBase<platform::Animator> {};
}  // namespace Dunemoths
