// The amount label: the short form of every amount, free texts, and counting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/interface/widgets/CUiNumber.h"
#include "platform/ui/Text.h"
#include "support/UiWorldFixture.h"

namespace Cobaltfern {
namespace {

// 10^n, exact up to 10^27 (the products fit the significand).
Quad PowerOfTen(int n) {
  Quad q = Quad::One;
  for (int i = 0; i < n; ++i) q = q * Quad(10);
  return q;
}

TEST(UiNumberFormat, ShortFormOfAmounts) {
  struct Case {
    Quad value;
    const char* text;
  };
  const Case cases[] = {
      {Quad::Zero, "0"},
      {Quad(7), "7"},
      {Quad(999), "999"},
      {Quad(0.5), "0"},
      {Quad(999.9), "999"},
      {Quad(1000), "1.0K"},
      {Quad(1100), "1.1K"},  // eleven tenths, not 10.99...
      {Quad(1234), "1.2K"},
      {Quad(1999), "1.9K"},  // cut, never rounded
      {Quad(9999), "9.9K"},
      {Quad(10000), "10K"},
      {Quad(12345), "12K"},
      {Quad(999999), "999K"},
      {Quad(1000000), "1.0M"},
      {Quad(1560000), "1.5M"},
      {Quad(123456789), "123M"},
      {Quad(999999999), "999M"},
      {Quad(1000000000), "1.0G"},
      {PowerOfTen(12), "1.0T"},
      {Quad(9999999999999), "9.9T"},
      {Quad(999999999999999), "999T"},
      // Exact powers of ten from 10^15 have no digit after the point in the Quad's own text.
      {PowerOfTen(15), "1.0AA"},
      {PowerOfTen(16), "10AA"},
      {PowerOfTen(18), "1.0AB"},
      {PowerOfTen(21), "1.0AC"},
      {PowerOfTen(22), "10AC"},
      {PowerOfTen(24), "1.0AD"},
      {PowerOfTen(27), "1.0AE"},
      {Quad(1.5e15), "1.5AA"},
      {Quad(2.05e17), "205AA"},
      {Quad(5.55e31), "55AF"},
      {Quad(2.05e34), "20BA"},
      {Quad(2.05e36), "2.0BB"},
      // From 10^39 the thousands power no longer fits a float. (Powers of two are exact in a
      // Quad; a decimal such as 1.5e39 is not, and its double lies a hair below: 1.4BC.)
      {Quad(1.55e39), "1.5BC"},
      {Quad(std::ldexp(1.0, 130)), "1.3BC"},  // 1.36e39
      {Quad(std::ldexp(1.0, 135)), "43BC"},   // 4.36e40
      {Quad(4.205e44), "420BD"},
      {Quad(std::ldexp(1.0, 333)), "17EE"},   // 1.75e100
      // Negative amounts: the magnitude's form with a minus.
      {Quad(-7), "-7"},
      {Quad(-0.5), "0"},
      {Quad(-1234), "-1.2K"},
      {Quad(-12345), "-12K"},
      {-PowerOfTen(15), "-1.0AA"},
      // No suffix: the Quad's own text.
      {Quad::PositiveInfinity, "Infinity"},
      {Quad::NegativeInfinity, "-Infinity"},
      {Quad::NaN, "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(CUiNumber::ParseValue(c.value), c.text) << c.value.ToString();
  // Past the last two-letter suffix (ZF at 10^480) the amount keeps its own text.
  Quad huge = PowerOfTen(27);
  for (int i = 0; i < 18; ++i) huge = huge * PowerOfTen(27);
  EXPECT_EQ(CUiNumber::ParseValue(huge), huge.ToString());
}

class UiNumberTest : public testsupport::UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    platform::ui::RectTransform& rect = platform::ui::CreateUiObject("Amount", &canvas->rectTransform());
    label = rect.gameObject().AddComponent<platform::ui::Text>();
    number = rect.gameObject().AddComponent<CUiNumber>();
    number->Init();
  }

  // The label's texts, frame by frame, without repeats, while the count runs.
  std::vector<std::string> CountShown(int maxFrames = 120) {
    std::vector<std::string> shown{label->text()};
    for (int i = 0; i < maxFrames && number->IsCounting(); ++i) {
      Frames(1);
      if (label->text() != shown.back()) shown.push_back(label->text());
    }
    return shown;
  }

  platform::ui::Text* label = nullptr;
  CUiNumber* number = nullptr;
};

TEST_F(UiNumberTest, SetRedrawsOnlyAChangedNumberOrOneAfterAFreeText) {
  EXPECT_EQ(number->CurrentValue(), Quad(-1));
  number->Set(Quad(1500));
  EXPECT_EQ(label->text(), "1.5K");
  label->SetText("scribbled");
  number->Set(Quad(1500));
  EXPECT_EQ(label->text(), "scribbled");  // the value is already shown: no redraw
  number->Set("???");
  EXPECT_EQ(label->text(), "???");
  EXPECT_TRUE(number->StringAssigned());
  number->Set(Quad(1500));
  EXPECT_EQ(label->text(), "1.5K");
  EXPECT_FALSE(number->StringAssigned());
  // Prefix and postfix wait for the next update.
  number->SetPrefix("+");
  number->SetPostfix(" coins");
  EXPECT_EQ(label->text(), "1.5K");
  number->Set(Quad(30));
  EXPECT_EQ(label->text(), "+30 coins");
  number->Set("free");
  EXPECT_EQ(label->text(), "+free coins");
}

TEST_F(UiNumberTest, CountEasesFromTheShownValueToTheTargetInEightTenthsOfASecond) {
  number->Set(Quad(100));
  number->Count(Quad(900));
  EXPECT_EQ(number->CurrentValue(), Quad(900));  // stored at once
  EXPECT_EQ(label->text(), "100");               // the first frame shows the start
  int frames = 0;
  std::vector<int> values{100};
  while (number->IsCounting() && frames < 120) {
    Frames(1);
    ++frames;
    values.push_back(std::stoi(label->text()));
  }
  EXPECT_EQ(values.back(), 900);
  EXPECT_NEAR(frames, 48, 2);  // 0.8 s at 60 frames a second
  for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
  // Ease in: the first half of the time covers a quarter of the way.
  EXPECT_NEAR(values[24], 100 + 800 / 4, 20);
}

TEST_F(UiNumberTest, CountToTheStoredValueStartsNothingAndANewCountStartsFromTheOldTarget) {
  number->Set(Quad(50));
  number->Count(Quad(50));
  EXPECT_FALSE(number->IsCounting());
  number->Count(Quad(1000));
  Frames(10);
  number->Count(Quad(2000));
  // From where the first count was heading, not from where it was.
  EXPECT_EQ(label->text(), "1.0K");
  const std::vector<std::string> shown = CountShown();
  EXPECT_EQ(shown.back(), "2.0K");
  EXPECT_EQ(number->CurrentValue(), Quad(2000));
}

TEST_F(UiNumberTest, AHiddenLabelShowsTheEndOfItsCount) {
  number->Set(Quad(10));
  number->Count(Quad(5000));
  Frames(5);
  ASSERT_NE(label->text(), "5.0K");
  number->gameObject().SetActive(false);
  EXPECT_EQ(label->text(), "5.0K");
  EXPECT_FALSE(number->IsCounting());
  number->Count(Quad(7000));  // counting while hidden: the end at once
  EXPECT_EQ(label->text(), "7.0K");
  number->gameObject().SetActive(true);
  EXPECT_EQ(label->text(), "7.0K");
}

}  // namespace
}  // namespace Cobaltfern
