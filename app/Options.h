#pragma once
// Command-line options of the game.

#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::optional<int> frames;
  std::optional<double> seconds;
  float dt = 1.0f / 60.0f;
  std::optional<int> seed;
  std::string dataDir;
  std::string scriptPath;
  std::string screenshotPath;
  std::string audioOutPath;
  // --network-config: a file overlaying the network settings (Configs/Inspector/ConfigServer.json).
  std::string networkConfigPath;
  bool frameStats = false;
  bool noVsync = false;
  // --window-size; 0 x 0: the largest 9:16 size that fits the display.
  int windowWidth = 0;
  int windowHeight = 0;
  bool help = false;
  bool version = false;
};

// Parses argv; on a mistake returns nullopt with `error` set.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace app
