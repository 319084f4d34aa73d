// cobaltfern: the game's entry point. Runs the frame loop in a window or headless.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "app/FrameLoop.h"
#include "app/Options.h"
#include "game/Game.h"
#include "game/core/CConfigServer.h"
#include "platform/audio/Audio.h"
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

// Every way the player's machine asks the game to stop takes the quit path (the quit save
// included): Ctrl-C, a kill, the terminal going away, and standard output or error closed under
// it (the game piped into `head`). A write to a closed pipe then fails with EPIPE, which the log
// takes in its stride, in place of killing the game before it has saved.
void TakeQuitSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
  }
}

// Reads and checks the script; on a mistake says so and returns false (the run exits 2).
bool LoadScript(const std::string& path, std::vector<platform::Script::Event>& script) {
  using namespace platform;
  if (Files::DirectoryExists(path)) {
    std::fprintf(stderr, "cobaltfern: the script %s is a folder, not a file\n", path.c_str());
    return false;
  }
  auto text = Files::FileExists(path) ? Files::ReadAllText(path) : std::nullopt;
  if (!text) {
    std::fprintf(stderr, "cobaltfern: cannot read the script %s\n", path.c_str());
    return false;
  }
  std::string error;
  auto parsed = Script::Parse(*text, error);
  if (!parsed) {
    std::fprintf(stderr, "cobaltfern: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  script = std::move(*parsed);
  return true;
}

int Run(const app::Options& options) {
  using namespace platform;
  if (!options.dataDir.empty()) Files::SetPersistentDataPath(options.dataDir);
  if (!Files::CreateDirectory(Files::PersistentDataPath())) {
    std::fprintf(stderr, "cobaltfern: cannot create the data folder %s\n", Files::PersistentDataPath().c_str());
    return Application::ExitCouldNotRun;
  }
  Log::OpenFile(Files::Join(Files::PersistentDataPath(), "cobaltfern.log"));

  Cobaltfern::RegisterGame();

  std::vector<Script::Event> script;
  if (!options.scriptPath.empty() && !LoadScript(options.scriptPath, script)) return Application::ExitBadOptions;
  if (std::string error; !options.networkConfigPath.empty() && !Cobaltfern::CConfigServer::UseFile(options.networkConfigPath, error)) {
    std::fprintf(stderr, "cobaltfern: --network-config: %s\n", error.c_str());
    return Application::ExitBadOptions;
  }

  TakeQuitSignals();
  Random::InitState(options.seed ? *options.seed : static_cast<int>(Guid::NewGuid().bytes[0] * 65599u + 17u));
  Prefs::Load();
  Log::Info("Cobaltfern {} starting; data folder {}", Device::Version(), Files::PersistentDataPath());
  World::LoadScene(Cobaltfern::FirstScene());
  return options.headless ? app::RunHeadless(options, std::move(script))
                          : app::RunWindowed(options, std::move(script));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace platform;
  std::string error;
  auto options = app::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "cobaltfern: %s\n%s", error.c_str(), app::UsageText());
    return Application::ExitBadOptions;
  }
  if (options->help) {
    std::fputs(app::UsageText(), stdout);
    return Application::ExitDone;
  }
  if (options->version) {
    std::printf("cobaltfern %s\n", Device::Version().c_str());
    return Application::ExitDone;
  }

  int code = Application::ExitCouldNotRun;
  bool escaped = true;
  // An exception that gets this far ended the run half-way: it is said, and the run fails.
  try {
    code = Run(*options);
    escaped = false;
  } catch (const std::bad_alloc&) {
    Log::Exception("Out of memory; the game stops");
  } catch (const std::exception& e) {
    Log::Exception("The game stops on an error: {}", e.what());
  } catch (...) {
    Log::Exception("The game stops on an unknown error");
  }
  if (code == Application::ExitDone) {
    Log::Info("Cobaltfern stopped");
  } else {
    Log::Info("Cobaltfern stopped with exit code {}", code);
  }
  Log::CloseFile();
  if (escaped) {
    // The sound captured so far stays a readable file: its header gets its sizes.
    platform::audio::AudioSystem::Shutdown();
    // The world may be half-way through a frame: leave without running its destructors.
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}
