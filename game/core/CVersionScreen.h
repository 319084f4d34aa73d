#pragma once
// The minimum-version gate: a blocking screen with a button to the store page, shown when the
// application is older than the remote "GameMinVersion".

#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace Cobaltfern {

class CVersionScreen : public platform::Component {
 public:
  static constexpr int SortingOrder = 2600;  // over the loading screen, which stays up behind it

  // The screen's canvas under `parent` ("VersionScreen", its store button "ButtonUpdate").
  static CVersionScreen* Build(platform::GameObject& parent);

  platform::Ref<platform::ui::Button> button;

  void Init();
  void RegisterEvents();
  void UnregisterEvents();
  void SetState(bool state);
  // Shows the screen when the version is too old, hides it otherwise; true when valid.
  bool ProcessVersion();
  bool IsVersionValid() const;
  // Opens the application's store page.
  void OnButtonClick();

  // The application version against the minimum, component by component, most significant
  // first, over the minimum's components. A suffix after '-' or '+' ("1.0.0-rc") is set aside and
  // missing components of the application's version count as 0. A version is made of whole
  // numbers within 32 bits: a minimum that is no version ("abc", "", "-1", "99999999999.0") is
  // logged and ignored (valid), an application version that is no version is logged and invalid.
  static bool IsVersionValid(std::string_view minVersion, std::string_view appVersion);

 protected:
  void OnDestroyed() override { UnregisterEvents(); }

 private:
  platform::ui::ListenerId listener{};
  bool eventsRegistered = false;
};

}  // namespace Cobaltfern
