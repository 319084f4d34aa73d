/*
 * Keeps pointer and interactable flags, derives one selection state from them and shows it as a
 * tint on the target graphic. Pointer handlers, enabling and the per-frame update go through
 * EvaluateAndTransition, which acts only when the state differs or nothing has been shown since
 * enabling. Changes of colours or target bypass that check through StartTransition, because the
 * state stays the same while its look does not.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/Canvas.h"

namespace platform::ui {

void Selectable::OnCreated() {
  EnsureRectTransform(gameObject());
  // A target chosen explicitly, even null, is not replaced by the object's own graphic.
  if (!targetSet_) target_ = gameObject().GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool interactable) {
  if (interactable == interactable_) return;
  interactable_ = interactable;
  // The press is dropped so that the widget does not come back as pressed when it is made
  // interactable again; the hover flag stays, as the pointer may still be there.
  if (!interactable_) pointerDown_ = false;
  if (isActiveAndEnabled()) EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const { return interactable_ && GroupsAllowInteraction(gameObject()); }

void Selectable::SetColors(const ColorBlock& colors) {
  if (colors == colors_) return;
  colors_ = colors;
  if (isActiveAndEnabled()) StartTransition(state_, true);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetSet_ = true;
  if (target_ == graphic) return;
  target_ = graphic;
  if (isActiveAndEnabled()) StartTransition(state_, true);
}

void Selectable::OnEnabled() { EvaluateAndTransition(true); }

void Selectable::OnDisabled() {
  pointerDown_ = false;
  pointerInside_ = false;
  // Forces the next enabling to show its state even if it equals the one left in state_.
  transitioned_ = false;
  if (Graphic* g = target_.Get(); g != nullptr && transition == Transition::ColorTint) {
    // The tint goes back to white at once, so the graphic does not keep a hover or press colour
    // while this component is off.
    g->CrossFadeColor(Colors::White, 0.0f, true, true);
  }
}

// Canvas groups above can change without telling: look once a frame, and act only on a change.
void Selectable::OnUpdate() { EvaluateAndTransition(false); }

// The order is the priority: disabled beats pressed, and pressed beats highlighted, so a held
// widget stays pressed when the pointer slides off it. Selected is not produced here.
SelectionState Selectable::Evaluate() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
  const SelectionState next = Evaluate();
  if (transitioned_ && next == state_) return;
  state_ = next;
  StartTransition(next, instant);
}

void Selectable::StartTransition(SelectionState state, bool instant) {
  transitioned_ = true;
  DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition != Transition::ColorTint) return;
  Graphic* g = target_.Get();
  if (g == nullptr) return;
  Color tint = colors_.normalColor;
  switch (state) {
    case SelectionState::Normal: tint = colors_.normalColor; break;
    case SelectionState::Highlighted: tint = colors_.highlightedColor; break;
    case SelectionState::Pressed: tint = colors_.pressedColor; break;
    case SelectionState::Selected: tint = colors_.selectedColor; break;
    case SelectionState::Disabled: tint = colors_.disabledColor; break;
  }
  // The instant case uses a duration of zero; enabling and changes of colours or target take it,
  // pointer changes fade.
  g->CrossFadeColor(tint * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  pointerDown_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  // Unlike the press, the release does not ask whether the widget is interactable, so a press is
  // cleared even if a canvas group was blocked meanwhile.
  if (eventData.button != PointerButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
  pointerInside_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
  pointerInside_ = false;
  EvaluateAndTransition(false);
}

void Button::OnPointerClick(PointerEventData& eventData) {
  // Interactability is checked again at the click, because it may have changed since the press.
  if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace platform::ui
