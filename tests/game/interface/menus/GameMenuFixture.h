#pragma once
// The running game for menu tests: the game root and the gameplay root with a new player on a
// 720 x 1280 screen (canvas scale 1), presses made as a finger makes them, and a restart that
// loads what was saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/SoundLog.h"
#include "game/Game.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/interface/CUiLoadingScreen.h"
#include "game/interface/menus/CMenuManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScript.h"

namespace Cobaltfern::menutest {

class GameMenuTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::World::Reset();
    platform::Device::OverrideSystemMemoryMB(std::nullopt);
    RemoveSave();
  }

  // A new player on a device with `memoryMB` (3000: Low and 30 FPS; 4000: Medium and 60; 6000:
  // Epic and 60).
  void StartNewPlayer(int memoryMB) {
    RemoveSave();
    Start(memoryMB);
  }
  // The game again, from what is saved (nothing is saved on the way out).
  void Restart() { Start(memory); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      platform::Input::BeginFrame();
      platform::World::Frame();
    }
  }
  // A finger's press and release at the centre of the element `path` names; the element must
  // take the press.
  void Tap(const std::string& path) {
    std::string why;
    platform::ui::RectTransform* element = platform::ui::FindUiElement(path, &why);
    ASSERT_NE(element, nullptr) << why;
    ASSERT_TRUE(platform::ui::TakesPresses(*element, &why)) << path << ": " << why;
    TapAt(platform::ui::UiElementScreenCentre(path).value());
  }
  void TapAt(glm::vec2 point) {
    platform::Input::QueuePointerDown(point);
    platform::Input::QueuePointerUp(point);
    Frames(2);
  }
  static bool TakesPresses(const std::string& path) {
    platform::ui::RectTransform* element = platform::ui::FindUiElement(path);
    return element != nullptr && platform::ui::TakesPresses(*element);
  }
  static std::string Label(const std::string& path) {
    platform::ui::RectTransform* element = platform::ui::FindUiElement(path);
    const auto* text = element != nullptr ? element->gameObject().GetComponent<platform::ui::Text>() : nullptr;
    return text != nullptr ? text->text() : "<no label at " + path + ">";
  }
  // How often the interface asked for a sound ("Sound Click") since the log was last cleared.
  int Sounds(const std::string& entry) const {
    int n = 0;
    for (const std::string& sound : testsupport::SoundsAsked(log)) n += sound == entry ? 1 : 0;
    return n;
  }

  platform::LogCapture log;
  CMenuManager* manager = nullptr;
  CPlayerDataManager* data = nullptr;

 private:
  void Start(int memoryMB) {
    memory = memoryMB;
    platform::Time::UseFixedStep(1.0f / 60.0f);
    platform::World::Reset();
    platform::Input::Reset();
    platform::Screen::Set(720, 1280);
    platform::Device::OverrideSystemMemoryMB(memoryMB);
    RegisterGame();
    ASSERT_NE(CBaseGame::CreateInstance(), nullptr);
    ASSERT_NE(CGameController::CreateInstance(), nullptr);
    manager = CGameController::Instance()->MenuManager();
    data = CGameController::Instance()->PlayerDataManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(data, nullptr);
    // The start-up sequence does not run here, so the loading screen would stay up (taking every
    // press) for good: these tests start past it, and those that want the tutorial start it.
    if (CUiLoadingScreen* screen = CBaseGame::Instance()->LoadingScreen()) screen->gameObject().SetActive(false);
    log.Clear();
  }
  static void RemoveSave() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(platform::Files::PersistentDataPath()) / "GameSave", ignored);
  }

  int memory = 6000;
};

}  // namespace Cobaltfern::menutest
