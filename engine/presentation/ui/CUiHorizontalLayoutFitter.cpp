#include "engine/presentation/ui/CUiHorizontalLayoutFitter.h"

#include <algorithm>

#include "engine/core/CExtension.h"
#include "platform/ui/Canvas.h"

namespace ZuvoEngine {

void CUiHorizontalLayoutFitter::UpdateSize() {
  platform::ui::Canvas* root = CExtension::GetRootCanvas(this);
  if (root == nullptr) return;
  // A root canvas takes the screen's size when canvases are laid out; before the first frame
  // has drawn it may not have it yet.
  root->PlaceRoot();
  const float width = std::min(preferredWidth, root->rectTransform().width());
  platform::ui::EnsureRectTransform(gameObject()).SetSizeWithCurrentAnchors(platform::ui::Axis::Horizontal, width);
}

}  // namespace ZuvoEngine
