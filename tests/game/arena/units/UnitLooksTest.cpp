#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "game/arena/units/UnitLooks.h"
#include "game/interface/tooltip/UnitPictures.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace Cobaltfern {
namespace {

TEST(UnitLooks, ReadTheModelAndKeepPlainValuesForWhatIsWrong) {
  struct Case {
    const char* name;
    EUnitType type;
    const char* json;
    const char* logged;  // a part of the warning, or empty for none
    bool (*check)(const SUnitLook& look);
  };
  const Case cases[] = {
      {"tank", EUnitType::Tank,
       R"({"model": "Tank", "length": 1.8, "barrels": 3, "skirts": true, "tint": [0.2, 0.4, 0.6]})", "",
       [](const SUnitLook& l) {
         return !l.isHelicopter && l.tank.length == 1.8f && l.tank.barrels == 3 && l.tank.skirts &&
                l.tint == platform::Color(0.2f, 0.4f, 0.6f, 1.0f);
       }},
      {"helicopter", EUnitType::Helicopter, R"({"model": "Helicopter", "blades": 5, "coaxial": true})", "",
       [](const SUnitLook& l) { return l.isHelicopter && l.helicopter.blades == 5 && l.helicopter.coaxial; }},
      {"a boss takes a tank", EUnitType::Boss, R"({"model": "Tank", "rocketPods": 2})", "",
       [](const SUnitLook& l) { return !l.isHelicopter && l.tank.rocketPods == 2; }},
      {"wrong kinds of value", EUnitType::Tank, R"({"model": "Tank", "length": "long", "barrels": 2.5, "width": 1.4})",
       "'length' is not a number", [](const SUnitLook& l) {
         return l.tank.length == platform::TankLook{}.length && l.tank.barrels == 1 && l.tank.width == 1.4f;
       }},
      {"a model that does not fit the unit", EUnitType::Helicopter, R"({"model": "Tank", "length": 1.8})",
       "is not a Helicopter", [](const SUnitLook& l) {
         return l.isHelicopter && l.helicopter.length == platform::HelicopterLook{}.length;
       }},
      {"a bad tint", EUnitType::Tank, R"({"model": "Tank", "tint": [1, "red"]})", "'tint'",
       [](const SUnitLook& l) { return l.tint == SUnitLook{}.tint; }},
  };
  for (const Case& c : cases) {
    platform::LogCapture log;
    const SUnitLook look = UnitLooks::Parse(nlohmann::json::parse(c.json), c.type, "Models/Test");
    EXPECT_TRUE(c.check(look)) << c.name;
    if (*c.logged != '\0') {
      EXPECT_EQ(log.Count(platform::LogLevel::Warning, c.logged), 1) << c.name;
    } else {
      EXPECT_TRUE(log.Lines().empty()) << c.name << ": " << log.Lines().front().text;
    }
  }
  platform::LogCapture log;
  const SUnitLook& missing = UnitLooks::Of("Models/NoSuchModel", EUnitType::Helicopter);
  EXPECT_TRUE(missing.isHelicopter);
  EXPECT_TRUE(log.Contains("Models/NoSuchModel"));
}

// The share of a picture's pixels the unit covers.
int Covered(const platform::Sprite& sprite) {
  const platform::Image* image = platform::Textures::Pixels(sprite.texture);
  if (image == nullptr) return 0;
  int covered = 0;
  for (std::size_t i = 3; i < image->pixels.size(); i += 4) covered += image->pixels[i] > 128 ? 1 : 0;
  return covered;
}

TEST(UnitLooks, EveryShippedRankHasItsModelAndOutgrowsTheOneBelow) {
  for (const EUnitType type : {EUnitType::Tank, EUnitType::Helicopter}) {
    float lastSize = 0.0f;
    int lastCovered = 0;
    for (int rank = 1; rank <= 10; ++rank) {
      const std::string graphics = UnitLooks::GraphicsOf(type, rank);
      ASSERT_FALSE(graphics.empty()) << static_cast<int>(type) << " " << rank;
      platform::LogCapture log;
      const SUnitLook& look = UnitLooks::Of(graphics, type);
      EXPECT_TRUE(log.Lines().empty()) << graphics << ": " << log.Lines().front().text;
      EXPECT_EQ(look.isHelicopter, type == EUnitType::Helicopter);
      const float size = look.isHelicopter ? look.helicopter.rotorDiameter : look.tank.length * look.tank.width;
      EXPECT_GT(size, lastSize) << graphics << " is not bigger than the rank below";
      lastSize = size;
      // The interface's picture grows with the model.
      const int covered = Covered(UnitPictures::Of(type, rank));
      EXPECT_GT(covered, lastCovered) << graphics << "'s picture covers no more than the rank below";
      lastCovered = covered;
    }
  }
}

}  // namespace
}  // namespace Cobaltfern
