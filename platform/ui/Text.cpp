#include "platform/ui/Text.h"

#include <utility>

namespace platform::ui {
namespace {

char32_t UpperOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 32;  // Latin-1 (not the division sign)
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x137) return c & ~char32_t{1};       // pairs, upper case even
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;    // pairs, upper case odd
  if (c >= 0x14A && c <= 0x177) return c & ~char32_t{1};
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
  if (c == 0x3C2) return 0x3A3;                                // final sigma
  if (c >= 0x3B1 && c <= 0x3C9) return c - 32;                 // Greek
  if (c >= 0x430 && c <= 0x44F) return c - 32;                 // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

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
  for (std::size_t i = 0; i < text.size();) AppendUtf8(out, UpperOf(NextCodepoint(text, i)));
  return out;
}

Text::Text() : font_(Font::Default()) {}

void Text::Changed() {
  if (upperCase_) upper_ = ToUpperUtf8(text_);
  dirty_ = true;
}

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  Changed();
}

void Text::SetFont(std::shared_ptr<Font> font) {
  if (font == font_) return;
  font_ = std::move(font);
  Changed();
}

void Text::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void Text::SetWordWrap(bool wrap) {
  if (wrap == wordWrap_) return;
  wordWrap_ = wrap;
  Changed();
}

void Text::SetUpperCase(bool upper) {
  if (upper == upperCase_) return;
  upperCase_ = upper;
  Changed();
}

void Text::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Changed();
}

void Text::Relayout(float width) const {
  const float wrapAt = wordWrap_ ? width : 0.0f;
  if (!dirty_ && wrapAt == cachedWidth_) return;
  if (dirty_) {
    unwrappedWidth_ = font_ ? font_->Measure(displayedText(), {fontSize_, 0.0f, lineSpacing_}).width : 0.0f;
  }
  dirty_ = false;
  cachedWidth_ = wrapAt;
  if (!font_) {
    metrics_ = {};
    lines_.clear();
    return;
  }
  const TextSettings settings{fontSize_, wrapAt > 0.0f ? WrapWidth(wrapAt) : 0.0f, lineSpacing_};
  metrics_ = font_->Layout(displayedText(), settings, lines_);
}

float Text::preferredWidth() const {
  Relayout(cachedWidth_ >= 0.0f ? cachedWidth_ : 0.0f);
  return unwrappedWidth_;
}

float Text::preferredHeight() const {
  const auto* rt = gameObject().GetComponent<RectTransform>();
  Relayout(rt != nullptr ? rt->width() : 0.0f);
  return metrics_.height;
}

const std::vector<TextLine>& Text::lines() const {
  const auto* rt = gameObject().GetComponent<RectTransform>();
  Relayout(rt != nullptr ? rt->width() : 0.0f);
  return lines_;
}

void Text::Draw(IRenderer& renderer, const Rect& screenRect, glm::vec2 scale, float alpha) {
  if (!font_ || displayedText().empty()) return;
  TextSettings settings;
  settings.size = fontSize_ * scale.y;
  settings.maxWidth = wordWrap_ ? WrapWidth(screenRect.width) : 0.0f;
  settings.lineSpacing = lineSpacing_;
  renderer.DrawText(*font_, displayedText(), settings, screenRect, alignment, DrawColor(alpha));
}

}  // namespace platform::ui
