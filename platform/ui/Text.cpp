/*
 * Turns a label's source text into displayed bytes plus runs of size and colour, then measures and
 * draws them through the font. A setter that sees a real change calls Changed, which rebuilds the
 * displayed text and runs, marks the layout stale and tells the subclass. Layout waits until a
 * size or the lines are asked for, and is cached by wrap width. Drawing skips that cache and hands
 * the renderer settings scaled to the screen, with run colours filled in afresh.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/core/World.h"

namespace platform::ui {
namespace {

// Works by code point ranges, and a letter outside them comes back unchanged. In the paired ranges
// the two cases are neighbours, so clearing or testing the low bit finds the capital: 0x101 gives
// 0x100, while 0x13A gives 0x139.
char32_t UpperOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 32;  // Latin-1 (not the division sign)
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x137) return c & ~char32_t{1};       // pairs, upper case even
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;    // pairs, upper case odd
  if (c >= 0x14A && c <= 0x177) return c & ~char32_t{1};
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
  // Must come before the Greek range, where subtracting 32 would give 0x3A2, which is not a
  // letter.
  if (c == 0x3C2) return 0x3A3;                                // final sigma
  if (c >= 0x3B1 && c <= 0x3C9) return c - 32;                 // Greek
  if (c >= 0x430 && c <= 0x44F) return c - 32;                 // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

// Picks one to four bytes by the size of the code point, the lead byte holding the top bits and
// each following byte six more: 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Wrapping at exactly the measured width must not break the line over rounding.
float WrapWidth(float width) { return width * 1.0001f + 0.01f; }

}  // namespace

std::string ToUpperUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUpperUtf8(text, out);
  return out;
}

void AppendUpperUtf8(std::string_view text, std::string& out) {
  // The loop has no step of its own because NextCodepoint moves `i` past what it read.
  for (std::size_t i = 0; i < text.size();) AppendUtf8(out, UpperOf(NextCodepoint(text, i)));
}

// ---- rich text

namespace {

// Nested tags deeper than this still parse; the innermost ones kept are the ones in force.
constexpr int kMaxDepth = 16;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string_view Unquote(std::string_view v) {
  // The length test keeps a lone quote mark from counting as both its opening and closing quote.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Writes `out` only on success. Accepts 3, 4, 6 or 8 hex digits after '#', or a colour name in any
// letter case.
bool ParseColor(std::string_view v, Color& out) {
  v = Unquote(v);
  if (!v.empty() && v.front() == '#') {
    const std::string_view digits = v.substr(1);
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    // Alpha starts at 1, so the forms without an alpha digit are opaque.
    std::array<float, 4> channel{0.0f, 0.0f, 0.0f, 1.0f};
    const bool shortForm = n <= 4;
    const std::size_t count = shortForm ? n : n / 2;
    for (std::size_t c = 0; c < count; ++c) {
      int value = 0;
      if (shortForm) {
        const int d = HexDigit(digits[c]);
        if (d < 0) return false;
        // Repeats the digit, as 17 is 0x11: F becomes 255 and 8 becomes 136, the same as FF and 88
        // in the long form.
        value = d * 17;
      } else {
        const int hi = HexDigit(digits[c * 2]);
        const int lo = HexDigit(digits[c * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        value = hi * 16 + lo;
      }
      channel[c] = static_cast<float>(value) / 255.0f;
    }
    out = {channel[0], channel[1], channel[2], channel[3]};
    return true;
  }
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"black", {0.0f, 0.0f, 0.0f, 1.0f}},          {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
      {"green", {0.0f, 1.0f, 0.0f, 1.0f}},          {"orange", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
      {"purple", {160.0f / 255.0f, 32.0f / 255.0f, 240.0f / 255.0f, 1.0f}},
      {"red", {1.0f, 0.0f, 0.0f, 1.0f}},            {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
      {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
  };
  for (const Named& named : kNames) {
    if (EqualsIgnoreCase(v, named.name)) {
      out = named.color;
      return true;
    }
  }
  return false;
}

// A size in canvas units ("40") or against the label's size ("150%"), as a scale of `fontSize`.
bool ParseSize(std::string_view v, float fontSize, float& scale) {
  v = Unquote(v);
  const bool percent = !v.empty() && v.back() == '%';
  if (percent) v.remove_suffix(1);
  // A font size of zero or less refuses percentages too, not just the sizes that would be divided
  // by it.
  if (v.empty() || fontSize <= 0.0f) return false;
  float value = 0.0f;
  const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
  // The whole value must be a number, so "12px" is refused, as are infinities, zero and negative
  // sizes.
  if (error != std::errc() || end != v.data() + v.size() || !std::isfinite(value) || value <= 0.0f) return false;
  // With a font size of 24, "36" and "150%" both give 1.5. `scale` is written before the range
  // test, so callers must ignore it when the result is false.
  scale = percent ? value / 100.0f : value / fontSize;
  // Beyond these a label is unreadable or fills the screen: take such a value as a typing slip.
  return scale >= 0.05f && scale <= 20.0f;
}

enum class TagKind { None, Bold, Italic, Color, Size };

TagKind KindOf(std::string_view name) {
  if (EqualsIgnoreCase(name, "b")) return TagKind::Bold;
  if (EqualsIgnoreCase(name, "i")) return TagKind::Italic;
  if (EqualsIgnoreCase(name, "color")) return TagKind::Color;
  if (EqualsIgnoreCase(name, "size")) return TagKind::Size;
  return TagKind::None;
}

// The colours and sizes in force while parsing. They are separate stacks, so tags of the two kinds
// may overlap without being properly nested. The depths go on counting past kMaxDepth although
// nothing more is stored, which keeps each closing tag paired with its opening one.
struct LookStack {
  std::array<Color, kMaxDepth> colors{};
  std::array<float, kMaxDepth> scales{};
  int colorDepth = 0;
  int sizeDepth = 0;

  RichTextRun Look(std::uint32_t start) const {
    RichTextRun r;
    r.start = start;
    if (colorDepth > 0) {
      r.hasColor = true;
      r.color = colors[static_cast<std::size_t>(std::min(colorDepth, kMaxDepth) - 1)];
    }
    if (sizeDepth > 0) r.scale = scales[static_cast<std::size_t>(std::min(sizeDepth, kMaxDepth) - 1)];
    return r;
  }
};

// Leaves out `start`, and ignores the stored colour when no colour tag is in force.
bool SameLook(const RichTextRun& a, const RichTextRun& b) {
  return a.scale == b.scale && a.hasColor == b.hasColor && (!a.hasColor || a.color == b.color);
}

// Records that the look from the end of `plain` on is `look`.
void SetLook(std::vector<RichTextRun>& runs, const RichTextRun& look) {
  if (runs.empty()) {
    if (SameLook(look, RichTextRun{})) return;
    // Runs must cover the text from byte 0, so a plain run fills the stretch before the first tag.
    // "ab<color=red>cd</color>ef" ends with runs at 0 (plain), 2 (red) and 4 (plain).
    if (look.start > 0) runs.push_back(RichTextRun{});
    runs.push_back(look);
    return;
  }
  if (runs.back().start == look.start) {
    runs.back() = look;  // two tags in a row: the later look stands
  } else if (!SameLook(runs.back(), look)) {
    runs.push_back(look);
  }
  // The look went back to what came before: one run, not two.
  if (runs.size() >= 2 && SameLook(runs[runs.size() - 2], runs.back())) runs.pop_back();
  // A single plain run says the same as no runs, and the empty list is the form used for unstyled
  // text.
  if (runs.size() == 1 && SameLook(runs.front(), RichTextRun{})) runs.clear();
}

void AppendShown(std::string_view part, bool upperCase, std::string& plain) {
  if (upperCase) {
    AppendUpperUtf8(part, plain);
  } else {
    plain.append(part);
  }
}

// Applies the tag `body` (what stands between '<' and '>'); false when it is not a tag this reads.
bool ApplyTag(std::string_view body, float fontSize, LookStack& s) {
  if (!body.empty() && body.front() == '/') {
    switch (KindOf(body.substr(1))) {
      case TagKind::Bold:
      case TagKind::Italic: return true;
      // Stopping at zero means a stray closing tag is swallowed without upsetting later opening
      // tags.
      case TagKind::Color: s.colorDepth = std::max(0, s.colorDepth - 1); return true;
      case TagKind::Size: s.sizeDepth = std::max(0, s.sizeDepth - 1); return true;
      case TagKind::None: return false;
    }
    return false;
  }
  const std::size_t eq = body.find('=');
  // Without '=' `eq` is npos, and substr then takes the whole body as the name.
  const std::string_view name = body.substr(0, eq);
  const std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
  const bool hasValue = eq != std::string_view::npos;
  switch (KindOf(name)) {
    case TagKind::Bold:
    case TagKind::Italic: return !hasValue;  // read, drawn in the label's own face
    case TagKind::Color: {
      Color c;
      // A bad value returns before the stack is touched, so the caller can show the tag as text
      // with the look unchanged.
      if (!hasValue || !ParseColor(value, c)) return false;
      if (s.colorDepth < kMaxDepth) s.colors[static_cast<std::size_t>(s.colorDepth)] = c;
      ++s.colorDepth;
      return true;
    }
    case TagKind::Size: {
      float scale = 1.0f;
      if (!hasValue || !ParseSize(value, fontSize, scale)) return false;
      if (s.sizeDepth < kMaxDepth) s.scales[static_cast<std::size_t>(s.sizeDepth)] = scale;
      ++s.sizeDepth;
      return true;
    }
    case TagKind::None: return false;
  }
  return false;
}

}  // namespace

// Walks from one '<' to the next, copying the text between and applying or copying each tag. A tag
// left open stays in force to the end of the text.
void ParseRichText(std::string_view text, float fontSize, bool upperCase, std::string& plain,
                   std::vector<RichTextRun>& runs) {
  plain.clear();
  runs.clear();
  LookStack stack;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      AppendShown(text.substr(i), upperCase, plain);
      break;
    }
    AppendShown(text.substr(i, open - i), upperCase, plain);
    // The tag ends at the first '>'; a '<' on the way means this one is no tag.
    const std::size_t close = text.find_first_of("<>", open + 1);
    if (close == std::string_view::npos || text[close] == '<') {
      // Emits just the '<' and resumes right after it, so a real tag further on is still found: "1
      // < 2 <b>x</b>" shows "1 < 2 x".
      plain.push_back('<');
      i = open + 1;
      continue;
    }
    const std::string_view body = text.substr(open + 1, close - open - 1);
    if (ApplyTag(body, fontSize, stack)) {
      // The start is taken from the output after upper-casing, so runs index displayed bytes
      // rather than source bytes. A bold or italic tag passes an unchanged look, which adds no
      // run.
      SetLook(runs, stack.Look(static_cast<std::uint32_t>(plain.size())));
    } else {
      AppendShown(text.substr(open, close - open + 1), upperCase, plain);
    }
    i = close + 1;
  }
  // A look that starts where the text ends changes nothing.
  while (!runs.empty() && runs.back().start >= plain.size()) runs.pop_back();
  // Dropping the trailing run can leave just the plain filler, as with "abcd<color=red>".
  if (runs.size() == 1 && SameLook(runs.front(), RichTextRun{})) runs.clear();
}

// ---- TextGraphic

TextGraphic::TextGraphic() : font_(Font::Default()) {}

// Every setter here ends in this after finding a real difference. OnTextChanged comes last, so an
// override that reads the label sees the new text and gets a fresh layout.
void TextGraphic::Changed() {
  if (richText_) {
    ParseRichText(text_, fontSize_, upperCase_, displayed_, runs_);
  } else {
    displayed_.clear();
    runs_.clear();
    AppendShown(text_, upperCase_, displayed_);
  }
  // Kept parallel to runs_, since Draw uses one index for both. White is a placeholder that Draw
  // overwrites.
  fontRuns_.resize(runs_.size());
  for (std::size_t r = 0; r < runs_.size(); ++r) fontRuns_[r] = {runs_[r].start, runs_[r].scale, Colors::White};
  dirty_ = true;
  OnTextChanged();
}

void TextGraphic::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  Changed();
}

void TextGraphic::SetFont(std::shared_ptr<Font> font) {
  if (font == font_) return;
  font_ = std::move(font);
  Changed();
}

// The text has to be parsed again because absolute size tags are stored relative to the font size:
// <size=36> is 1.5 at 24 but 0.75 at 48.
void TextGraphic::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void TextGraphic::SetWordWrap(bool wrap) {
  if (wrap == wordWrap_) return;
  wordWrap_ = wrap;
  Changed();
}

void TextGraphic::SetUpperCase(bool upper) {
  if (upper == upperCase_) return;
  upperCase_ = upper;
  Changed();
}

void TextGraphic::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Changed();
}

void TextGraphic::SetRichText(bool rich) {
  if (rich == richText_) return;
  richText_ = rich;
  Changed();
}

// Refreshes the mutable cache from const getters, and returns early when neither the text nor the
// wrap width changed. A wrap width of 0 stands for no wrapping, so without word wrap a changing
// rectangle costs no new layout.
void TextGraphic::Relayout(float width) const {
  laidOut_ = true;
  const float wrapAt = wordWrap_ ? width : 0.0f;
  if (!dirty_ && wrapAt == cachedWidth_) return;
  if (dirty_) {
    // The unwrapped width does not depend on the rectangle, so it is measured again only after a
    // change. This has to run before dirty_ is cleared.
    unwrappedWidth_ = font_ ? font_->Measure(displayed_, {fontSize_, 0.0f, lineSpacing_}, fontRuns_).width : 0.0f;
  }
  dirty_ = false;
  cachedWidth_ = wrapAt;
  if (!font_) {
    metrics_ = {};
    lines_.clear();
    return;
  }
  const TextSettings settings{fontSize_, wrapAt > 0.0f ? WrapWidth(wrapAt) : 0.0f, lineSpacing_};
  metrics_ = font_->Layout(displayed_, settings, lines_, fontRuns_);
}

float TextGraphic::preferredWidth() const {
  // Reuses the last wrap width, so asking for the width does not throw away a good wrapped layout.
  // The cached width is negative until the first layout, and 0 is passed then.
  Relayout(cachedWidth_ >= 0.0f ? cachedWidth_ : 0.0f);
  return unwrappedWidth_;
}

float TextGraphic::preferredHeight() const {
  const auto* rt = gameObject().GetComponent<RectTransform>();
  Relayout(rt != nullptr ? rt->width() : 0.0f);
  return metrics_.height;
}

// Replaces the cached layout when `width` differs from the last one, so alternating between widths
// lays the text out each time.
float TextGraphic::PreferredHeightFor(float width) const {
  Relayout(width);
  return metrics_.height;
}

// The reference points into the cache: a later layout at another width, or after a change,
// rewrites the lines behind it.
const std::vector<TextLine>& TextGraphic::lines() const {
  const auto* rt = gameObject().GetComponent<RectTransform>();
  Relayout(rt != nullptr ? rt->width() : 0.0f);
  return lines_;
}

void TextGraphic::Draw(IRenderer& renderer, const Rect& screenRect, glm::vec2 scale, float alpha) {
  if (!font_ || displayed_.empty()) return;
  laidOut_ = true;
  TextSettings settings;
  // Size and wrap width are both in screen units here: a 24 unit font at scale 1.5 is drawn at 36.
  // Run scales multiply the size, so they need no adjustment.
  settings.size = fontSize_ * scale.y;
  settings.maxWidth = wordWrap_ ? WrapWidth(screenRect.width) : 0.0f;
  settings.lineSpacing = lineSpacing_;
  const Color base = DrawColor(alpha);
  if (!runs_.empty()) {
    // A colour tag stands for the label's colour; the tint and the fades still apply over it.
    const Color& tint = tintColor();
    for (std::size_t r = 0; r < runs_.size(); ++r) {
      const RichTextRun& run = runs_[r];
      if (!run.hasColor) {
        fontRuns_[r].color = base;
        continue;
      }
      Color c = run.color * tint;
      // The tag replaces the label's colour, but its alpha is still multiplied by the label's own
      // and the inherited one: 0.5 in the tag, 0.8 in the label and a fade of 0.5 give 0.2 under
      // an opaque tint.
      c.a *= color().a * alpha;
      fontRuns_[r].color = c;
    }
  }
  renderer.DrawText(*font_, displayed_, settings, screenRect, alignment, base, fontRuns_, material().get());
}

// ---- Text

namespace {

// Ties the listener list to the world: the reset hook empties it. The hook captures `this`, so the
// object must outlive every reset, which the function-local static below provides.
struct TextChangedEvent {
  UiEvent<Text*> event;
  TextChangedEvent() {
    World::AddResetHook([this] { event.RemoveAllListeners(); });
  }
};

}  // namespace

UiEvent<Text*>& Text::textChanged() {
  // Built on the first call, so the reset hook is registered once, and not before something uses
  // the event.
  static TextChangedEvent changed;
  return changed.event;
}

// Runs at the end of Changed, inside the setter. A listener that sets the same label's text again
// re-enters it, and the setter's equality test ends that once the text settles.
void Text::OnTextChanged() { textChanged().Invoke(this); }

}  // namespace platform::ui
