/*
 * Tests translated texts from the file format up to the label on screen. CTranslationData parses
 * one table and resolves entries that point at other keys, and ChooseLanguage maps the device
 * language to a supported one. The CTranslation service looks a key up in the current table, then
 * in the default one, and labels ask it for their text again when OnLanguageChanged is raised. The
 * service tests run on small tables of their own in a redirected assets folder; the last test
 * reads the shipped ones, so it needs the path to be restored.
 */
#include "engine/core/CTextTranslation.h"
#include "engine/core/CTranslation.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/CTextMeshTranslationBase.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/io/Files.h"
#include "tests/support/WorldFixture.h"

namespace ZuvoEngine {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// ---------------------------------------------------------------- table parsing

TEST(CTranslationDataTest, ParsesFourFieldLinesAndSkipsShortOnes) {
  CTranslationData table;
  LogCapture log;
  table.Parse(
      "\"greeting\":\"a\":\"b\":\"Hello\"\n"
      "\"short\":\"a\":\"Three fields\"\n"
      "\r\n"
      "\"five\":\"a\":\"b\":\"Fourth\":\"Fifth\"\r\n"
      "\"lines\":\"\":\"\":\"One\\nTwo\"\n"
      "\"quoted\":\"\":\"\":\"Say \"hi\" now\"",
      true, "Localizations/test");
  EXPECT_EQ(table.GetText("greeting"), "Hello");
  EXPECT_FALSE(table.KeyExists("short"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "Localizations/test line 2"), 1);
  EXPECT_EQ(table.GetText("five"), "Fourth");
  // The table holds a backslash and an n as two characters; parsing turns them into one line
  // break.
  EXPECT_EQ(table.GetText("lines"), "One\nTwo");
  // Only the quotes that frame a field are removed, those inside the text stay.
  EXPECT_EQ(table.GetText("quoted"), "Say \"hi\" now");
  EXPECT_EQ(table.Count(), 4u);
  EXPECT_FALSE(table.KeyExists(""));
  EXPECT_EQ(table.GetText("absent"), std::nullopt);
}

TEST(CTranslationDataTest, KeyAndNewTags) {
  CTranslationData table;
  // A <key> entry takes the text of the key it names, also over several steps: alias2 leads to
  // alias, then to greeting, and gives "Hello". A <new> entry is a draft: its key exists and data
  // keeps the text, but GetText returns nothing, so a draft can't reach the screen.
  table.Parse(
      "\"greeting\":\"\":\"\":\"Hello\"\n"
      "\"alias\":\"\":\"\":\"<key>greeting\"\n"
      "\"alias2\":\"\":\"\":\"<key>alias\"\n"
      "\"dangling\":\"\":\"\":\"<key>nowhere\"\n"
      "\"fresh\":\"\":\"\":\"<new>Draft text\"\n");
  EXPECT_EQ(table.GetText("alias"), "Hello");
  EXPECT_EQ(table.GetText("alias2"), "Hello");
  EXPECT_TRUE(table.HasFlag("alias", TranslationFlags::IsKey));
  EXPECT_EQ(table.GetText("dangling"), std::nullopt);
  EXPECT_EQ(table.GetText("fresh"), std::nullopt);
  EXPECT_TRUE(table.KeyExists("fresh"));
  EXPECT_TRUE(table.HasFlag("fresh", TranslationFlags::IsNew));
  EXPECT_EQ(table.data.at("fresh").Text, "Draft text");

  // Without escape tags the texts stand as written.
  table.Parse("\"alias\":\"\":\"\":\"<key>greeting\"\n", false);
  // The key was already in the first table, and within one table a repeated key keeps its first
  // text. Seeing the new text therefore also shows that Parse starts from an empty table.
  EXPECT_EQ(table.GetText("alias"), "<key>greeting");
}

TEST(CTranslationDataTest, RepeatedKeyIsLoggedWithItsLineAndTheTableStillLoads) {
  CTranslationData table;
  LogCapture log;
  // The first text wins and parsing goes on after the repeat: four lines give three entries, and
  // "c" behind the repeat is still read.
  table.Parse(
      "\"a\":\"\":\"\":\"First\"\n"
      "\"b\":\"\":\"\":\"Bee\"\n"
      "\"a\":\"\":\"\":\"Second\"\n"
      "\"c\":\"\":\"\":\"Sea\"\n",
      true, "Localizations/test");
  EXPECT_EQ(log.Count(LogLevel::Error, "Localizations/test line 3: key \"a\""), 1);
  EXPECT_EQ(table.GetText("a"), "First");
  EXPECT_EQ(table.GetText("c"), "Sea");
  EXPECT_EQ(table.Count(), 3u);
}

TEST(CTranslationDataTest, KeyChainsThatLoopAreCutAndLogged) {
  CTranslationData table;
  LogCapture log;
  table.Parse(
      "\"self\":\"\":\"\":\"<key>self\"\n"
      "\"ping\":\"\":\"\":\"<key>pong\"\n"
      "\"pong\":\"\":\"\":\"<key>ping\"\n"
      "\"tail\":\"\":\"\":\"<key>ping\"\n"
      "\"fine\":\"\":\"\":\"Fine\"\n"
      "\"toFine\":\"\":\"\":\"<key>fine\"\n");
  // One line per loop, not per key: self is one, ping and pong together are the other. The tail
  // entry only leads into a loop and adds no third line.
  EXPECT_EQ(log.Count(LogLevel::Error, "refers back"), 2);
  for (const char* key : {"self", "ping", "pong", "tail"}) {
    const auto text = table.GetText(key);
    // No value and an empty text are both accepted; what counts is that the lookup ends.
    EXPECT_TRUE(!text || text->empty()) << key;
  }
  EXPECT_EQ(table.GetText("toFine"), "Fine");
}

TEST(CTranslationDataTest, ByteOrderMarkIsNotPartOfTheFirstKey) {
  CTranslationData table;
  // The three bytes are the UTF-8 byte order mark. Left in place they would become part of the
  // first key, and a lookup of "first" would fail.
  table.Parse("\xEF\xBB\xBF\"first\":\"\":\"\":\"One\"\n");
  EXPECT_EQ(table.GetText("first"), "One");
}

// ---------------------------------------------------------------- system language

TEST(CTranslationLanguageTest, DeviceLanguageMapsToTheFirstSupportedCandidate) {
  struct Case {
    const char* device;
    std::vector<std::string> supported;
    const char* expected;
  };
  const Case cases[] = {
      {"cs", {"en", "cs", "sk"}, "cs"},   {"cs", {"en", "sk"}, "sk"},       {"sk", {"en", "cs"}, "cs"},
      {"de", {"en", "de"}, "de"},         {"de", {"en"}, "en"},             {"pt", {"pt", "pt-br"}, "pt-br"},
      {"pt", {"pt"}, "pt"},               {"ja", {"en", "jp"}, "jp"},       {"sv", {"se"}, "se"},
      {"zh", {"zh-hant"}, "zh-hant"},     {"zh-hant", {"zh"}, "zh"},        {"hi", {"en", "hi"}, "hi"},
      {"en", {}, "en"},                   {"in", {"id"}, "id"},
  };
  LogCapture log;
  // The order of preference belongs to the device language, not to the supported list: "pt" takes
  // "pt-br" although "pt" stands first in the list. "cs" without a Czech table takes "sk", and
  // "de" without a German one ends at "en", as does "en" with an empty list. None of these counts
  // as an error, so nothing may be logged.
  for (const Case& c : cases) EXPECT_EQ(CTranslation::ChooseLanguage(c.device, c.supported), c.expected) << c.device;
  EXPECT_TRUE(log.Lines().empty());
}

TEST(CTranslationLanguageTest, UnknownDeviceLanguageIsLoggedAndGivesEnglish) {
  LogCapture log;
  // "fi" is in the supported list and still gives English: a language also needs its own entry in
  // the mapping, so a new table alone is not enough.
  EXPECT_EQ(CTranslation::ChooseLanguage("fi", {"en", "fi"}), "en");
  EXPECT_EQ(log.Count(LogLevel::Error, "fi sa nenachadza v dictionary languages"), 1);
  // Hindi is taken only when supported; otherwise it is not a listed language.
  EXPECT_EQ(CTranslation::ChooseLanguage("hi", {"en"}), "en");
  EXPECT_EQ(log.Count(LogLevel::Error, "hi sa nenachadza v dictionary languages"), 1);
}

// ---------------------------------------------------------------- the service

// Points the resources at a folder of the test's own tables.
class CTranslationTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Read before the path is replaced, since TearDown has to put this value back.
    savedAssets_ = platform::Files::AssetsPath();
    const std::string root = platform::Files::Join(platform::Files::PersistentDataPath(), "translation-assets");
    folder_ = platform::Files::Join(root, "Resources/Localizations");
    ASSERT_TRUE(platform::Files::CreateDirectory(folder_));
    platform::Files::SetAssetsPath(root);
    // Lists the supported languages, one code per line. "de" is listed but gets no table, which
    // the fallback test relies on.
    Write("build", "en\ncs\nde\n");
    // The default table. Compared with the Czech one below, "onlyDefault" is missing there,
    // "emptyElsewhere" has an empty text there, and "broken" has a brace that is never closed.
    Write("en",
          "\"hello\":\"\":\"\":\"Hello\"\n"
          "\"onlyDefault\":\"\":\"\":\"Default only\"\n"
          "\"emptyElsewhere\":\"\":\"\":\"English text\"\n"
          "\"level\":\"\":\"\":\"Level {0} of {1}\"\n"
          "\"broken\":\"\":\"\":\"Level {\"\n");
    Write("cs",
          "\"hello\":\"\":\"\":\"Ahoj\"\n"
          "\"emptyElsewhere\":\"\":\"\":\"\"\n"
          "\"level\":\"\":\"\":\"Úroveň {0} z {1}\"\n"
          "\"onlyCzech\":\"\":\"\":\"Jen česky\"\n");
    // Fixes the device language so that the results don't depend on the machine running the tests.
    platform::Device::OverrideSystemLanguage("cs");
  }
  void TearDown() override {
    // The language override and the assets path are global, so leaving them set would change the
    // tests that run later.
    platform::Device::OverrideSystemLanguage(std::nullopt);
    WorldTest::TearDown();
    platform::Files::SetAssetsPath(savedAssets_);
  }
  void Write(const std::string& name, const std::string& text) {
    // A failed assertion leaves just this helper: the test is marked as failed, but SetUp carries
    // on with the next table.
    ASSERT_TRUE(platform::Files::WriteAllText(platform::Files::Join(folder_, name + ".txt"), text));
  }

  std::string savedAssets_;
  std::string folder_;
};

