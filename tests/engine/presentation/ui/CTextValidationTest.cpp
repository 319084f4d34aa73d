#include "engine/presentation/ui/CTextValidation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/CTranslation.h"
#include "tests/support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

class FontFilter : public CTextValidation {
 public:
  CTextFontAsset font;
  bool hasFont = true;

 protected:
  const CTextFontAsset* GetCurrentFontAsset() const override { return hasFont ? &font : nullptr; }
};

class CTextValidationTest : public testsupport::WorldTest {
 protected:
  FontFilter* MakeFilter(std::u32string characters) {
    auto* filter = platform::GameObject::Create("Input")->AddComponent<FontFilter>();
    filter->font.characters = std::move(characters);
    filter->Init();
    return filter;
  }
};

TEST_F(CTextValidationTest, KeepsOnlyCharactersTheFontHoldsAndThatAreNotRefused) {
  FontFilter* filter = MakeFilter(U"ab<>;\"'()&\n\tč€😀 ");
  struct Case {
    std::string input, expected;
  };
  const Case cases[] = {
      {"a<b>", "ab"},
      {"a;b\"c'd(e)&f\ng\th", "ab"},  // refused outright even though the font holds them
      {"xyz", ""},                     // not in the font
      {"čaba € 😀", "čaba € 😀"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(filter->ParsePlayerInput(c.input), c.expected) << c.input;
}

TEST_F(CTextValidationTest, InvalidUtf8IsDroppedAndTheRestStillRead) {
  // The font holds U+FFFD too, so no broken byte can come through as a replacement character.
  FontFilter* filter = MakeFilter(U"ab\uFFFD");
  struct Case {
    std::string input, expected;
  };
  const Case cases[] = {
      {"a\x80" "b", "ab"},              // stray continuation byte
      {"a\xC3", "a"},                   // lead byte at the end
      {"\xF0" "ab", "ab"},              // four-byte lead cut short: the letters after it survive
      {"\xE2\x82" "a", "a"},            // three-byte sequence missing its last byte
      {"\xC0\xAF" "a", "a"},            // overlong '/'
      {"\xE0\x80\xBC" "b", "b"},        // overlong '<' never becomes '<'
      {"\xED\xA0\x80" "a", "a"},        // a surrogate
      {"\xF4\x90\x80\x80" "b", "b"},    // above U+10FFFF
      {"\xFF\xFE" "ab", "ab"},
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"}, // a real U+FFFD the font holds is kept
  };
  for (const Case& c : cases) EXPECT_EQ(filter->ParsePlayerInput(c.input), c.expected);
}

TEST_F(CTextValidationTest, InvalidSetCanBeReplacedAndTheValidSetFollowsTheLanguage) {
  FontFilter* filter = MakeFilter(U"ab<");
  filter->SetInvalidUnicodeSet({U'a'});
  EXPECT_EQ(filter->ParsePlayerInput("a<b"), "<b");

  filter->font.characters = U"xyz";
  CTranslation::Instance()->ChangeLanguage("en");
  EXPECT_EQ(filter->ParsePlayerInput("a<bxy"), "xy");

  // Without a font the last set stays.
  filter->hasFont = false;
  filter->RefreshValidUnicodeSet();
  EXPECT_TRUE(filter->IsCharacterValid(U'z'));

  // Destroyed, it no longer listens; nor does one that was never active (a language change
  // would otherwise reach freed filters).
  platform::World::DestroyImmediate(&filter->gameObject());
  auto* hidden = platform::GameObject::Create("Hidden");
  hidden->SetActive(false);
  auto* idle = hidden->AddComponent<FontFilter>();
  idle->Init();
  platform::World::DestroyImmediate(hidden);
  CTranslation::Instance()->ChangeLanguage("en");
}

}  // namespace
}  // namespace ZuvoEngine
