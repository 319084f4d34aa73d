// rich_save: writes a player's save file through the game's own save code into a data folder:
// a new player's record with SOFT_CURRENCY more coins (and a later level), the tutorial done, so
// a run can start past the first minutes (fill the board, fight a large line-up, play without
// the tutorial's overlay). --tutorial STATE keeps the tutorial at a step instead (a name such as
// Opening, or a number); "--tutorial Opening" is a new player's. --unlocked KIND[,KIND...] counts
// those unit kinds as owned before, so merging into them opens no unlocked-unit screen. --quality
// sets the graphics quality (Low, Medium, Epic); --enemies KIND COUNT puts COUNT enemies of a unit
// kind on the enemy rows, as the line-up of a battle not yet won (repeat it for more kinds).
//   rich_save [--tutorial STATE] [--unlocked KINDS] [--quality Q] [--enemies KIND COUNT]... DATA_DIR
//             SOFT_CURRENCY [LEVEL]
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "game/core/CPlayerDataManager.h"
#include "game/core/CPlayerDataUnits.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "game/core/Enums.h"
#include "game/core/Quad.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

int main(int argc, char** argv) {
  using namespace Cobaltfern;
  std::vector<std::string> args(argv + 1, argv + argc);
  ETutorialState tutorial = ETutorialState::Done;
  std::optional<ESettingsQuality> quality;
  std::vector<std::pair<EUnit, int>> enemies;
  std::vector<EUnit> unlocked;
  while (!args.empty() && args[0].rfind("--", 0) == 0) {
    if (args.size() >= 2 && args[0] == "--tutorial") {
      const std::string& name = args[1];
      char* end = nullptr;
      const long number = std::strtol(name.c_str(), &end, 10);
      if (const auto byName = EnumFromName<ETutorialState>(name)) {
        tutorial = *byName;
      } else if (!name.empty() && end != nullptr && *end == '\0') {
        tutorial = static_cast<ETutorialState>(number);
      } else {
        std::fprintf(stderr, "rich_save: no tutorial state '%s'\n", name.c_str());
        return 2;
      }
      args.erase(args.begin(), args.begin() + 2);
    } else if (args.size() >= 2 && args[0] == "--quality") {
      quality = EnumFromName<ESettingsQuality>(args[1]);
      if (!quality || *quality == ESettingsQuality::None) {
        std::fprintf(stderr, "rich_save: no quality '%s' (Low, Medium, Epic)\n", args[1].c_str());
        return 2;
      }
      args.erase(args.begin(), args.begin() + 2);
    } else if (args.size() >= 3 && args[0] == "--enemies") {
      const auto kind = EnumFromName<EUnit>(args[1]);
      const int count = std::atoi(args[2].c_str());
      if (!kind || *kind == EUnit::None || count < 1) {
        std::fprintf(stderr, "rich_save: --enemies takes a unit kind and a count, not '%s %s'\n", args[1].c_str(),
                     args[2].c_str());
        return 2;
      }
      enemies.emplace_back(*kind, count);
      args.erase(args.begin(), args.begin() + 3);
    } else if (args.size() >= 2 && args[0] == "--unlocked") {
      std::string list = args[1] + ",";
      for (std::size_t at = list.find(','); at != std::string::npos; at = list.find(',')) {
        const std::string name = list.substr(0, at);
        list.erase(0, at + 1);
        if (name.empty()) continue;
        const auto kind = EnumFromName<EUnit>(name);
        if (!kind) {
          std::fprintf(stderr, "rich_save: no unit kind '%s'\n", name.c_str());
          return 2;
        }
        unlocked.push_back(*kind);
      }
      args.erase(args.begin(), args.begin() + 2);
    } else {
      break;
    }
  }
  if (args.size() != 2 && args.size() != 3) {
    std::fprintf(stderr,
                 "usage: rich_save [--tutorial STATE] [--unlocked KINDS] [--quality Q] [--enemies KIND COUNT]... "
                 "DATA_DIR SOFT_CURRENCY [LEVEL]\n");
    return 2;
  }
  const std::string& dir = args[0];
  platform::Files::SetPersistentDataPath(dir);
  platform::Files::CreateDirectory(dir);
  CSaveHandlerCobaltfern handler;
  CPlayerDataManager data(handler);
  data.Load();
  const double coins = std::atof(args[1].c_str());
  if (coins > 0.0) data.Currency().AddCurrency(ECurrency::SoftCurrency, Quad(coins), ERewardSource::None);
  if (args.size() == 3) data.Progress().Level = std::atoi(args[2].c_str());
  data.Progress().SetTutorialState(tutorial);
  // A kind is owned once a unit of it was stored; the unit itself goes again.
  for (const EUnit kind : unlocked) {
    const SUnit unit = SUnit::OnBoard(kind, ETeam::Player, {3, 2});
    if (data.Units().AddUnit(unit)) data.Units().RemoveUnit(unit);
  }
  if (quality) data.Settings().SetQuality(*quality);
  for (const auto& [kind, count] : enemies) {
    for (int i = 0; i < count; ++i) {
      if (data.Units().AddUnit(kind, ETeam::Enemy)) continue;
      // The enemy rows are full: the row between the two sides takes four more.
      bool placed = false;
      for (int x = 0; x < CPlayerDataUnits::BoardColumns && !placed; ++x) {
        placed = data.Units().AddUnit(SUnit::OnBoard(kind, ETeam::Enemy, {x, 3}));
      }
      if (!placed) {
        std::fprintf(stderr, "rich_save: no room for more than %d enemies of %s\n", i, std::string(EnumName(kind)).c_str());
        return 2;
      }
    }
  }
  // Written as a frame's progress is, without counting a session: the first run that loads the
  // record is the player's first session, as for a new player.
  data.RequestSave();
  if (!data.SaveIfWanted()) return 1;
  return platform::Files::FileExists(platform::Files::Join(platform::Files::Join(dir, "GameSave"), "PlayerData.bin"))
             ? 0
             : 1;
}