TEST_F(CTranslationTest, FirstUseBuildsAPersistentServiceWithTheDefaultTable) {
  CTranslation* service = CTranslation::Instance();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->gameObject().scene(), platform::World::GetScene("DontDestroyOnLoad"));
  EXPECT_EQ(service->SystemLanguage(), "cs");
  // Building the service detects the system language but does not select it. Until SetLanguage is
  // called there is no current table and texts come from the default one.
  EXPECT_EQ(service->CurrentLanguage(), "");
  EXPECT_EQ(service->TranslationData(), nullptr);
  EXPECT_EQ(service->GetText("hello"), "Hello");
  EXPECT_TRUE(service->KeyExists("onlyDefault"));
  EXPECT_FALSE(service->KeyExists("onlyCzech"));
  // Values are taken from the current table alone, so the list is empty although the default table
  // has texts.
  EXPECT_TRUE(service->GetAllValues().empty());
}

TEST_F(CTranslationTest, SetLanguageLoadsTheTableRaisesOnceAndFallsBackToTheDefault) {
  CTranslation* service = CTranslation::Instance();
  int raised = 0;
  CTranslation* raisedWith = nullptr;
  // The listener writes to locals of this test, so the language must not change after the test
  // body has ended.
  service->OnLanguageChanged.AddListener({this, [&](CTranslation* t) {
                                            ++raised;
                                            raisedWith = t;
                                          }});
  service->SetLanguage("cs");
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(raisedWith, service);
  EXPECT_EQ(service->CurrentLanguage(), "cs");
  EXPECT_EQ(service->GetText("hello"), "Ahoj");
  EXPECT_EQ(service->GetText("onlyDefault"), "Default only");
  // The Czech table has this key with an empty text, which counts as missing and falls through to
  // English.
  EXPECT_EQ(service->GetText("emptyElsewhere"), "English text");
  EXPECT_EQ(service->GetText("onlyCzech"), "Jen česky");
  EXPECT_EQ(service->GetTextDefaultLang("hello"), "Hello");
  EXPECT_EQ(service->GetTextPrefix("hello", "> "), "> Ahoj");
  // For an unknown key the prefix comes back alone, so the caller gets a string in either case.
  EXPECT_EQ(service->GetTextPrefix("absent", "> "), "> ");

  service->SetLanguage("cs");
  // Choosing the language already in use is not a change, so the labels are not refreshed for
  // nothing.
  EXPECT_EQ(raised, 1);

  // A language without a table: everything comes from the default table.
  service->SetLanguage("de");
  // The switch counts as a change even without a table, so labels drop the Czech texts and show
  // the default ones.
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(service->GetText("hello"), "Hello");
}

