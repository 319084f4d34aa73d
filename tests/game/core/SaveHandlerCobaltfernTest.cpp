/*
 * Saves a small record through the game's save handler and loads it back, then checks that the
 * handler refuses both operations when its key setting is unusable. The handler reads its
 * configuration from the assets folder when it is constructed, so a test points that folder
 * elsewhere first and builds the handler afterwards. The save folder on disk is shared by all
 * handlers and is emptied before and after a test.
 */
#include "game/core/CSaveHandlerCobaltfern.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace Cobaltfern {
namespace {

using ZuvoEngine::ESaveHandlerResult;

struct Profile {
  std::string Name;
  int Coins = 0;
  bool operator==(const Profile&) const = default;
};
// The JSON library finds this pair by argument-dependent lookup, so both must stay in Profile's
// namespace.
void to_json(nlohmann::ordered_json& j, const Profile& p) {
  j["Name"] = p.Name;
  j["Coins"] = p.Coins;
}
// at() throws on a missing field, so a loaded record cannot quietly keep a default value.
void from_json(const nlohmann::ordered_json& j, Profile& p) {
  j.at("Name").get_to(p.Name);
  j.at("Coins").get_to(p.Coins);
}

class SaveHandlerCobaltfernTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_ = platform::Files::AssetsPath();
    std::error_code ec;
    // The error_code overload does not throw if the folder cannot be removed.
    std::filesystem::remove_all(CSaveHandlerCobaltfern().GetDirectoryPath(), ec);
  }
  void TearDown() override {
    // Comes first because the handler constructed below reads its configuration from this folder.
    platform::Files::SetAssetsPath(assets_);
    std::error_code ec;
    std::filesystem::remove_all(CSaveHandlerCobaltfern().GetDirectoryPath(), ec);
    // Empty when the test made no folder, or already removed it; set if an assertion ended the
    // test early.
    if (!fakeAssets_.empty()) std::filesystem::remove_all(fakeAssets_, ec);
  }
  // Points the assets folder at a new folder whose save configuration has the given text.
  void UseConfig(const char* text) {
    // mkdtemp writes the unique name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/cobaltfern-assets.XXXXXX";
    fakeAssets_ = ::mkdtemp(pattern);
    platform::Files::SetAssetsPath(fakeAssets_);
    // The new folder stays empty, which is the case of a missing configuration.
    if (text == nullptr) return;
    const std::string path = platform::Files::Join(fakeAssets_, CSaveHandlerCobaltfern::ConfigPath);
    ASSERT_TRUE(platform::Files::CreateDirectory(std::filesystem::path(path).parent_path().string()));
    ASSERT_TRUE(platform::Files::WriteAllText(path, text));
  }

  std::string assets_;
  std::string fakeAssets_;
};

TEST_F(SaveHandlerCobaltfernTest, SavesPlayerDataAsVersionTwoWithTheConfiguredKey) {
  const CSaveHandlerCobaltfern handler;
  EXPECT_EQ(handler.GetVersion(), 2);
  EXPECT_EQ(handler.GetSaveKeyText().size(), 40u);
  EXPECT_EQ(handler.GetFilePath(CSaveHandlerCobaltfern::FileName),
            platform::Files::Join(platform::Files::PersistentDataPath(), "GameSave/PlayerData.bin"));

  const Profile profile{"Ada", 120};
  ASSERT_EQ(handler.Save(profile, CSaveHandlerCobaltfern::FileName).Result, ESaveHandlerResult::NoProblemDetected);
  Profile loaded;
  // A second handler does the loading, so the record can only have come from the file.
  const auto info = CSaveHandlerCobaltfern().Load(CSaveHandlerCobaltfern::FileName, loaded);
  EXPECT_EQ(info.Result, ESaveHandlerResult::NoProblemDetected);
  EXPECT_EQ(info.Version, 2);
  EXPECT_EQ(loaded, profile);
}

TEST_F(SaveHandlerCobaltfernTest, MissingOrMalformedKeySettingTurnsSavingOffSoundly) {
  // Written with the shipped key first, so a later load has a real file to refuse.
  ASSERT_EQ(CSaveHandlerCobaltfern().Save(Profile{"Ada", 1}, CSaveHandlerCobaltfern::FileName).Result,
            ESaveHandlerResult::NoProblemDetected);
  // Kept to show that a refused save leaves the existing file byte for byte as it was.
  const auto before = platform::Files::ReadAllBytes(CSaveHandlerCobaltfern().GetFilePath(CSaveHandlerCobaltfern::FileName));

  struct Case {
    const char* name;
    const char* config;  // nullptr: no file
    const char* logged;
  };
  for (const Case c : {Case{"no asset", nullptr, "could not be read"},
                       Case{"not JSON", "{\"SaveKeyText\": ", "not a JSON object"},
                       Case{"no setting", "{\"Other\": 1}", "has no text"},
                       Case{"not a text", "{\"SaveKeyText\": 40}", "has no text"},
                       Case{"too short", "{\"SaveKeyText\": \"abc\"}", "unusable"}}) {
    SCOPED_TRACE(c.name);
    UseConfig(c.config);
    // A fresh capture per case, started before the handler is built, because the error is logged
    // during construction.
    platform::LogCapture log;
    const CSaveHandlerCobaltfern handler;
    EXPECT_EQ(log.Count(platform::LogLevel::Error, c.logged), 1);
    EXPECT_TRUE(handler.GetSaveKeyText().empty());

    EXPECT_EQ(handler.Save(Profile{"Grace", 2}, CSaveHandlerCobaltfern::FileName).Result, ESaveHandlerResult::UnknownProblem);
    Profile loaded;
    // The file on disk is intact and was written with a valid key, so the refusal comes from this
    // handler's lack of one.
    EXPECT_EQ(handler.Load(CSaveHandlerCobaltfern::FileName, loaded).Result, ESaveHandlerResult::UnknownProblem);
    EXPECT_EQ(platform::Files::ReadAllBytes(handler.GetFilePath(CSaveHandlerCobaltfern::FileName)), before);
    // Undone per case, since fakeAssets_ remembers one folder and the next UseConfig call would
    // overwrite its name.
    platform::Files::SetAssetsPath(assets_);
    std::error_code ec;
    std::filesystem::remove_all(fakeAssets_, ec);
    fakeAssets_.clear();
  }
}

}  // namespace
}  // namespace Cobaltfern
