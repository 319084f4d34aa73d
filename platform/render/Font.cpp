/*
 * Loads TrueType fonts, lays text out in lines and turns it into textured quads. Layout and
 * measuring use font metrics alone; drawing runs the same layout first, then fetches each glyph,
 * which is rasterised once as a distance field into a per-font atlas and scaled to every size.
 * Lines are byte ranges into the caller's UTF-8 text, so that text must stay unchanged between
 * layout and use. Caches fill on demand even in const methods, so one font must not be used from
 * two threads at once.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/render/Texture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace platform {

// Decodes the UTF-8 character at byte `i` and moves `i` past it. `i` must be below the text's
// size. It advances by at least one byte even on bad input, so loops over a text end. Bytes C3 A9
// give 3 from the lead byte, then 3 << 6 | 0x29 = 0xE9.
char32_t NextCodepoint(std::string_view text, std::size_t& i) {
  constexpr char32_t kReplacement = 0xFFFD;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    // A stray continuation byte or an impossible lead byte costs one byte and yields one
    // replacement.
    ++i;
    return kReplacement;
  }
  if (i + static_cast<std::size_t>(extra) >= text.size()) {  // cut off at the end
    i = text.size();
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    // Stops at the offending byte without consuming it: C3 41 gives a replacement and then the
    // letter A.
    if ((b & 0xC0) != 0x80) {
      i += static_cast<std::size_t>(k);
      return kReplacement;
    }
    cp = cp << 6 | (b & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

namespace {

// Glyphs are rasterised once as signed distances at this pixel size and scaled when drawn.
constexpr float kBaseSize = 40.0f;
constexpr int kPadding = 5;
constexpr unsigned char kOnEdge = 128;
// Distance values fall by 25.6 per pixel, so they go from 128 on the outline to 0 exactly at the 5
// pixels of padding.
constexpr float kDistanceScale = 128.0f / kPadding;
constexpr int kAtlasSize = 1024;

}  // namespace

struct Font::Impl {
  // The font info keeps pointing into these bytes, so they must live as long as it does and never
  // be reallocated.
  std::vector<std::uint8_t> data;
  stbtt_fontinfo info{};
  float emScale = 0.0f;  // pixels per font unit at size 1
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  bool hasKerning = false;

  struct Metrics {
    int glyph = 0;
    int advance = 0;
  };
  std::array<Metrics, 128> ascii{};
  // Characters beyond ASCII, looked up on first use. Mutable so that const measuring can fill it.
  mutable std::unordered_map<char32_t, Metrics> other;
  mutable std::vector<TextLine> scratch;

  // A map whose entries stay put when it grows, so a reference from GetGlyph survives later
  // insertions, but not the clear in AtlasTexture.
  std::unordered_map<char32_t, Glyph> glyphs;
  TextureId atlas = 0;
  // The next free place in the atlas, filled in rows from the top left with a one-pixel border.
  int penX = 1;
  int penY = 1;
  int rowHeight = 0;
  bool atlasFullLogged = false;

  Metrics Lookup(char32_t cp) const {
    if (cp < 128) return ascii[cp];
    if (auto it = other.find(cp); it != other.end()) return it->second;
    Metrics m;
    // A character the font lacks gets glyph 0, the font's own missing-glyph shape, and is cached
    // like any other.
    m.glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&info, m.glyph, &m.advance, &lsb);
    other.emplace(cp, m);
    return m;
  }
};

Font::Font(std::unique_ptr<Impl> impl, std::string path) : impl_(std::move(impl)), path_(std::move(path)) {}

Font::~Font() {
  if (impl_ != nullptr && impl_->atlas != 0) Textures::Destroy(impl_->atlas);
}

// Returns null, after logging, when the file cannot be read or parsed.
std::shared_ptr<Font> Font::Load(const std::string& path) {
  auto bytes = Files::ReadAllBytes(path);
  if (!bytes || bytes->empty()) {
    Log::Error("Cannot read font {}", path);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->data = std::move(*bytes);
  const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
  if (offset < 0 || stbtt_InitFont(&impl->info, impl->data.data(), offset) == 0) {
    Log::Error("Font {} is not a TrueType font stb_truetype can read", path);
    return nullptr;
  }
  // For a font of 2048 units per em this is 1/2048, so an advance of 1024 units at size 40 comes
  // to 20 pixels.
  impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  // Fonts with neither table skip the pair lookup for every character.
  impl->hasKerning = impl->info.kern != 0 || impl->info.gpos != 0;
  for (int c = 0; c < 128; ++c) {
    Impl::Metrics& m = impl->ascii[static_cast<std::size_t>(c)];
    m.glyph = stbtt_FindGlyphIndex(&impl->info, c);
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&impl->info, m.glyph, &m.advance, &lsb);
  }
  return std::shared_ptr<Font>(new Font(std::move(impl), path));
}

const std::shared_ptr<Font>& Font::Default() {
  // Loaded on first use and kept for good; a failed load is kept as null too and not tried again.
  static const std::shared_ptr<Font> font = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return font;
}

const std::shared_ptr<Font>& Font::DefaultBold() {
  static const std::shared_ptr<Font> font = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  return font;
}

float Font::Ascent(float size) const { return static_cast<float>(impl_->ascent) * impl_->emScale * size; }
// Usually negative, as it lies below the baseline, which is why heights subtract it.
float Font::Descent(float size) const { return static_cast<float>(impl_->descent) * impl_->emScale * size; }
float Font::LineHeight(float size) const {
  return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->emScale * size;
}

float Font::Advance(char32_t codepoint, float size) const {
  return static_cast<float>(impl_->Lookup(codepoint).advance) * impl_->emScale * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  // A `left` of 0 stands for the start of a line, where there is nothing to kern against.
  if (!impl_->hasKerning || left == 0) return 0.0f;
  const int k = stbtt_GetGlyphKernAdvance(&impl_->info, impl_->Lookup(left).glyph, impl_->Lookup(right).glyph);
  return static_cast<float>(k) * impl_->emScale * size;
}

namespace {

// Walks the runs of a text alongside its bytes, which must be visited in ascending order.
class RunCursor {
 public:
  // The runs must be sorted by start, since the cursor moves forward only; a second pass over the
  // text needs a new cursor.
  explicit RunCursor(std::span<const TextRun> runs) : runs_(runs) {}
  // The run in force at byte `at`, or null before the first one (or without runs).
  const TextRun* At(std::size_t at) {
    while (next_ < runs_.size() && runs_[next_].start <= at) ++next_;
    // With runs starting at 3 and 8, byte 2 has none, byte 5 the first and byte 8 the second.
    return next_ == 0 ? nullptr : &runs_[next_ - 1];
  }
  float Scale(std::size_t at) {
    const TextRun* r = At(at);
    return r != nullptr ? r->scale : 1.0f;
  }

 private:
  std::span<const TextRun> runs_;
  std::size_t next_ = 0;
};

}  // namespace

// Breaks the text greedily in one pass, at newlines and, when maxWidth is positive, at spaces.
// Empty text gives no lines at all; any other text gives at least one, and a trailing newline adds
// an empty one.
TextMetrics Font::Layout(std::string_view text, const TextSettings& settings,
                         std::vector<TextLine>& lines, std::span<const TextRun> runs) const {
  lines.clear();
  TextMetrics metrics;
  if (text.empty()) return metrics;
  const float baseSize = settings.size;
  const bool wrap = settings.maxWidth > 0.0f;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  RunCursor cursor(runs);

  std::size_t lineStart = 0;
  float width = 0.0f;
  float lineSize = 0.0f;           // the largest em size on this line so far
  std::size_t lastSpace = kNone;   // byte index of the last space on this line
  // What the line measures if it ends at the last space, and what the word after that space
  // measures so far. Keeping both lets a break happen without measuring again.
  float widthBeforeSpace = 0.0f;
  float widthAfterSpace = 0.0f;
  float sizeBeforeSpace = 0.0f;
  float sizeAfterSpace = 0.0f;
  char32_t prev = 0;
  std::size_t i = 0;
  // An empty line is as tall as the text in force where it is.
  const auto push = [&](std::size_t begin, std::size_t end, float lineWidth, float size) {
    if (size <= 0.0f) size = baseSize * cursor.Scale(begin);
    lines.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end), lineWidth, size});
  };
  while (i < text.size()) {
    const std::size_t at = i;
    const char32_t cp = NextCodepoint(text, i);
    const float size = baseSize * cursor.Scale(at);
    if (cp == U'\n') {
      // The newline byte belongs to neither line: this one ends before it and the next starts
      // after it.
      push(lineStart, at, width, lineSize);
      lineStart = i;
      width = 0.0f;
      lineSize = 0.0f;
      lastSpace = kNone;
      prev = 0;
      continue;
    }
    float advance = Advance(cp, size) + Kerning(prev, cp, size);
    // Spaces never cause a break, and a line's first character always stays, so even a width below
    // one character makes progress. With 10-wide characters and maxWidth 50, "aaa bbb" overflows
    // at the second b (60): line one is bytes 0 to 3, width 30, and the next resumes at width 10.
    if (wrap && cp != U' ' && at > lineStart && width + advance > settings.maxWidth) {
      if (lastSpace != kNone) {
        // Break at the last space: the word in progress moves to the next line.
        push(lineStart, lastSpace, widthBeforeSpace, sizeBeforeSpace);
        // A space is one byte, so this skips it and the new line starts with the word.
        lineStart = lastSpace + 1;
        width = widthAfterSpace;
        lineSize = sizeAfterSpace;
      } else {
        // A word wider than the line: break it before this character.
        push(lineStart, at, width, lineSize);
        lineStart = at;
        width = 0.0f;
        lineSize = 0.0f;
        // Measured again without kerning, as the character now begins a line.
        advance = Advance(cp, size);
      }
      lastSpace = kNone;
      widthAfterSpace = width;
      sizeAfterSpace = lineSize;
    }
    if (cp == U' ') {
      lastSpace = at;
      // Taken before the space's own advance is added, so the space at a break does not count
      // towards the line's width and centring stays true.
      widthBeforeSpace = width;
      sizeBeforeSpace = lineSize;
      widthAfterSpace = 0.0f;
      sizeAfterSpace = 0.0f;
    } else {
      widthAfterSpace += advance;
      sizeAfterSpace = std::max(sizeAfterSpace, size);
    }
    width += advance;
    lineSize = std::max(lineSize, size);
    prev = cp;
  }
  push(lineStart, text.size(), width, lineSize);

  for (const TextLine& line : lines) metrics.width = std::max(metrics.width, line.width);
  metrics.lineCount = static_cast<int>(lines.size());
  if (runs.empty()) {
    // One line height for each step between baselines, plus the extent of a single line.
    metrics.height = static_cast<float>(metrics.lineCount - 1) * LineHeight(baseSize) * settings.lineSpacing +
                     (Ascent(baseSize) - Descent(baseSize));
    return metrics;
  }
  // From the first line's top to the last line's bottom; each step between baselines fits the
  // larger of the two lines.
  float height = Ascent(lines.front().size) - Descent(lines.back().size);
  for (std::size_t l = 1; l < lines.size(); ++l) {
    height += LineHeight(std::max(lines[l - 1].size, lines[l].size)) * settings.lineSpacing;
  }
  metrics.height = height;
  return metrics;
}

TextMetrics Font::Measure(std::string_view text, const TextSettings& settings,
                          std::span<const TextRun> runs) const {
  // Borrows the font's own scratch list, so repeated measuring reuses its memory.
  return Layout(text, settings, impl_->scratch, runs);
}

TextureId Font::AtlasTexture() {
  // True on first use and again if the texture no longer exists. The cached glyphs are dropped
  // with it, since their coordinates refer to the lost image.
  if (Textures::Info(impl_->atlas) == nullptr) {
    Image image;
    image.width = kAtlasSize;
    image.height = kAtlasSize;
    image.channels = 1;
    image.pixels.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    impl_->atlas = Textures::Create(std::move(image), "font atlas " + path_);
    impl_->glyphs.clear();
    impl_->penX = impl_->penY = 1;
    impl_->rowHeight = 0;
  }
  return impl_->atlas;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint) {
  // Must come before the map lookup, because making a new atlas clears the map.
  const TextureId atlas = AtlasTexture();
  auto [it, inserted] = impl_->glyphs.try_emplace(codepoint);
  Glyph& glyph = it->second;
  // Blank glyphs and those that found no room are cached too, so neither is rasterised again.
  if (!inserted) return glyph;
  glyph.present = true;

  const float scale = impl_->emScale * kBaseSize;
  int w = 0;
  int h = 0;
  int xoff = 0;
  int yoff = 0;
  unsigned char* sdf = stbtt_GetGlyphSDF(&impl_->info, scale, impl_->Lookup(codepoint).glyph, kPadding,
                                         kOnEdge, kDistanceScale, &w, &h, &xoff, &yoff);
  if (sdf == nullptr || w <= 0 || h <= 0) {
    if (sdf != nullptr) stbtt_FreeSDF(sdf, nullptr);
    return glyph;  // a space or another glyph without outline
  }
  // The row is full: start a new one below its tallest glyph. At penX 1000 a glyph 30 wide would
  // need 1031 of 1024. The extra pixel keeps neighbours from bleeding into each other when
  // filtered.
  if (impl_->penX + w + 1 > kAtlasSize) {
    impl_->penX = 1;
    impl_->penY += impl_->rowHeight + 1;
    impl_->rowHeight = 0;
  }
  if (impl_->penY + h + 1 > kAtlasSize) {
    if (!impl_->atlasFullLogged) Log::Warning("Font atlas of {} is full; further characters are not drawn", path_);
    impl_->atlasFullLogged = true;
    stbtt_FreeSDF(sdf, nullptr);
    // Stays empty: nothing is drawn for it, but the pen still moves on by its advance.
    return glyph;
  }
  Image* pixels = Textures::MutablePixels(atlas);
  for (int row = 0; row < h; ++row) {
    std::copy_n(sdf + row * w, w,
                pixels->pixels.begin() + (static_cast<std::ptrdiff_t>(impl_->penY + row) * kAtlasSize + impl_->penX));
  }
  stbtt_FreeSDF(sdf, nullptr);
  Textures::MarkChanged(atlas);

  // The atlas rows run from the top of the image; texture coordinates run from its bottom.
  const float inv = 1.0f / kAtlasSize;
  glyph.empty = false;
  // For a glyph 30 high at penY 1, the bottom edge is 1 - 31/1024, about 0.97.
  glyph.uv = {static_cast<float>(impl_->penX) * inv, 1.0f - static_cast<float>(impl_->penY + h) * inv,
              static_cast<float>(w) * inv, static_cast<float>(h) * inv};
  // stb_truetype measures down from the baseline to the top edge, while the quads need the bottom
  // edge measured up: yoff -30 and height 35 give -5, five pixels below the baseline.
  glyph.offset = {static_cast<float>(xoff), static_cast<float>(-yoff - h)};
  glyph.size = {static_cast<float>(w), static_cast<float>(h)};
  impl_->penX += w + 1;
  impl_->rowHeight = std::max(impl_->rowHeight, h);
  return glyph;
}

// Appends four vertices for each visible glyph to `out`, keeping what is already there. `scratch`
// is overwritten with the lines. Text larger than `rect` is not clipped.
void Font::AppendQuads(std::string_view text, const TextSettings& settings, const Rect& rect,
                       TextAlignment alignment, Color color, std::vector<Vertex>& out,
                       std::vector<TextLine>& scratch, std::span<const TextRun> runs) {
  const TextMetrics m = Layout(text, settings, scratch, runs);
  if (m.lineCount == 0) return;
  // The alignment counts row by row from the top left: 5 gives column 2 and row 1, right and
  // middle.
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  float top = rect.YMax();
  // Centres the block: height 40 in a rect 100 high at y 0 puts the top at 70.
  if (row == 1) top = rect.y + (rect.height + m.height) * 0.5f;
  if (row == 2) top = rect.y + m.height;
  RunCursor cursor(runs);
  float baseline = top - Ascent(scratch.front().size);
  for (std::size_t l = 0; l < scratch.size(); ++l) {
    const TextLine& line = scratch[l];
    // The same step as in Layout's height, so the lines fill exactly the block that was aligned.
    if (l > 0) baseline -= LineHeight(std::max(scratch[l - 1].size, line.size)) * settings.lineSpacing;
    float pen = rect.x;
    if (column == 1) pen = rect.x + (rect.width - line.width) * 0.5f;
    if (column == 2) pen = rect.XMax() - line.width;
    char32_t prev = 0;
    std::size_t i = line.start;
    while (i < line.end) {
      const std::size_t at = i;
      const char32_t cp = NextCodepoint(text, i);
      const TextRun* run = cursor.At(at);
      const float size = run != nullptr ? settings.size * run->scale : settings.size;
      // Glyph boxes are stored in pixels at the base size: text of size 20 draws them at half
      // scale.
      const float k = size / kBaseSize;
      pen += Kerning(prev, cp, size);
      const Glyph& g = GetGlyph(cp);
      if (!g.empty) {
        const float x0 = pen + g.offset.x * k;
        const float y0 = baseline + g.offset.y * k;
        const float x1 = x0 + g.size.x * k;
        const float y1 = y0 + g.size.y * k;
        Vertex v;
        v.normal = {1.0f, 0.0f, 0.0f};
        v.color = run != nullptr ? run->color : color;
        // Corners run counter-clockwise from the bottom left in y-up coordinates; code that builds
        // triangles from them depends on this order.
        v.position = {x0, y0, 0};
        v.uv = {g.uv.x, g.uv.y};
        out.push_back(v);
        v.position = {x1, y0, 0};
        v.uv = {g.uv.XMax(), g.uv.y};
        out.push_back(v);
        v.position = {x1, y1, 0};
        v.uv = {g.uv.XMax(), g.uv.YMax()};
        out.push_back(v);
        v.position = {x0, y1, 0};
        v.uv = {g.uv.x, g.uv.YMax()};
        out.push_back(v);
      }
      // Added for blank glyphs as well, so spaces take up room.
      pen += Advance(cp, size);
      prev = cp;
    }
  }
}

}  // namespace platform