TEST_F(CTranslationTest, EmptyLanguageMeansTheSystemLanguage) {
  CTranslation* service = CTranslation::Instance();
  service->SetLanguage("en");
  service->SetLanguage();
  EXPECT_EQ(service->CurrentLanguage(), "cs");
  EXPECT_EQ(service->GetText("hello"), "Ahoj");
}

TEST_F(CTranslationTest, FormattedTextsNeedTheKeyInTheDefaultTable) {
  CTranslation* service = CTranslation::Instance();
  service->SetLanguage("cs");
  EXPECT_EQ(service->GetText("level", 3, 10), "Úroveň 3 z 10");
  // The plain lookup finds this Czech text, but the form with arguments first asks for the key in
  // the default table and gives up when it is not there.
  EXPECT_EQ(service->GetText("onlyCzech", 1), std::nullopt);
  EXPECT_EQ(service->GetText("", 1), std::nullopt);
  LogCapture log;
  // The pattern can't be formatted, so the error names the key and the text comes back as it
  // stands, instead of an exception reaching the caller.
  EXPECT_EQ(service->GetText("broken", 1), "Level {");
  EXPECT_EQ(log.Count(LogLevel::Error, "\"broken\""), 1);
}

TEST_F(CTranslationTest, DestroyedServiceIsBuiltAgainFromScratch) {
  CTranslation* service = CTranslation::Instance();
  service->SetLanguage("cs");
  platform::World::Destroy(&service->gameObject());
  Frames(1);
  EXPECT_TRUE(CTranslation::IsNull());
  CTranslation* again = CTranslation::Instance();
  ASSERT_NE(again, nullptr);
  // The new service does not remember the chosen language; whoever set it has to set it again.
  EXPECT_EQ(again->CurrentLanguage(), "");
  EXPECT_EQ(again->GetText("hello"), "Hello");
}

