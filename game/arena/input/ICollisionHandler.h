#pragma once
// What the pointer ray of the arena can hit.
//
// CInputCollisionDetection casts a ray from the pointer into the scene when the primary button
// goes down (up to 400 units, against CLayerMask::Interactable, which is the Grid layer). Every
// component implementing this interface on the hit collider's object gets the click, in
// component order. The grid cells implement it: put a collider on the cell's object,
// on layer CLayer::Grid, next to the component that implements this.

namespace Cobaltfern {

class ICollisionHandler {
 public:
  virtual ~ICollisionHandler() = default;
  // The primary button went down with the pointer over this object.
  virtual void OnPointerClick() = 0;
  // The pointer holds on this object (no caller in the game yet; kept for the interface).
  virtual void OnPointerHold() = 0;
};

// The same interface under the name the issue uses.
using IInputClickHandler = ICollisionHandler;

}  // namespace Cobaltfern
