/*
 * Checks Base64 in both directions against known pairs, then runs a list of malformed texts that
 * Decode has to refuse with an empty result.
 */
#include "platform/io/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\x3e", "//4+"},
  };
  // The last pair covers / and +, the two symbols of the alphabet that are not letters or digits.
  for (const auto& [plain, encoded] : vectors) {
    SCOPED_TRACE(encoded);
    EXPECT_EQ(platform::Base64::Encode(Bytes(plain)), encoded);
    EXPECT_EQ(platform::Base64::Decode(encoded), Bytes(plain));
  }
}

TEST(Base64Test, RefusesAnythingButStrictPaddedBase64) {
  // Zm-_ uses the URL-safe alphabet, which is refused too.
  for (const char* bad : {"Z", "Zg", "Zg=", "Zg===", "====", "Z===", "Zg=a", "Z=g=", "Zm9v\n", " Zm9v", "Zm 9",
                          "Zm9v*A==", "Zm9vYg==Zm9v", "Zm-_"}) {
    EXPECT_FALSE(platform::Base64::Decode(bad).has_value()) << '"' << bad << '"';
  }
}

}  // namespace
