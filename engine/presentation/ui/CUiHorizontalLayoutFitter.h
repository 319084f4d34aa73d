#pragma once
// Caps its rectangle's width at the root canvas's width, once, when it starts.

#include "platform/core/Component.h"

namespace ZuvoEngine {

class CUiHorizontalLayoutFitter : public platform::Component {
 public:
  float preferredWidth = 1700.0f;

  // Width = min(preferredWidth, the root canvas's width); the height stays.
  void UpdateSize();

 protected:
  void OnStart() override { UpdateSize(); }
};

}  // namespace ZuvoEngine
