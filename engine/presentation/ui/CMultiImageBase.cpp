/*
 * Shows one of several sprites through a CUiImage wrapper and remembers the index and the
 * visibility, since each affects the colour written by the other's setter. Every operation first
 * makes sure that the wrapper holds an image, so SetImage also works before Init. The index is
 * checked against the sprite list itself, not against the count that Init stores.
 */
#include "engine/presentation/ui/CMultiImageBase.h"

#include <stdexcept>
#include <string>

#include "engine/core/CDebug.h"

namespace ZuvoEngine {

void CMultiImageBase::Init() {
  uiImage.emplace(gameObject().GetComponent<platform::ui::Image>());
  size = static_cast<int>(sprites.size());
  // Four sprites need exactly four materials; the lists are matched by index. The same holds for
  // tints below.
  if (switchMaterials && materials.size() != sprites.size()) {
    throw std::invalid_argument("There must be one material for each sprite");
  }
  if (switchTints && tints.size() != sprites.size()) {
    throw std::invalid_argument("There must be one color for each sprite");
  }
}

bool CMultiImageBase::EnsureWrapper() {
  // Looks the image up again when there is no wrapper yet or its image is gone, so an image added
  // later is picked up.
  if (!uiImage || uiImage->Image() == nullptr) uiImage.emplace(gameObject().GetComponent<platform::ui::Image>());
  return uiImage->Image() != nullptr;
}

void CMultiImageBase::SetImage(int index) {
  if (IsDestroyRequested()) {
    CEngineDebug::LogError("MultiImage is null");
    return;
  }
  if (!EnsureWrapper()) {
    CEngineDebug::LogError("Missing component: Image", gameObject().name());
    return;
  }
  if (index < 0 || index >= static_cast<int>(sprites.size())) {
    CEngineDebug::LogError("MultiImage on " + gameObject().name() + ": image index " + std::to_string(index) +
                               " is outside its " + std::to_string(sprites.size()) +
                               " sprites; the image stays as it is",
                           gameObject().name());
    return;
  }
  const auto i = static_cast<std::size_t>(index);
  // Stored only after the range check, so activeIndex is never negative and SetVisible can cast it
  // to an unsigned index.
  activeIndex = index;
  uiImage->SetSprite(sprites[i]);
  platform::ui::Image* image = uiImage->Image();
  if (switchMaterials && i < materials.size()) image->SetMaterial(materials[i]);
  // Written every time, through the wrapper so its cached colour stays true.
  if (switchTints && visible && i < tints.size()) uiImage->SetColor(tints[i]);
  // Comes after the sprite is set, because the size is read from the sprite now shown.
  if (setNativeSize) SetNativeSize();
}

void CMultiImageBase::SetNativeSize() {
  if (!EnsureWrapper()) return;
  platform::ui::Image* image = uiImage->Image();
  platform::ui::RectTransform* rect = uiImage->RectTransform();
  if (!image->hasSprite() || rect == nullptr) return;
  const platform::Rect& r = image->sprite().rect;
  // The dimensions are bit flags: All is 3, and both 3 & 1 and 3 & 2 are non-zero, so both axes
  // are sized. With Width alone the height is left as it is.
  if (HasDimension(EDimensions::Width)) rect->SetSizeWithCurrentAnchors(platform::ui::Axis::Horizontal, r.width);
  if (HasDimension(EDimensions::Height)) rect->SetSizeWithCurrentAnchors(platform::ui::Axis::Vertical, r.height);
}

void CMultiImageBase::SetVisible(bool state) {
  // Recorded even when there is no image, because SetImage reads it to decide whether to write a
  // tint.
  visible = state;
  if (!EnsureWrapper()) return;
  const auto i = static_cast<std::size_t>(activeIndex);
  if (switchTints && i < tints.size()) {
    uiImage->SetColor(tints[i], true);
  } else {
    uiImage->SetColor(visible ? platform::Colors::White : platform::Colors::Clear, true);
  }
}

}  // namespace ZuvoEngine
