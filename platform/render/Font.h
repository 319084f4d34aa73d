#pragma once
// Fonts: TrueType metrics for measuring and laying out text (no GL needed, so headless runs
// measure exactly as the window does), and a glyph atlas of signed distances for drawing text
// sharp at any size.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/RenderTypes.h"

namespace platform {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
  float size = 24.0f;         // the em size in pixels
  float maxWidth = 0.0f;      // > 0 wraps lines at spaces to fit this width
  float lineSpacing = 1.0f;   // multiplies the font's line height
};

// One laid-out line: the bytes [start, end) of the text, the line's width in pixels and the
// largest em size on it (the settings' size unless runs change it), which sets its height.
struct TextLine {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  float width = 0.0f;
  float size = 0.0f;
};

// A stretch of a text with its own look, from byte `start` to the next run's start: its em size
// is `scale` times the settings' size and it is drawn in `color`. Runs are in ascending order of
// `start`; bytes before the first run keep the plain size and colour.
struct TextRun {
  std::uint32_t start = 0;
  float scale = 1.0f;
  Color color{1.0f};
};

struct TextMetrics {
  float width = 0.0f;   // the widest line
  float height = 0.0f;  // all lines, from the first line's top to the last line's bottom
  int lineCount = 0;
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Loads a TrueType file; null (and a log line) when it cannot be read or parsed.
  static std::shared_ptr<Font> Load(const std::string& path);
  // DejaVu Sans and DejaVu Sans Bold from the system's fonts (null, logged, when missing).
  static const std::shared_ptr<Font>& Default();
  static const std::shared_ptr<Font>& DefaultBold();

  const std::string& Path() const { return path_; }
  // Vertical metrics at `size`: ascent above the baseline (> 0), descent below it (< 0) and the
  // distance from one baseline to the next.
  float Ascent(float size) const;
  float Descent(float size) const;
  float LineHeight(float size) const;
  // Horizontal advance of one character, and the kerning between two, at `size`.
  float Advance(char32_t codepoint, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;

  // Breaks `text` (UTF-8) into lines at line feeds and, when settings.maxWidth > 0, at spaces; a
  // word wider than the line is broken between characters. `lines` is cleared and refilled, so a
  // caller that keeps it allocates nothing once warm. `runs` may size parts of the text; a line
  // is as tall as its largest characters.
  TextMetrics Layout(std::string_view text, const TextSettings& settings,
                     std::vector<TextLine>& lines, std::span<const TextRun> runs = {}) const;
  // Layout without keeping the lines.
  TextMetrics Measure(std::string_view text, const TextSettings& settings,
                      std::span<const TextRun> runs = {}) const;

  // Appends the glyph quads of `text` laid out in `rect` (pixels, y up) to `out`, 4 vertices per
  // glyph (corners counter-clockwise from the lower left; normal.x = 1 marks a distance glyph).
  // Characters inside a run take its size and colour. Rasterises glyphs not yet in the atlas.
  void AppendQuads(std::string_view text, const TextSettings& settings, const Rect& rect,
                   TextAlignment alignment, Color color, std::vector<Vertex>& out,
                   std::vector<TextLine>& scratch, std::span<const TextRun> runs = {});
  // The atlas texture (one channel of distances); created on first use.
  TextureId AtlasTexture();

 private:
  struct Glyph {
    bool present = false;  // rasterised (possibly empty, like a space)
    bool empty = true;
    Rect uv;               // in the atlas, 0..1
    glm::vec2 offset{0};   // from the pen on the baseline to the quad's lower-left, at base size
    glm::vec2 size{0};     // quad size at base size
  };
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl, std::string path);
  const Glyph& GetGlyph(char32_t codepoint);

  std::unique_ptr<Impl> impl_;
  std::string path_;
};

// Decodes the UTF-8 character at `text[i]` and moves `i` past it; broken bytes give U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace platform
