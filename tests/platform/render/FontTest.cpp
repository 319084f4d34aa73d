/*
 * Checks text measuring, line breaking, UTF-8 decoding and quad placement with the default font.
 * Layout returns the overall metrics and fills a list of lines, each a range of the text plus its
 * width, and the tests cut the text by those ranges to see where it broke. Expected widths are
 * measured with the same font instead of written as numbers, so they follow the font's own
 * advances.
 */
#include <gtest/gtest.h>

#include "platform/render/Font.h"

namespace platform {
namespace {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = Font::Default();
    ASSERT_NE(font_, nullptr) << "DejaVu Sans is missing (fonts-dejavu-core)";
  }
  // The range is half open and counts from the start of the text that was laid out, so the same
  // text must be passed here. In "Battle\nWon" the second line starts at 7, after the line feed.
  std::string Line(std::string_view text, const TextLine& line) {
    return std::string(text.substr(line.start, line.end - line.start));
  }
  std::shared_ptr<Font> font_;
  std::vector<TextLine> lines_;
};

TEST_F(FontTest, WidthGrowsWithTextAndSize) {
  const TextSettings s24{24.0f};
  const TextSettings s48{48.0f};
  const float shortW = font_->Measure("Merge", s24).width;
  const float longW = font_->Measure("Merge the tanks", s24).width;
  EXPECT_GT(shortW, 0.0f);
  EXPECT_GT(longW, shortW);
  EXPECT_NEAR(font_->Measure("Merge", s48).width, 2.0f * shortW, 0.01f);
  EXPECT_GT(font_->DefaultBold()->Measure("Merge", s24).width, shortW);
  EXPECT_GT(font_->Ascent(24), 0.0f);
  EXPECT_LT(font_->Descent(24), 0.0f);
  EXPECT_EQ(font_->Measure("", s24).lineCount, 0);
}

TEST_F(FontTest, BreaksAtLineFeedsAndWrapsAtSpaces) {
  const TextSettings s{20.0f};
  TextMetrics one = font_->Layout("Battle", s, lines_);
  TextMetrics two = font_->Layout("Battle\nWon", s, lines_);
  EXPECT_EQ(one.lineCount, 1);
  ASSERT_EQ(two.lineCount, 2);
  EXPECT_EQ(Line("Battle\nWon", lines_[1]), "Won");
  EXPECT_NEAR(two.height - one.height, font_->LineHeight(20), 0.01f);
  // The metrics give the width of the widest line, which is "Battle" in both texts.
  EXPECT_NEAR(two.width, one.width, 0.01f);

  // Wrapping: each line fits and breaks fall between words, without the space.
  const std::string text = "tap two equal units to merge them into a stronger one";
  TextSettings wrap = s;
  // One unit of slack lets these three words fit in spite of rounding, while the next word does
  // not.
  wrap.maxWidth = font_->Measure("tap two equal", s).width + 1.0f;
  const TextMetrics m = font_->Layout(text, wrap, lines_);
  ASSERT_GE(m.lineCount, 3);
  EXPECT_EQ(Line(text, lines_[0]), "tap two equal");
  std::string joined;
  for (const TextLine& line : lines_) {
    EXPECT_LE(line.width, wrap.maxWidth);
    const std::string part = Line(text, line);
    EXPECT_NE(part.front(), ' ');
    EXPECT_NE(part.back(), ' ');
    joined += (joined.empty() ? "" : " ") + part;
  }
  EXPECT_EQ(joined, text);

  // A word wider than the line breaks between characters and loses none.
  wrap.maxWidth = font_->Measure("WWW", s).width + 0.5f;
  // Eight letters at three to a line give lines of 3, 3 and 2.
  font_->Layout("WWWWWWWW", wrap, lines_);
  ASSERT_EQ(lines_.size(), 3u);
  EXPECT_EQ(Line("WWWWWWWW", lines_[0]), "WWW");
  EXPECT_EQ(Line("WWWWWWWW", lines_[2]), "WW");
}

TEST_F(FontTest, Utf8DecodesAndSurvivesBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<char32_t> expected;
  };
  // C3 A9 joins the low bits 3 and 29 hex into E9. In the last row 28 does not continue the
  // sequence begun by E2, so E2 becomes one replacement character, 28 is read again as a bracket,
  // and the stray A1 gives a second replacement.
  const Case cases[] = {
      {"A\xC3\xA9", {U'A', 0xE9}},
      {"\xE2\x82\xAC!", {0x20AC, U'!'}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xFFx", {0xFFFD, U'x'}},
      {"\xC3", {0xFFFD}},          // cut off
      {"\xE2\x28\xA1", {0xFFFD, U'(', 0xFFFD}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // The decoder moves the index itself and must advance on broken input too, or this loop would
    // not end.
    for (std::size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, i));
    EXPECT_EQ(got, c.expected);
  }
  // Non-ASCII text measures, and the same way each time.
  EXPECT_GT(font_->Measure("Привет", {24.0f}).width, 0.0f);
  EXPECT_EQ(font_->Measure("Привет", {24.0f}).width, font_->Measure("Привет", {24.0f}).width);
}

TEST_F(FontTest, QuadsFollowAlignment) {
  std::vector<Vertex> quads;
  std::vector<TextLine> scratch;
  const Rect rect{100, 100, 400, 200};
  const TextSettings s{32.0f};
  auto spanX = [&](TextAlignment a) {
    quads.clear();
    font_->AppendQuads("Go", s, rect, a, Colors::White, quads, scratch);
    float lo = 1e9f;
    float hi = -1e9f;
    for (const Vertex& v : quads) {
      lo = std::min(lo, v.position.x);
      hi = std::max(hi, v.position.x);
    }
    return std::pair{lo, hi};
  };
  const auto left = spanX(TextAlignment::UpperLeft);
  // Two letters with four corners each.
  EXPECT_EQ(quads.size(), 8u);
  const auto centre = spanX(TextAlignment::MiddleCenter);
  const auto right = spanX(TextAlignment::LowerRight);
  // The rect spans x from 100 to 500, with its centre at 300. The 4 units allow for the gap
  // between a glyph's edge and its advance.
  EXPECT_NEAR(left.first, rect.x, 4.0f);
  EXPECT_NEAR(right.second, rect.XMax(), 4.0f);
  EXPECT_NEAR((centre.first + centre.second) * 0.5f, rect.x + rect.width * 0.5f, 4.0f);
  // spanX clears the list on each call, so only the LowerRight quads are checked here.
  for (const Vertex& v : quads) {
    EXPECT_GE(v.position.y, rect.y - 12.0f);
    EXPECT_LE(v.position.y, rect.YMax());
  }
}

}  // namespace
}  // namespace platform
