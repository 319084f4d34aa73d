#pragma once
// Widgets the pointer works: the shared state machine (normal, highlighted, pressed, disabled) with
// colour transitions on a target graphic, and the button. A widget may draw its states its own way
// by overriding DoStateTransition; pointer down and up are virtual for widgets that add to them.

#include "platform/render/RenderTypes.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
  bool operator==(const ColorBlock&) const = default;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  Transition transition = Transition::ColorTint;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable, and so are the canvas groups above it.
  bool IsInteractable() const;

  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);
  // The graphic the transitions tint (by default the graphic on this object).
  Graphic* targetGraphic() const { return target_.Get(); }
  void SetTargetGraphic(Graphic* graphic);

  SelectionState currentSelectionState() const { return state_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;
  bool isPointerDown() const { return pointerDown_; }
  bool isPointerInside() const { return pointerInside_; }
  // Works out the state and starts its transition when it changed (at once when `instant`).
  void EvaluateAndTransition(bool instant);
  // Shows `state`: with the colour-tint transition, fades the target graphic to the state's
  // colour of the colour block (times its multiplier) over its fade duration, or at once.
  virtual void DoStateTransition(SelectionState state, bool instant);

 private:
  SelectionState Evaluate() const;
  void StartTransition(SelectionState state, bool instant);

  ColorBlock colors_;
  Ref<Graphic> target_;
  bool targetSet_ = false;
  bool interactable_ = true;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  SelectionState state_ = SelectionState::Normal;
  bool transitioned_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace platform::ui
