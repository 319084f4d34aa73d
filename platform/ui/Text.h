#pragma once
// Text labels: a TrueType font (DejaVu Sans by default) at a size in canvas units, a colour, an
// alignment inside the rectangle, optional word wrap at the rectangle's width and optional
// upper-casing. Measuring goes through the same font metrics headless and in the window.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

class Text final : public Graphic, public ILayoutElement {
 public:
  Text();

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  // What is drawn: the text, upper-cased when asked.
  const std::string& displayedText() const { return upperCase_ ? upper_ : text_; }

  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> font);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  bool wordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap);
  bool upperCase() const { return upperCase_; }
  void SetUpperCase(bool upper);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  TextAlignment alignment = TextAlignment::UpperLeft;

  // The size the text needs: its widest line unwrapped, and its height wrapped at the current
  // width (when wrapping).
  float preferredWidth() const override;
  float preferredHeight() const override;
  // The lines as laid out in the current rectangle.
  const std::vector<TextLine>& lines() const;

  void Draw(IRenderer& renderer, const Rect& screenRect, glm::vec2 scale, float alpha) override;

 private:
  void Changed();
  void Relayout(float width) const;

  std::string text_;
  std::string upper_;
  std::shared_ptr<Font> font_;
  float fontSize_ = 24.0f;
  float lineSpacing_ = 1.0f;
  bool wordWrap_ = true;
  bool upperCase_ = false;

  // Metrics cache, keyed by the wrap width it was laid out at.
  mutable bool dirty_ = true;
  mutable float cachedWidth_ = -1.0f;
  mutable float unwrappedWidth_ = 0.0f;
  mutable TextMetrics metrics_;
  mutable std::vector<TextLine> lines_;
  mutable std::vector<TextLine> scratch_;

};

// Upper-cases UTF-8 text: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters.
std::string ToUpperUtf8(std::string_view text);

}  // namespace platform::ui
