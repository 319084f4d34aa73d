/*
 * Checks which JSON values WholeNumber turns into a given integer type: a number without a
 * fraction that fits the type comes back as that value, and the other values tried give an empty
 * optional, not a rounded or wrapped number. A table runs each JSON text through the signed 32-bit
 * and 64-bit forms, and a few unsigned cases follow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/io/JsonNumber.h"

namespace platform::Json {
namespace {

TEST(JsonWholeNumber, TakesWholeNumbersWithinTheTypeAndNothingElse) {
  struct Case {
    const char* json;
    std::optional<std::int64_t> as32;
    std::optional<std::int64_t> as64;
  };
  const Case cases[] = {
      {"7", 7, 7},
      {"-2147483648", -2147483648LL, -2147483648LL},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", std::nullopt, 2147483648LL},
      {"-2147483649", std::nullopt, -2147483649LL},
      {"9223372036854775807", std::nullopt, INT64_MAX},
      {"18446744073709551615", std::nullopt, std::nullopt},
      {"3.0", 3, 3},
      {"-0.0", 0, 0},
      {"2.5", std::nullopt, std::nullopt},
      {"1e20", std::nullopt, std::nullopt},
      {"1e300", std::nullopt, std::nullopt},
      {"-1e300", std::nullopt, std::nullopt},
      {"9.223372036854775807e18", std::nullopt, std::nullopt},  // 2^63 as a double: one past the top
      {"-9.223372036854775808e18", std::nullopt, INT64_MIN},
      {"2147483648.0", std::nullopt, 2147483648LL},
      {"\"5\"", std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt},
      {"null", std::nullopt, std::nullopt},
      {"[1]", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const nlohmann::json value = nlohmann::json::parse(c.json);
    const std::optional<std::int32_t> as32 = WholeNumber<std::int32_t>(value);
    // Widened to 64 bits, so that both columns share one type; an empty result stays empty.
    EXPECT_EQ(as32 ? std::optional<std::int64_t>(*as32) : std::nullopt, c.as32);
    EXPECT_EQ(WholeNumber<std::int64_t>(value), c.as64);
  }
  EXPECT_EQ(WholeNumber<std::uint8_t>(nlohmann::json(-1)), std::nullopt);
  EXPECT_EQ(WholeNumber<std::uint8_t>(nlohmann::json(255.0)), std::uint8_t{255});
  EXPECT_EQ(WholeNumber<std::uint64_t>(nlohmann::json::parse("18446744073709551615")), UINT64_MAX);
  // This is 2^64 exactly. UINT64_MAX has no double of its own and rounds up to it, so a <= test
  // against that limit as a double would let the value through.
  EXPECT_EQ(WholeNumber<std::uint64_t>(nlohmann::json(1.8446744073709551616e19)), std::nullopt);
}

}  // namespace
}  // namespace platform::Json
