/*
 * Checks rich text at two levels: the parser on its own, fed from a table of strings, and labels
 * on a canvas stepped through whole frames. The parser turns a tagged string into the text to show
 * plus a list of runs, and that list is empty when the whole text has the label's own look. The
 * label tests set text, size or colour and read the result back from the label's measurements,
 * from the null renderer's record of the last frame or from the shared textChanged event. What a
 * frame draws can only be read after Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "UiTestSupport.h"

namespace platform::ui::testing {
namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// One run as a test writes it: where it starts, its colour (or none) and its scale.
struct Look {
  // Counts in the shown text, after the tags are taken out: in "Win <color=#FF0000>100</color>
  // coins" the red run starts at 4 and the plain one after it at 7.
  std::uint32_t start;
  bool colored;
  // Compared only when colored is true, so the {} in uncoloured rows is a filler.
  Color color;
  // Relative to the base size of 24 that the test passes in: size=48 gives 2 and size=50% gives
  // 0.5.
  float scale;
};

struct Case {
  const char* name;
  const char* text;
  bool upper;
  const char* shown;
  // Empty when no run is expected at all, which covers both text without tags and text whose tags
  // are shown as written.
  std::vector<Look> looks;
};

TEST(RichText, TagsAreKeptOutOfTheTextAndGiveItsRunsTheirLook) {
  const Color green{0.0f, 1.0f, 0.0f, 1.0f};
  // The hex alpha 80 is 128 of 255, which is what the eight-digit colour in the table must yield.
  const Color halfBlue{0.0f, 0.0f, 1.0f, 128.0f / 255.0f};
  const std::vector<Case> cases = {
      {"no tags", "Level 7", false, "Level 7", {}},
      {"colour", "Win <color=#FF0000>100</color> coins", false, "Win 100 coins",
       {{0, false, {}, 1}, {4, true, kRed, 1}, {7, false, {}, 1}}},
      {"short and quoted colours, alpha", "<color=\"#0f0\">a</color><color=#0000FF80>b", false, "ab",
       {{0, true, green, 1}, {1, true, halfBlue, 1}}},
      {"nested colours restore the outer one", "<color=red>a<color=#00FF00>b</color>c</color>", false, "abc",
       {{0, true, kRed, 1}, {1, true, green, 1}, {2, true, kRed, 1}}},
      {"size in units and in percent", "a<size=48>b</size><size=50%>c", false, "abc",
       {{0, false, {}, 1}, {1, false, {}, 2}, {2, false, {}, 0.5f}}},
      {"bold and italic change no colour or size", "<b>x</b> <i>y</i>", false, "x y", {}},
      {"tag names in any case, as upper-casing leaves them", "<COLOR=#FF0000>go</COLOR>!", true, "GO!",
       {{0, true, kRed, 1}, {2, false, {}, 1}}},
      {"a tag at the very end changes nothing", "ab<color=#FF0000>", false, "ab", {}},
      {"a stray closing tag is dropped", "a</color>b", false, "ab", {}},
      {"unknown tag shown", "<wave>hi</wave>", false, "<wave>hi</wave>", {}},
      {"bad colour shown", "<color=#GG0000>x", false, "<color=#GG0000>x", {}},
      {"colour without value shown", "<color>x", false, "<color>x", {}},
      {"size out of range shown", "<size=0>x<size=-3>y<size=1e9>z", false, "<size=0>x<size=-3>y<size=1e9>z", {}},
      {"'<' without '>' shown", "1 < 2", false, "1 < 2", {}},
      {"'<' before a tag shown", "<<b>x", false, "<x", {}},
      {"shown tags are upper-cased with the text", "<wave>é", true, "<WAVE>É", {}},
  };
  // Both outputs are reused from case to case, so the parser must also replace what the last call
  // left: the bold and italic case expects no runs right after one that produced three.
  std::string shown;
  std::vector<RichTextRun> runs;
  for (const Case& c : cases) {
    ParseRichText(c.text, 24.0f, c.upper, shown, runs);
    EXPECT_EQ(shown, c.shown) << c.name;
    // The loop below indexes looks by the number of runs, so a mismatch has to stop the test here
    // instead of reading past the end.
    ASSERT_EQ(runs.size(), c.looks.size()) << c.name;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const Look& want = c.looks[i];
      EXPECT_EQ(runs[i].start, want.start) << c.name << " run " << i;
      EXPECT_EQ(runs[i].hasColor, want.colored) << c.name << " run " << i;
      if (want.colored) {
        EXPECT_EQ(runs[i].color, want.color) << c.name << " run " << i;
      }
      EXPECT_FLOAT_EQ(runs[i].scale, want.scale) << c.name << " run " << i;
    }
  }
}

using RichTextLabels = UiTest;

TEST_F(RichTextLabels, DrawTheirRunsInTheTagColourUnderTheLabelsTintAndFade) {
  Canvas& canvas = MakeCanvas();
  auto* group = canvas.gameObject().AddComponent<CanvasGroup>();
  // The alphas multiply: the label's 0.8 times the group's 0.5 gives 0.4. The tag's red has alpha
  // 1 and the tint is white, so its run comes out as pure red, also at 0.4.
  group->alpha = 0.5f;
  RectTransform& rt = MakeRect("Label", canvas.rectTransform(), {600, 100});
  auto* label = rt.gameObject().AddComponent<Text>();
  label->SetColor({1.0f, 1.0f, 1.0f, 0.8f});
  label->SetText("Win <color=#FF0000>100</color> coins");
  Step();

  const FrameRecord& f = renderer_.Frame();
  ASSERT_EQ(f.texts.size(), 1u);
  const FrameRecord::TextRecord& t = f.texts[0];
  EXPECT_EQ(f.Text(t), "Win 100 coins");
  const auto runs = f.Runs(t);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].color, (Color{1.0f, 1.0f, 1.0f, 0.4f}));
  EXPECT_EQ(runs[1].start, 4u);
  EXPECT_EQ(runs[1].color, (Color{1.0f, 0.0f, 0.0f, 0.4f}));
  EXPECT_EQ(runs[2].color, runs[0].color);

  // Without rich text the tags are text.
  label->SetRichText(false);
  Step();
  // The frame is fetched again, since f and t were taken from the one before.
  EXPECT_EQ(renderer_.Frame().Text(renderer_.Frame().texts[0]), "Win <color=#FF0000>100</color> coins");
  EXPECT_TRUE(renderer_.Frame().Runs(renderer_.Frame().texts[0]).empty());
}

TEST_F(RichTextLabels, SizeTagsMakeTheirLineTallerAndWider) {
  Canvas& canvas = MakeCanvas();
  RectTransform& a = MakeRect("Plain", canvas.rectTransform(), {600, 100});
  auto* plain = a.gameObject().AddComponent<Text>();
  // With wrapping off, the newline is the only line break, so both labels have two lines and
  // differ in nothing but the size of the b.
  plain->SetWordWrap(false);
  plain->SetText("ab\nc");
  RectTransform& b = MakeRect("Sized", canvas.rectTransform(), {600, 100});
  auto* sized = b.gameObject().AddComponent<Text>();
  sized->SetWordWrap(false);
  sized->SetText("a<size=48>b</size>\nc");

  const Font& font = *plain->font();
  // The first line grows to the larger size: its top half and the step to the next line both do.
  const float grow = (font.Ascent(48) - font.Ascent(24)) + (font.LineHeight(48) - font.LineHeight(24));
  EXPECT_NEAR(sized->preferredHeight() - plain->preferredHeight(), grow, 0.01f);
  // The first line is the wider one in both labels, so only the advance of the enlarged b
  // separates the two widths.
  EXPECT_NEAR(sized->preferredWidth() - plain->preferredWidth(), font.Advance(U'b', 48) - font.Advance(U'b', 24), 0.5f);
  ASSERT_EQ(sized->lines().size(), 2u);
  EXPECT_FLOAT_EQ(sized->lines()[0].size, 48.0f);
  EXPECT_FLOAT_EQ(sized->lines()[1].size, 24.0f);
  // The size is against the label's: a new font size reads the tags again.
  sized->SetFontSize(12.0f);
  // The runs are a, b and the rest from the newline on. The tag's 48 against the new label size of
  // 12 makes a scale of 4.
  ASSERT_EQ(sized->runs().size(), 3u);
  EXPECT_FLOAT_EQ(sized->runs()[1].scale, 4.0f);
  sized->SetFontSize(48.0f);
  EXPECT_TRUE(sized->runs().empty());  // the tag now asks for the label's own size
}

TEST_F(RichTextLabels, TextChangedFiresOncePerRealChangeOfATextMeshLabel) {
  Canvas& canvas = MakeCanvas();
  auto* label = MakeRect("Label", canvas.rectTransform(), {100, 40}).gameObject().AddComponent<Text>();
  auto* plain = MakeRect("Plain", canvas.rectTransform(), {100, 40}).gameObject().AddComponent<PlainText>();
  std::vector<Text*> changed;
  // The event is static and shared by all labels, and this listener holds a reference to a local,
  // so it must be removed before the test returns.
  const ListenerId id = Text::textChanged().AddListener([&](Text* t) { changed.push_back(t); });

  label->SetText("12");
  label->SetText("12");  // the same text: no change
  label->SetFontSize(30.0f);
  label->SetFontSize(30.0f);
  label->SetUpperCase(true);
  label->SetColor(kRed);  // a colour is no change of what the label shows
  plain->SetText("plain labels raise nothing");
  // The three entries are the first SetText, the first SetFontSize and SetUpperCase. The last one
  // counts even though "12" has no letters to change.
  EXPECT_EQ(changed, (std::vector<Text*>{label, label, label}));

  // A listener may go and come back while the event runs.
  ListenerId inner = 0;
  int innerCalls = 0;
  // The id is captured by reference because it is known only once AddListener has returned; the
  // listener reads it later, when it runs and removes itself.
  inner = Text::textChanged().AddListener([&](Text*) {
    ++innerCalls;
    Text::textChanged().RemoveListener(inner);
    Text::textChanged().AddListener([&](Text*) { ++innerCalls; });
  });
  label->SetText("13");
  EXPECT_EQ(innerCalls, 1);  // the new listener waits for the next change
  label->SetText("14");
  EXPECT_EQ(innerCalls, 2);
  // Three changes from before plus "13" and "14".
  EXPECT_EQ(changed.size(), 5u);
  Text::textChanged().RemoveListener(id);
  World::Reset();
  // The replacement listener's id was not kept, so it is World::Reset that has to drop it.
  EXPECT_EQ(Text::textChanged().ListenerCount(), 0);
}

TEST_F(RichTextLabels, KnowWhetherTheyHaveBeenLaidOut) {
  Canvas& canvas = MakeCanvas();
  auto* label = MakeRect("Label", canvas.rectTransform(), {100, 40}).gameObject().AddComponent<Text>();
  label->SetText("x");
  // Setting the text does not lay the label out; the first frame does.
  EXPECT_FALSE(label->hasBeenLaidOut());
  Step();
  EXPECT_TRUE(label->hasBeenLaidOut());
}

}  // namespace
}  // namespace platform::ui::testing
