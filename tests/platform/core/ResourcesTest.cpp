/*
 * Writes JSON files into a temporary assets folder and loads them through Resources, once as raw
 * JSON and once as a typed asset. Text that is too deep, too large or cut short must give null and
 * one error line per call. The assets path and the cache are shared state, so the fixture swaps
 * the path, puts it back and empties the cache both times.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"

namespace platform {
namespace {

struct Asset {
  int value = 0;
};
// Found by the JSON library through the namespace of Asset; at() throws when "value" is missing,
// and other keys are ignored.
void from_json(const nlohmann::json& j, Asset& out) { out.value = j.at("value").get<int>(); }

// Content from a folder of the test's own.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Files::AssetsPath();
    root_ = Files::Join(Files::PersistentDataPath(), "resources-test");
    ASSERT_TRUE(Files::CreateDirectory(Files::Join(root_, "Resources/Configs")));
    Files::SetAssetsPath(root_);
    Resources::ClearCache();
  }
  void TearDown() override {
    Files::SetAssetsPath(saved_);
    Resources::ClearCache();
  }
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(Files::WriteAllText(Files::Join(root_, "Resources/Configs/" + name + ".json"), text));
  }

  std::string saved_;
  std::string root_;
};

TEST_F(ResourcesTest, AnAssetNestedTooDeepOrTooLargeIsRefusedAndLoggedLikeAMalformedOne) {
  struct Case {
    std::string text;
    const char* logged;
  };
  // The first two texts are well-formed, so only the limit can refuse them: 100000 nested arrays
  // against 64 levels, and 9437184 letters against 8388608 bytes. The third simply breaks off.
  const Case cases[] = {
      {R"({"value": 4, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "is refused: nested deeper than 64 levels"},
      {R"({"value": 4, "x": ")" + std::string(9u * 1024u * 1024u, 'x') + "\"}", "is refused: larger than 8388608 bytes"},
      {R"({"value": 4,)", "is not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    // Every case reuses the same asset name, so a cached result would hide the new text.
    Resources::ClearCache();
    Write("Asset", c.text);
    LogCapture log;
    EXPECT_EQ(Resources::LoadJson("Configs/Asset"), nullptr);
    EXPECT_EQ(Resources::Load<Asset>("Configs/Asset"), nullptr);
    // Two lines, one from LoadJson and one from Load: the typed load reports the failure again.
    EXPECT_EQ(log.Count(LogLevel::Error, std::string("Asset.json ") + c.logged), 2);
  }
  // Within the limits the same asset loads.
  Resources::ClearCache();
  // Five levels deep, the object and four arrays, so nesting as such is allowed.
  Write("Asset", R"({"value": 4, "x": [[[[1]]]]})");
  const auto asset = Resources::Load<Asset>("Configs/Asset");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->value, 4);
}

}  // namespace
}  // namespace platform