// ---------------------------------------------------------------- labels

class RecordingLabel : public CTextMeshTranslationBase {
 public:
  std::vector<std::string> shown;

 protected:
  // Keeps each text in order, so the size of the list shows how often the label was written and an
  // unchanged size that it was left alone.
  void SetText(const std::string& text) override { shown.push_back(text); }
};

RecordingLabel* MakeLabel(const std::string& key) {
  platform::World::ConstructionScope scope;  // the key is set before the label's hooks run
  auto* label = platform::GameObject::Create("Label")->AddComponent<RecordingLabel>();
  label->SetKey(key);
  // The scope ends as the function returns, which lets the hooks run; the caller gets a label that
  // has already looked up its key.
  return label;
}

TEST_F(CTranslationTest, LabelShowsItsTextAndFollowsLanguageChangesWhileEnabled) {
  RecordingLabel* label = MakeLabel("hello");
  ASSERT_FALSE(label->shown.empty());
  EXPECT_EQ(label->shown.back(), "Hello");
  Frames(1);
  CTranslation* service = CTranslation::Instance();
  // One listener after the first frame: the refresh in that frame must not subscribe the label a
  // second time.
  EXPECT_EQ(service->OnLanguageChanged.ListenerCount(), 1u);

  service->SetLanguage("cs");
  EXPECT_EQ(label->shown.back(), "Ahoj");

  label->SetEnabled(false);
  const std::size_t shownBefore = label->shown.size();
  service->SetLanguage("en");
  // A disabled label misses the change. It catches up when enabled again, because enabling looks
  // the text up afresh.
  EXPECT_EQ(label->shown.size(), shownBefore);
  label->SetEnabled(true);
  EXPECT_EQ(label->shown.back(), "Hello");

  platform::World::Destroy(&label->gameObject());
  Frames(1);
  // The service outlives the label, so a listener left behind would be called on a destroyed
  // object at the next language change.
  EXPECT_EQ(service->OnLanguageChanged.ListenerCount(), 0u);
}

TEST_F(CTranslationTest, TextLabelShowsTheTextOfItsKey) {
  platform::ui::Text* text = nullptr;
  {
    platform::World::ConstructionScope scope;
    platform::GameObject* o = platform::GameObject::Create("Title");
    text = o->AddComponent<platform::ui::Text>();
    o->AddComponent<CTextTranslation>()->SetKey("hello");
  }
  EXPECT_EQ(text->text(), "Hello");
  CTranslation::Instance()->SetLanguage("cs");
  EXPECT_EQ(text->text(), "Ahoj");
}

