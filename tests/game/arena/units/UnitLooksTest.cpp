/*
 * Checks how a unit's look is read from JSON, that the looks and pictures of the ranks grow step
 * by step, and that the unit templates are built from those looks. The first test feeds small JSON
 * texts to Parse and compares both the resulting look and the warnings. The second walks ranks 1
 * to 10 of tanks and helicopters through Of and UnitPictures. The last instantiates two tank
 * templates and measures their hull meshes against the same looks, so data, picture and model are
 * held to one another.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "game/arena/units/UnitLooks.h"
#include "game/arena/units/UnitTemplates.h"
#include "game/interface/tooltip/UnitPictures.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/scene/MeshRenderer.h"
#include "support/WorldFixture.h"

namespace Cobaltfern {
namespace {

TEST(UnitLooks, ReadTheModelAndKeepPlainValuesForWhatIsWrong) {
  struct Case {
    const char* name;
    EUnitType type;
    const char* json;
    const char* logged;  // a part of the warning, or empty for none
    // A plain function pointer, which is why the lambdas in the table capture nothing.
    bool (*check)(const SUnitLook& look);
  };
  const Case cases[] = {
      {"tank", EUnitType::Tank,
       R"({"model": "Tank", "length": 1.8, "barrels": 3, "skirts": true, "tint": [0.2, 0.4, 0.6]})", "",
       [](const SUnitLook& l) {
         // The tint is given as three numbers, and its alpha is filled in as 1.
         return !l.isHelicopter && l.tank.length == 1.8f && l.tank.barrels == 3 && l.tank.skirts &&
                l.tint == platform::Color(0.2f, 0.4f, 0.6f, 1.0f);
       }},
      {"helicopter", EUnitType::Helicopter, R"({"model": "Helicopter", "blades": 5, "coaxial": true})", "",
       [](const SUnitLook& l) { return l.isHelicopter && l.helicopter.blades == 5 && l.helicopter.coaxial; }},
      {"a boss takes a tank", EUnitType::Boss, R"({"model": "Tank", "rocketPods": 2})", "",
       [](const SUnitLook& l) { return !l.isHelicopter && l.tank.rocketPods == 2; }},
      {"wrong kinds of value", EUnitType::Tank, R"({"model": "Tank", "length": "long", "barrels": 2.5, "width": 1.4})",
       "'length' is not a number", [](const SUnitLook& l) {
         // Each wrong value falls back by itself: the text for length and the fraction 2.5 for
         // barrels give the plain values, while the good width of 1.4 after them is still taken.
         return l.tank.length == platform::TankLook{}.length && l.tank.barrels == 1 && l.tank.width == 1.4f;
       }},
      {"a model that does not fit the unit", EUnitType::Helicopter, R"({"model": "Tank", "length": 1.8})",
       "is not a Helicopter", [](const SUnitLook& l) {
         // The misfit model is dropped as a whole. Its length of 1.8 is not carried over, and the
         // unit type decides that the look is a helicopter's.
         return l.isHelicopter && l.helicopter.length == platform::HelicopterLook{}.length;
       }},
      {"a bad tint", EUnitType::Tank, R"({"model": "Tank", "tint": [1, "red"]})", "'tint'",
       [](const SUnitLook& l) { return l.tint == SUnitLook{}.tint; }},
  };
  for (const Case& c : cases) {
    // One capture for each case, so that a warning is counted for the case that caused it.
    platform::LogCapture log;
    const SUnitLook look = UnitLooks::Parse(nlohmann::json::parse(c.json), c.type, "Models/Test");
    EXPECT_TRUE(c.check(look)) << c.name;
    if (*c.logged != '\0') {
      EXPECT_EQ(log.Count(platform::LogLevel::Warning, c.logged), 1) << c.name;
    } else {
      // The message reads the first line, which is there whenever it is needed, since the text is
      // put together just when the expectation fails and lines exist.
      EXPECT_TRUE(log.Lines().empty()) << c.name << ": " << log.Lines().front().text;
    }
  }
  platform::LogCapture log;
  // A model that can't be found still yields a usable look of the asked type, with its path named
  // in the log.
  const SUnitLook& missing = UnitLooks::Of("Models/NoSuchModel", EUnitType::Helicopter);
  EXPECT_TRUE(missing.isHelicopter);
  EXPECT_TRUE(log.Contains("Models/NoSuchModel"));
}

// The share of a picture's pixels the unit covers.
int Covered(const platform::Sprite& sprite) {
  const platform::Image* image = platform::Textures::Pixels(sprite.texture);
  // A sprite without pixels counts as nothing covered, so it fails the growth check instead of
  // crashing the test.
  if (image == nullptr) return 0;
  int covered = 0;
  // Pixels are four bytes each, so starting at 3 and going on by 4 visits the alpha values. The
  // result is a count and not a fraction, so two pictures compare fairly just when they have the
  // same size.
  for (std::size_t i = 3; i < image->pixels.size(); i += 4) covered += image->pixels[i] > 128 ? 1 : 0;
  return covered;
}

TEST(UnitLooks, EveryShippedRankHasItsModelAndOutgrowsTheOneBelow) {
  for (const EUnitType type : {EUnitType::Tank, EUnitType::Helicopter}) {
    // The last values start again at zero for each type, so rank 1 has to be larger than nothing
    // and helicopters are not measured against tanks.
    float lastSize = 0.0f;
    int lastCovered = 0;
    for (int rank = 1; rank <= 10; ++rank) {
      const std::string graphics = UnitLooks::GraphicsOf(type, rank);
      ASSERT_FALSE(graphics.empty()) << static_cast<int>(type) << " " << rank;
      platform::LogCapture log;
      const SUnitLook& look = UnitLooks::Of(graphics, type);
      EXPECT_TRUE(log.Lines().empty()) << graphics << ": " << log.Lines().front().text;
      EXPECT_EQ(look.isHelicopter, type == EUnitType::Helicopter);
      // Helicopters are compared by their rotor's diameter, tanks by the ground they cover: a tank
      // may grow in length or in width, as long as the product rises.
      const float size = look.isHelicopter ? look.helicopter.rotorDiameter : look.tank.length * look.tank.width;
      // Strictly greater, so two neighbouring ranks of equal size fail too.
      EXPECT_GT(size, lastSize) << graphics << " is not bigger than the rank below";
      lastSize = size;
      // The interface's picture grows with the model.
      const int covered = Covered(UnitPictures::Of(type, rank));
      EXPECT_GT(covered, lastCovered) << graphics << "'s picture covers no more than the rank below";
      lastCovered = covered;
    }
  }
}

class UnitTemplateLooks : public testsupport::WorldTest {};

TEST_F(UnitTemplateLooks, EachRankIsBuiltFromItsOwnModelWithThePivotsInPlace) {
  // The templates have to be registered before they can be instantiated by their path.
  RegisterUnitTemplates();
  // Returns null when the part or its renderer is missing, so that the assertions below report it
  // before any bounds are read.
  const auto hull = [](platform::GameObject& unit) -> const platform::MeshData* {
    platform::Transform* part = unit.transform().Find("Model/Hull");
    if (part == nullptr) return nullptr;
    const auto* renderer = part->gameObject().GetComponent<platform::MeshRenderer>();
    return renderer != nullptr ? platform::Meshes::Get(renderer->mesh) : nullptr;
  };
  platform::GameObject* small = platform::Resources::Instantiate("Units/Tank_01_Pershing");
  platform::GameObject* big = platform::Resources::Instantiate("Units/Tank_03_Challenger");
  ASSERT_NE(small, nullptr);
  ASSERT_NE(big, nullptr);
  const platform::MeshData* smallHull = hull(*small);
  const platform::MeshData* bigHull = hull(*big);
  ASSERT_NE(smallHull, nullptr);
  ASSERT_NE(bigHull, nullptr);
  // The hull's length runs along z, from the lowest to the highest vertex of its bounds.
  const float smallLength = smallHull->bounds.max.z - smallHull->bounds.min.z;
  const float bigLength = bigHull->bounds.max.z - bigHull->bounds.min.z;
  EXPECT_NEAR(smallLength, UnitLooks::Of("Models/Tank_01_Pershing", EUnitType::Tank).tank.length, 1e-4f);
  EXPECT_NEAR(bigLength, UnitLooks::Of("Models/Tank_03_Challenger", EUnitType::Tank).tank.length, 1e-4f);
  // The muzzle (on the barrel's pivot) stands where it does for every rank.
  const platform::Transform* smallMuzzle = small->transform().Find("Model/Hull/Turret/Barrel/ShootPoint");
  const platform::Transform* bigMuzzle = big->transform().Find("Model/Hull/Turret/Barrel/ShootPoint");
  ASSERT_NE(smallMuzzle, nullptr);
  ASSERT_NE(bigMuzzle, nullptr);
  // The root's position is subtracted from each muzzle's, so the offsets within the units are
  // compared and not their places in the world.
  EXPECT_EQ(smallMuzzle->position() - small->transform().position(), bigMuzzle->position() - big->transform().position());
}

}  // namespace
}  // namespace Cobaltfern
