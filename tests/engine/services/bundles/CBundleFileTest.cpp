/*
 * Checks bundle bytes and list entries at the points where they enter the program. CBundle::Open
 * must accept bytes only if size, checksum, hash and content all fit, and must say whether the
 * checksum was to blame. ParseAssetBundle must refuse an entry with a bad field before it is used.
 * The tests work on values in memory and need no world or manager.
 */
#include "engine/services/bundles/CBundleFile.h"
#include "engine/services/bundles/CAssetBundleBase.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/services/bundles/BundleFixture.h"

namespace ZuvoEngine {
namespace {

using bundletest::MakeBundle;
using bundletest::ShopBundle;

TEST(CBundleFileTest, ChecksumAndHashAreTheStandardOnes) {
  const std::string digits = "123456789";
  const std::vector<std::uint8_t> bytes(digits.begin(), digits.end());
  // The published check value of CRC-32 for these nine digits, so the result agrees with other
  // tools that compute it.
  EXPECT_EQ(Crc32(bytes), 0xCBF43926u);
  EXPECT_EQ(Hash128({}), "e3b0c44298fc1c149afbf4c8996fb924");  // SHA-256 of nothing, first half
  // Upper case is accepted and turned to lower case. The next two fail for one digit too few and
  // for a letter that is not hexadecimal.
  EXPECT_EQ(ParseHash128("D41D8CD98F00B204E9800998ECF8427E"), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(ParseHash128("d41d8cd98f00b204e9800998ecf8427"), std::nullopt);
  EXPECT_EQ(ParseHash128("g41d8cd98f00b204e9800998ecf8427e"), std::nullopt);
}

TEST(CBundleFileTest, OpensAWellFormedBundle) {
  const auto b = MakeBundle(ShopBundle(7));
  std::string error;
  // Starts as true, so the check below shows that Open clears it on success.
  bool checksumFailed = true;
  auto bundle = CBundle::Open(b.bytes, b.crc, b.hash, error, checksumFailed);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_FALSE(checksumFailed);
  ASSERT_NE(bundle->Find("ConfigShop"), nullptr);
  EXPECT_EQ(bundle->Find("ConfigShop")->data.at("price"), 7);
  ASSERT_NE(bundle->Find("_Shop"), nullptr);
  EXPECT_EQ(bundle->Find("_Shop")->builder, "Test/_Shop");
  // An absent name gives null, not an error.
  EXPECT_EQ(bundle->Find("Other"), nullptr);
}

TEST(CBundleFileTest, RefusesDamagedForeignAndMalformedBundles) {
  const auto good = MakeBundle(ShopBundle());
  // Wraps one item in an otherwise valid bundle, so that a refusal can only come from the item.
  const auto item = [](nlohmann::json i) {
    return nlohmann::json{{"format", "cobaltfern-bundle"}, {"version", 1}, {"items", {std::move(i)}}};
  };
  struct Case {
    const char* what;
    std::string text;
    bool checksumFailed;
  };
  std::string flipped(good.bytes.begin(), good.bytes.end());
  // Flips a single bit in the middle of the bytes. CRC-32 detects any single-bit change, so the
  // later checksum test cannot pass by chance.
  flipped[flipped.size() / 2] ^= 0x01;
  // Checksum and hash are computed from each text, so they match and these rows test the content
  // alone. That is why checksumFailed is false in all of them.
  const Case cases[] = {
      {"not JSON", "{\"format\": ", false},
      {"not a bundle", R"({"items": []})", false},
      {"unknown version", R"({"format": "cobaltfern-bundle", "version": 2, "items": []})", false},
      {"no items", R"({"format": "cobaltfern-bundle", "version": 1})", false},
      {"code item", item({{"name", "x"}, {"kind", "script"}, {"data", "rm -rf /"}}).dump(), false},
      {"config without data", item({{"name", "x"}, {"kind", "config"}}).dump(), false},
      {"template without builder", item({{"name", "x"}, {"kind", "template"}}).dump(), false},
      {"empty name", item({{"name", ""}, {"kind", "config"}, {"data", nlohmann::json::object()}}).dump(), false},
      {"duplicate name",
       nlohmann::json{{"format", "cobaltfern-bundle"},
                      {"version", 1},
                      {"items",
                       {{{"name", "a"}, {"kind", "config"}, {"data", nlohmann::json::object()}},
                        {{"name", "a"}, {"kind", "config"}, {"data", nlohmann::json::object()}}}}}
           .dump(),
       false},
      {"nested too deep", std::string(100, '[') + std::string(100, ']'), false},
  };
  for (const Case& c : cases) {
    const auto b = MakeBundle(c.text);
    std::string error;
    // Reset to true for each row, so a row passes only if Open sets the flag to false itself.
    bool checksumFailed = true;
    EXPECT_EQ(CBundle::Open(b.bytes, b.crc, b.hash, error, checksumFailed), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(checksumFailed, c.checksumFailed) << c.what;
  }

  // Bytes that are not the described ones: one flipped bit, a wrong checksum, a wrong hash.
  std::string error;
  // Starts as false this time, since the damaged bytes must turn it to true.
  bool checksumFailed = false;
  const std::vector<std::uint8_t> damaged(flipped.begin(), flipped.end());
  EXPECT_EQ(CBundle::Open(damaged, good.crc, good.hash, error, checksumFailed), nullptr);
  EXPECT_TRUE(checksumFailed);
  // Intact bytes with a wrong expectation. The sum is unsigned, so even at the largest value it
  // wraps to 0 and still differs.
  EXPECT_EQ(CBundle::Open(good.bytes, good.crc + 1, good.hash, error, checksumFailed), nullptr);
  EXPECT_TRUE(checksumFailed);
  EXPECT_NE(error.find("checksum"), std::string::npos);
  // A well-formed hash, but of no bytes. The checksum is right here, so only the hash can cause
  // the refusal; the text on the next case is not a hash at all.
  EXPECT_EQ(CBundle::Open(good.bytes, good.crc, Hash128({}), error, checksumFailed), nullptr);
  EXPECT_NE(error.find("hash"), std::string::npos);
  EXPECT_EQ(CBundle::Open(good.bytes, good.crc, "not-a-hash", error, checksumFailed), nullptr);

  // Over the cap, even with a matching checksum and hash.
  const auto huge = MakeBundle(std::string(kMaxBundleBytes + 1, ' '));
  EXPECT_EQ(CBundle::Open(huge.bytes, huge.crc, huge.hash, error, checksumFailed), nullptr);
  // One byte over the cap. The content is only blanks and no bundle either, so the message is what
  // shows that the size was the reason.
  EXPECT_NE(error.find("larger than"), std::string::npos);
}

TEST(CBundleFileTest, BundleFileNamesStayInsideTheBundleFolders) {
  struct Case {
    std::string name;
    bool safe;
  };
  // The row with a zero byte gives its length, because a plain literal would end at that byte and
  // test just "a". The last two rows bracket the longest name allowed, 128 characters.
  const Case cases[] = {
      {"shop.bundle", true},     {"Shop_01-a", true},   {"../shop.bundle", false}, {"..", false},
      {".", false},              {".hidden", false},    {"a/b", false},            {"/etc/passwd", false},
      {"a\\b", false},           {"", false},           {"a b", false},            {std::string("a\0b", 3), false},
      {std::string(129, 'a'), false}, {std::string(128, 'a'), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeBundleFileName(c.name), c.safe) << c.name;
}

TEST(CAssetBundleTest, DescriptorsAreCheckedWhenRead) {
  const auto b = MakeBundle(ShopBundle());
  const nlohmann::json good = bundletest::Descriptor(3, "shop.bundle", b, "http://127.0.0.1:1");
  std::string error;
  const auto parsed = ParseAssetBundle(good, error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(parsed->Id(), 3);
  EXPECT_EQ(parsed->DeliveryType(), EBundleType::Remote);
  // Joined from server address, game version, platform folder and file name. The file name ends up
  // in a path, which is why the rows below refuse names that climb out of the folder.
  EXPECT_EQ(parsed->DownloadPath(), "http://127.0.0.1:1/1.0/Android/shop.bundle");

  // Copies the good entry and changes one field, so each refusal is due to that field alone.
  const auto with = [&](const char* key, nlohmann::json value) {
    nlohmann::json j = good;
    j[key] = std::move(value);
    return j;
  };
  // The checksum must fit 32 unsigned bits: -1 lies below the range and 4294967296, which is 2 to
  // the power of 32, just above it. Wrong types are refused rather than converted.
  const nlohmann::json refused[] = {
      with("filename", "../../prefs.json"), with("filename", "x/../../y"), with("filename", ""),
      with("androidDeliveryType", 7),       with("crc", -1),               with("crc", 4294967296ull),
      with("currentHash128", "abc"),        with("id", "one"),             with("dependencies", "2"),
      nlohmann::json::array(),
  };
  for (const nlohmann::json& j : refused) {
    EXPECT_FALSE(ParseAssetBundle(j, error)) << j.dump();
    EXPECT_FALSE(error.empty());
  }
}

// The size is divided by 1000 and rounded to one decimal. 1250 is 1.25, halfway, and goes to the
// even digit 1.2, while 1350 is 1.35 and goes to 1.4. 1251 is past the half and gives 1.3.
// Negative sizes round the same way.
TEST(CAssetBundleTest, CachedSizeRoundsHalvesToEven) {
  struct Case {
    std::int64_t kb;
    double mb;
  };
  for (const Case& c : {Case{1250, 1.2}, Case{1350, 1.4}, Case{1249, 1.2}, Case{1251, 1.3}, Case{0, 0.0},
                        Case{50, 0.0}, Case{150, 0.2}, Case{-1350, -1.4}}) {
    CAssetBundle b;
    b.sizeInKb = c.kb;
    EXPECT_DOUBLE_EQ(b.CachedSizeInMb(), c.mb) << c.kb;
  }
}

}  // namespace
}  // namespace ZuvoEngine
