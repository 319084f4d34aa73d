#pragma once
// Menu parts: small pieces anywhere under a menu that want to hear about its opening and
// closing. A part implements one or more of the interfaces below; the menu finds the parts on its
// object and below it at set-up (inactive ones included), and more can be added or removed later
// with CMenuBase::AddMenuPart / RemoveMenuPart.
//
// All interfaces derive virtually from the marker IMenuPart, so a component implementing several
// of them is still one IMenuPart.

namespace ZuvoEngine {

class IMenuPart {
 public:
  virtual ~IMenuPart() = default;

 protected:
  IMenuPart() = default;
  IMenuPart(const IMenuPart&) = default;
  IMenuPart& operator=(const IMenuPart&) = default;
};

// Once, when the part is registered with its menu.
class IMenuPartInit : public virtual IMenuPart {
 public:
  virtual void InitMenuPart() = 0;
};

// When the menu starts opening.
class IMenuPartOpenStart : public virtual IMenuPart {
 public:
  virtual void OnMenuOpenStart() = 0;
};

// When the menu is open.
class IMenuPartOpenEnd : public virtual IMenuPart {
 public:
  virtual void OnMenuOpenEnd() = 0;
};

// When the menu starts closing.
class IMenuPartCloseStart : public virtual IMenuPart {
 public:
  virtual void OnMenuCloseStart() = 0;
};

// When the menu is closed.
class IMenuPartCloseEnd : public virtual IMenuPart {
 public:
  virtual void OnMenuCloseEnd() = 0;
};

// Marker: a part that is a component is enabled while its menu is active (opening or open) and
// disabled while it is not.
class IMenuPartAutoEnable : public virtual IMenuPart {};

}  // namespace ZuvoEngine
