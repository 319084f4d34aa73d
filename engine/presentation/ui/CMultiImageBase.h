#pragma once
// Switches one image among indexed sprites, with an optional material and tint per index.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/presentation/ui/CUiImage.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace ZuvoEngine {

class CMultiImageBase : public platform::Component {
 public:
  enum class EDimensions : std::int32_t { None = 0, Width = 1, Height = 2, All = 3 };

  // Set in the editor.
  std::vector<platform::Sprite> sprites;
  bool switchMaterials = false;
  std::vector<std::shared_ptr<platform::Material>> materials;  // one per sprite
  bool switchTints = false;
  std::vector<platform::Color> tints;  // one per sprite
  bool setNativeSize = false;
  EDimensions setNativeDimensions = EDimensions::All;

  // Wraps the image on this object and counts the sprites. Throws when materials or tints are
  // switched and their count is not the sprites' count.
  void Init();
  // Shows sprite `index` (with its material and tint when those are switched). An index outside
  // the sprites is logged and the image stays as it is.
  void SetImage(int index);
  // Sizes the rectangle to the current sprite along the axes of setNativeDimensions.
  void SetNativeSize();
  // Shows or hides the image through its colour: the tint of the shown index, or opaque white
  // and transparent black.
  void SetVisible(bool state);

  CUiImage* UiImage() { return uiImage ? &*uiImage : nullptr; }
  int Size() const { return size; }
  int ActiveIndex() const { return activeIndex; }
  bool Visible() const { return visible; }

 private:
  bool EnsureWrapper();
  bool HasDimension(EDimensions flag) const {
    return (static_cast<std::int32_t>(setNativeDimensions) & static_cast<std::int32_t>(flag)) != 0;
  }

  std::optional<CUiImage> uiImage;
  bool visible = true;
  int activeIndex = 0;
  int size = 0;
};

}  // namespace ZuvoEngine