// Which label a localised label writes to, and upper-casing.
TEST_F(CTranslationTest, TextLabelPrefersTheRichLabelAndCapitalizesWhenAsked) {
  struct Case {
    const char* name;
    bool rich;
    bool plain;
    bool capitalize;
    const char* richWant;
    const char* plainWant;
  };
  // A null expectation stands for a component the case doesn't add. With both present the plain
  // one must stay empty, so that the text is not drawn twice. The capitalized cases need "č" to
  // become "Č", which an upper-casing limited to ASCII would leave as it is.
  const Case cases[] = {
      {"rich only", true, false, false, "Jen česky", nullptr},
      {"plain only", false, true, false, nullptr, "Jen česky"},
      {"both: the rich label takes it", true, true, false, "Jen česky", ""},
      {"capitalized rich", true, false, true, "JEN ČESKY", nullptr},
      {"capitalized plain", false, true, true, nullptr, "JEN ČESKY"},
  };
  CTranslation::Instance()->SetLanguage("cs");
  for (const Case& c : cases) {
    platform::ui::Text* rich = nullptr;
    platform::ui::PlainText* plain = nullptr;
    {
      platform::World::ConstructionScope scope;
      platform::GameObject* o = platform::GameObject::Create("Label");
      if (c.rich) rich = o->AddComponent<platform::ui::Text>();
      if (c.plain) plain = o->AddComponent<platform::ui::PlainText>();
      auto* label = o->AddComponent<CTextTranslation>();
      label->SetKey("onlyCzech");
      label->SetCapitalize(c.capitalize);
    }
    if (rich != nullptr) {
      EXPECT_EQ(rich->text(), c.richWant) << c.name;
    }
    if (plain != nullptr) {
      EXPECT_EQ(plain->text(), c.plainWant) << c.name;
    }
  }
  // A label with no text component to write to says so.
  LogCapture log;
  {
    platform::World::ConstructionScope scope;
    platform::GameObject::Create("Bare")->AddComponent<CTextTranslation>()->SetKey("hello");
  }
  // At least one line and not exactly one, because a label may refresh more than once.
  EXPECT_GE(log.Count(LogLevel::Error, "CTextTranslation on 'Bare' has no text label"), 1);
}

TEST_F(CTranslationTest, LabelWithoutATextKeepsItsOwnAndAnEmptyKeyIsLoggedPerRefresh) {
  // With no text to show, SetText is not called at all, so a label keeps whatever text it had.
  RecordingLabel* missing = MakeLabel("absent");
  LogCapture log;
  RecordingLabel* empty = MakeLabel("");
  EXPECT_EQ(log.Count(LogLevel::Error, "Object Label has empty localization key !!"), 1);
  Frames(1);  // the first-frame refresh
  EXPECT_EQ(log.Count(LogLevel::Error, "Object Label has empty localization key !!"), 2);
  CTranslation::Instance()->SetLanguage("cs");
  // Three refreshes, three lines: when the label was made, in its first frame and on the language
  // change.
  EXPECT_EQ(log.Count(LogLevel::Error, "Object Label has empty localization key !!"), 3);
  EXPECT_TRUE(missing->shown.empty());
  EXPECT_TRUE(empty->shown.empty());
}

// ---------------------------------------------------------------- the shipped tables

TEST(CTranslationShippedTablesTest, EveryLanguageHasTheEnglishKeysAndParsesCleanly) {
  // Uses no fixture, so the path leads to the shipped tables and not to the small ones written
  // above.
  const std::vector<std::string> languages = CTranslation::LoadSupportedLanguages();
  ASSERT_FALSE(languages.empty());
  EXPECT_EQ(languages.front(), "en");
  EXPECT_EQ(CTranslation::ChooseLanguage("cs", languages), "cs");
  EXPECT_EQ(CTranslation::ChooseLanguage("de", languages), "de");

  LogCapture log;
  CTranslationData english;
  english.Load("en");
  EXPECT_GT(english.Count(), 0u);
  // The loop below compares each table with the English one, so a key missing from all of them
  // would pass there. These samples catch that.
  for (const char* key : {"Generic.NotEnoughSpace", "Menu.ExitMenu.Content", "Unit.101.Name", "Arena.1000.Name",
                          "Notifications.Day", "Ads.InternetNotAvailable"}) {
    EXPECT_TRUE(english.KeyExists(key)) << key;
  }
  for (const std::string& code : languages) {
    CTranslationData table;
    table.Load(code);
    std::set<std::string> keys;
    for (const auto& [key, entry] : table.data) {
      keys.insert(key);
      // Fails for an empty text, for a draft marked <new> and for a <key> entry whose target
      // doesn't exist.
      EXPECT_TRUE(table.GetText(key).has_value() && !table.GetText(key)->empty()) << code << " " << key;
    }
    std::set<std::string> englishKeys;
    for (const auto& [key, entry] : english.data) englishKeys.insert(key);
    // Equal sets catch both directions: a key that a translation lacks and one that English
    // doesn't have.
    EXPECT_EQ(keys, englishKeys) << code;
  }
  // Short lines, repeated keys and key loops are all logged while a table loads, so an empty log
  // means that none of the shipped tables has one.
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace ZuvoEngine
