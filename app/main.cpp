// cobaltfern: the game's entry point. Runs the frame loop in a window or headless.

#include <csignal>
#include <cstdio>
#include <string>

#include "app/FrameLoop.h"
#include "app/Options.h"
#include "game/Game.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Guid.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"
#include "platform/runner/Script.h"

namespace {

void OnSignal(int) { platform::Application::Quit(); }

}  // namespace

int main(int argc, char** argv) {
  using namespace platform;
  std::string error;
  auto options = app::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "cobaltfern: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("cobaltfern %s\n", Device::Version().c_str());
    return 0;
  }

  if (!options->dataDir.empty()) Files::SetPersistentDataPath(options->dataDir);
  if (!Files::CreateDirectory(Files::PersistentDataPath())) {
    std::fprintf(stderr, "cobaltfern: cannot create the data folder %s\n", Files::PersistentDataPath().c_str());
    return 1;
  }
  Log::OpenFile(Files::Join(Files::PersistentDataPath(), "cobaltfern.log"));

  Cobaltfern::RegisterGame();

  std::vector<Script::Event> script;
  if (!options->scriptPath.empty()) {
    auto text = Files::ReadAllText(options->scriptPath);
    if (!text) {
      std::fprintf(stderr, "cobaltfern: cannot read the script %s\n", options->scriptPath.c_str());
      return 2;
    }
    auto parsed = Script::Parse(*text, error);
    if (!parsed) {
      std::fprintf(stderr, "cobaltfern: %s: %s\n", options->scriptPath.c_str(), error.c_str());
      return 2;
    }
    script = std::move(*parsed);
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  Random::InitState(options->seed ? *options->seed : static_cast<int>(Guid::NewGuid().bytes[0] * 65599u + 17u));
  Prefs::Load();
  Log::Info("Cobaltfern {} starting; data folder {}", Device::Version(), Files::PersistentDataPath());
  World::LoadScene(Cobaltfern::FirstScene());
  const int code = options->headless ? app::RunHeadless(*options, script) : app::RunWindowed(*options, script);
  Log::Info("Cobaltfern stopped");
  Log::CloseFile();
  return code;
}
