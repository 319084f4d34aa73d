#pragma once
// The overlay shown while an ad plays: a dimmed full screen above every menu that takes the
// presses, so nothing can be pressed until the play's outcome is in.

#include "platform/core/Component.h"

namespace Cobaltfern {

namespace CAdProcessingOverlay {

// Above the menus, dialogs and the tutorial; under the screen's own transition and blocker.
inline constexpr int SortingOrder = 900;

// Builds the overlay (inactive) under `parent` and returns it.
platform::GameObject& Build(platform::GameObject& parent);

}  // namespace CAdProcessingOverlay

}  // namespace Cobaltfern
