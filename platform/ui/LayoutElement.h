#pragma once
// What an element asks of the layout groups and size fitters: minimum, preferred and flexible
// sizes on each axis. Widths are asked for before heights, so a height may depend on the width the
// layout gave (wrapped text).

namespace platform::ui {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return 0.0f; }
  virtual float preferredWidth() const { return 0.0f; }
  virtual float flexibleWidth() const { return 0.0f; }
  virtual float minHeight() const { return 0.0f; }
  virtual float preferredHeight() const { return 0.0f; }
  virtual float flexibleHeight() const { return 0.0f; }
};

}  // namespace platform::ui
