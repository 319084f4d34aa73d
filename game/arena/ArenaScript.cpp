/*
 * Turns a board cell into a screen point for scripts, so a scripted drag can aim at a cell
 * wherever the camera stands. CheckCell judges the two arguments by themselves, while
 * CellScreenPoint needs a live grid and game camera and looks both up again at every call.
 * RegisterArenaScript joins the two under one target word.
 */
#include "game/arena/ArenaScript.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "game/arena/camera/CCameraController.h"
#include "game/arena/grid/CArenaGrid.h"
#include "game/arena/grid/CArenaGridElement.h"
#include "game/core/CGameController.h"
#include "platform/core/World.h"
#include "platform/runner/Script.h"

namespace Cobaltfern {
namespace {

// The whole text must be a number: "12" gives 12, while "", "12a", " 3" and "+3" give nothing,
// since from_chars takes neither leading spaces nor a plus sign. "-1" does parse, and it is the
// range test in CheckCell that refuses it.
std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Searched anew at each call, so no pointer to a grid is kept between scene changes.
CArenaGrid* ActiveGrid() { return platform::World::FindObjectOfType<CArenaGrid>(); }

std::optional<glm::vec2> CellScreenPoint(const std::vector<std::string>& args) {
  const std::optional<int> x = ParseInt(args[0]);
  const std::optional<int> y = ParseInt(args[1]);
  if (!x || !y) return std::nullopt;
  const CArenaGrid* grid = ActiveGrid();
  const CArenaGridElement* element = grid != nullptr ? grid->GetElement(glm::ivec2(*x, *y)) : nullptr;
  CGameController* game = CGameController::IsNull() ? nullptr : CGameController::Instance();
  const CCameraController* camera = game != nullptr ? game->CameraController() : nullptr;
  if (element == nullptr || camera == nullptr || camera->GameCamera() == nullptr) return std::nullopt;
  const glm::vec3 screen = camera->ConvertWorldToScreen(element->Position);
  if (screen.z <= 0.0f) return std::nullopt;  // behind the camera
  return glm::vec2(screen.x, screen.y);
}

// `cell X Y` names a board cell: X in [0, 4), Y in [0, 7) (rows 0 to 2 are the player's).
std::string CheckCell(const std::vector<std::string>& args) {
  const std::optional<int> x = ParseInt(args.at(0));
  const std::optional<int> y = ParseInt(args.at(1));
  if (!x || !y) return "takes two whole numbers, not '" + args[0] + " " + args[1] + "'";
  if (*x < 0 || *x >= CArenaGrid::Width || *y < 0 || *y >= CArenaGrid::Height) {
    return "(" + args[0] + ", " + args[1] + ") is off the board of " + std::to_string(CArenaGrid::Width) + " x " +
           std::to_string(CArenaGrid::Height) + " cells";
  }
  // An empty text means the arguments are accepted; anything else is the complaint.
  return {};
}

}  // namespace

void RegisterArenaScript() {
  platform::Script::RegisterTarget(
      "cell", 2,
      [](const std::vector<std::string>& args, std::string& why) {
        auto point = CellScreenPoint(args);
        if (!point) {
          why = "cell " + args.at(0) + " " + args.at(1) + " is not on the screen now (no board, or no game camera)";
        }
        return point;
      },
      CheckCell);
}

}  // namespace Cobaltfern
