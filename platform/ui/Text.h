#pragma once
// Text labels: a TrueType font (DejaVu Sans by default) at a size in canvas units, a colour, an
// alignment inside the rectangle, optional word wrap at the rectangle's width and optional
// upper-casing. Measuring goes through the same font metrics headless and in the window.
//
// Rich text: with richText on (the default) the tags <color=#RGB>, <color=#RRGGBB>,
// <color=#RRGGBBAA> (or one of the names black, blue, green, orange, purple, red, white, yellow),
// <size=N> (canvas units) or <size=N%>, <b> and <i>, each with its closing tag, are read when the
// text changes and kept out of the glyphs. Bold and italic are read but drawn in the label's own
// face. A tag the label cannot read (an unknown name, a bad value, a '<' without '>') is shown as
// the text it is. A closing tag without its opening one is dropped.
//
// Two kinds of label share all this: Text, the text-mesh label that menus, counters and dialogs
// use (with the static-scale flag and the global text-changed event), and PlainText, the simple
// UI text that a few widgets use.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

// One stretch of a label's displayed text with the look its tags gave it, from byte `start` to
// the next run's start.
struct RichTextRun {
  std::uint32_t start = 0;
  float scale = 1.0f;     // times the label's font size
  bool hasColor = false;  // a colour tag is in force: `color` stands for the label's colour
  Color color{1.0f};
  bool operator==(const RichTextRun&) const = default;
};

// Reads the rich-text tags out of `text`: `plain` gets the text without them (upper-cased when
// asked) and `runs` one entry for each change of size or colour, none when no tag changes either
// (bold and italic are read and dropped). Sizes are taken relative to `fontSize`. Both outputs
// are cleared and refilled, so a caller that keeps them allocates nothing once warm.
void ParseRichText(std::string_view text, float fontSize, bool upperCase, std::string& plain,
                   std::vector<RichTextRun>& runs);

class TextGraphic : public Graphic, public ILayoutElement {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  // What is drawn: the text without its tags, upper-cased when asked. Line records and run
  // starts count bytes of this.
  const std::string& displayedText() const { return displayed_; }
  // The looks the tags give the displayed text (empty without tags).
  const std::vector<RichTextRun>& runs() const { return runs_; }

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
  bool richText() const { return richText_; }
  void SetRichText(bool rich);
  TextAlignment alignment = TextAlignment::UpperLeft;

  // The size the text needs: its widest line unwrapped, and its height wrapped at the current
  // width (when wrapping).
  float preferredWidth() const override;
  float preferredHeight() const override;
  // The height the text needs when wrapped at `width` (unwrapped without word wrap).
  float PreferredHeightFor(float width) const;
  // The lines as laid out in the current rectangle.
  const std::vector<TextLine>& lines() const;
  // Whether the label has been laid out (measured or drawn) at least once.
  bool hasBeenLaidOut() const { return laidOut_; }

  void Draw(IRenderer& renderer, const Rect& screenRect, glm::vec2 scale, float alpha) override;

 protected:
  TextGraphic();
  // After each change of what the label shows.
  virtual void OnTextChanged() {}

 private:
  void Changed();
  void Relayout(float width) const;

  std::string text_;
  std::string displayed_;
  std::vector<RichTextRun> runs_;
  std::shared_ptr<Font> font_;
  float fontSize_ = 24.0f;
  float lineSpacing_ = 1.0f;
  bool wordWrap_ = true;
  bool upperCase_ = false;
  bool richText_ = true;

  // The runs as the font takes them: sizes set when the text changes, colours at each draw.
  mutable std::vector<TextRun> fontRuns_;
  // Metrics cache, keyed by the wrap width it was laid out at.
  mutable bool dirty_ = true;
  mutable bool laidOut_ = false;
  mutable float cachedWidth_ = -1.0f;
  mutable float unwrappedWidth_ = 0.0f;
  mutable TextMetrics metrics_;
  mutable std::vector<TextLine> lines_;
};

// The text-mesh label.
class Text final : public TextGraphic {
 public:
  // The label's own setting that its scale does not change: on while its menu rests, off while
  // the menu animates. It changes nothing in how the label is drawn here.
  bool isScaleStatic() const { return scaleStatic_; }
  void SetIsScaleStatic(bool isStatic) { scaleStatic_ = isStatic; }

  // Raised with the label each time what a text-mesh label shows changes (its text, font, size,
  // wrapping, line spacing, upper-casing or rich-text setting): once per change, at the change.
  // Cleared with the world.
  static UiEvent<Text*>& textChanged();

 protected:
  void OnTextChanged() override;

 private:
  bool scaleStatic_ = false;
};

// The plain UI text.
class PlainText final : public TextGraphic {};

// Upper-cases UTF-8 text: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters.
std::string ToUpperUtf8(std::string_view text);
// The same, appended to `out`.
void AppendUpperUtf8(std::string_view text, std::string& out);

}  // namespace platform::ui
