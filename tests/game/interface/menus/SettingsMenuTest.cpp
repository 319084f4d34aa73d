// The settings menu in the running game, pressed as a finger presses it: the choosers' steps and
// ends, the battery saver's interplay with them, what is stored when, the sound and music
// switches, the ways to close it, and the store page.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameMenuFixture.h"
#include "game/arena/input/CEscapeController.h"
#include "game/arena/input/CInputController.h"
#include "game/core/CAudioController.h"
#include "game/core/CPlayerDataSettings.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "game/interface/buttons/CUiSlider.h"
#include "game/interface/menus/CMenuBasicDialog.h"
#include "game/interface/menus/MenuLook.h"
#include "game/interface/menus/settings/CMenuSettings.h"
#include "game/interface/menus/settings/CMenuSettingsBatterySaver.h"
#include "game/interface/menus/settings/CMenuSettingsFps.h"
#include "game/interface/menus/settings/CMenuSettingsQuality.h"
#include "game/interface/menus/settings/CMenuSettingsSounds.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

namespace Cobaltfern::menutest {
namespace {

constexpr int kSettings = ToId(EMenuId::Settings);

// What the quality and frame-rate choosers show.
using Labels = std::pair<std::string, std::string>;
Labels Showing(const char* quality, const char* fps) { return {quality, fps}; }

TEST(SettingsFpsChoices, FollowTheScreensRefreshRate) {
  using enum ETargetFPS;
  const std::vector<std::pair<int, std::vector<ETargetFPS>>> cases{
      {60, {FPS30, FPS45, FPS60, FPSMax}},
      {30, {FPS30, FPSMax}},
      {45, {FPS30, FPS45, FPSMax}},
      {144, {FPS30, FPS45, FPS60, FPSMax}},
      {0, {FPSMax}},
  };
  for (const auto& [refresh, expected] : cases) EXPECT_EQ(CMenuSettingsFps::OrderedChoices(refresh), expected) << refresh;
  EXPECT_EQ(CMenuSettingsFps::FpsText(FPSMax), "MAX FPS");
  EXPECT_EQ(CMenuSettingsFps::FpsText(FPS45), "45 FPS");
}

class SettingsMenu : public GameMenuTest {
 protected:
  void Open() {
    manager->OpenSettings();
    Frames(30);
    ASSERT_TRUE(manager->IsMenuActive(kSettings));
    log.Clear();
  }
  void Close() {
    Tap("MenuSettings/ButtonClose");
    Frames(30);
    ASSERT_FALSE(manager->IsMenuActive(kSettings));
  }
  CMenuSettings* Menu() const { return manager->GetExistingMenu<CMenuSettings>(kSettings); }
  template <class T>
  T* Part() const {
    CMenuSettings* menu = Menu();
    return menu != nullptr ? menu->gameObject().GetComponent<T>() : nullptr;
  }
  CUiSlider* Switch(const std::string& name) const {
    platform::ui::RectTransform* element = platform::ui::FindUiElement("MenuSettings/" + name);
    return element != nullptr ? element->gameObject().GetComponent<CUiSlider>() : nullptr;
  }
  CPlayerDataSettings& Saved() { return data->Settings(); }
  static CAudioController* Audio() { return CBaseGame::Instance()->AudioController(); }
  // The choosers' labels.
  Labels Shown() const {
    return {Label("MenuSettings/QualityLabel"), Label("MenuSettings/FpsLabel")};
  }
  // The record as the save file holds it now.
  CPlayerDataSettingsSerialized SavedFile() const {
    CPlayerDataManager reloaded(*CGameController::Instance()->SaveHandler());
    reloaded.Load();
    return reloaded.Settings().Serialize();
  }
};

TEST_F(SettingsMenu, ArrowsStepAndStopAtTheEndsAndTheChoiceIsStoredWhenTheMenuCloses) {
  StartNewPlayer(6000);  // Epic, 60
  Open();
  EXPECT_EQ(Shown(), Showing("High", "60 FPS"));

  // Each press, then what both labels show.
  const std::vector<std::pair<std::string, Labels>> presses{
      {"QualityRight", {"High", "60 FPS"}},  {"QualityLeft", {"Medium", "60 FPS"}}, {"QualityLeft", {"Low", "60 FPS"}},
      {"QualityLeft", {"Low", "60 FPS"}},    {"QualityRight", {"Medium", "60 FPS"}}, {"FpsRight", {"Medium", "MAX FPS"}},
      {"FpsRight", {"Medium", "MAX FPS"}},   {"FpsLeft", {"Medium", "60 FPS"}},      {"FpsLeft", {"Medium", "45 FPS"}},
      {"FpsLeft", {"Medium", "30 FPS"}},     {"FpsLeft", {"Medium", "30 FPS"}},
  };
  for (const auto& [button, shown] : presses) {
    Tap("MenuSettings/" + button);
    EXPECT_EQ(Shown(), shown) << "after " << button;
  }
  // Nothing is stored while the menu is open.
  EXPECT_EQ(Saved().Quality(), ESettingsQuality::Epic);
  EXPECT_EQ(Saved().TargetFPS(), ETargetFPS::FPS60);

  Close();
  EXPECT_EQ(Saved().Quality(), ESettingsQuality::Medium);
  EXPECT_EQ(Saved().TargetFPS(), ETargetFPS::FPS30);
  EXPECT_EQ(platform::Application::targetFrameRate(), 30);
  EXPECT_EQ(SavedFile().Quality, ESettingsQuality::Medium);
  EXPECT_EQ(SavedFile().TargetFPS, ETargetFPS::FPS30);
  EXPECT_EQ(Sounds("Sound Click"), 1);  // the menu's own, as it starts closing

  // The choosers keep their state: opened again, they show the stored choice.
  Open();
  EXPECT_EQ(Shown(), Showing("Medium", "30 FPS"));
}

TEST_F(SettingsMenu, TheBatterySaverShowsLowAnd30UntilSwitchedOffAndStoresOnlyWhatChanged) {
  StartNewPlayer(6000);
  Open();
  Tap("MenuSettings/SliderBatterySaver");
  EXPECT_EQ(Shown(), Showing("Low", "30 FPS"));
  for (const char* arrow : {"QualityLeft", "QualityRight", "FpsLeft", "FpsRight"}) {
    EXPECT_FALSE(TakesPresses(std::string("MenuSettings/") + arrow)) << arrow;
  }
  auto* face = platform::ui::FindUiElement("MenuSettings/QualityLeft/Face")->gameObject().GetComponent<platform::ui::Image>();
  EXPECT_EQ(face->color(), MenuLook::Negative);

  // Off again before closing: the choices come back, and closing stores nothing.
  Tap("MenuSettings/SliderBatterySaver");
  EXPECT_EQ(Shown(), Showing("High", "60 FPS"));
  EXPECT_TRUE(TakesPresses("MenuSettings/FpsRight"));
  EXPECT_EQ(face->color(), MenuLook::Accent);
  int qualityChanges = 0;
  Saved().OnQualityChange.AddListener({this, [&qualityChanges](ESettingsQuality) { ++qualityChanges; }});
  Close();
  EXPECT_EQ(qualityChanges, 0);
  EXPECT_FALSE(Saved().BatterySaverMode());
  EXPECT_EQ(Saved().Quality(), ESettingsQuality::Epic);
  EXPECT_EQ(Saved().TargetFPS(), ETargetFPS::FPS60);

  // On and closed: stored, with its Low and 30; the next opening shows it so.
  Open();
  Tap("MenuSettings/SliderBatterySaver");
  Close();
  EXPECT_TRUE(Saved().BatterySaverMode());
  EXPECT_EQ(Saved().Quality(), ESettingsQuality::Low);
  EXPECT_EQ(Saved().TargetFPS(), ETargetFPS::FPS30);
  Saved().OnQualityChange.RemoveListener(ZuvoEngine::CEvent<ESettingsQuality>::Listener::Key(this));

  // A new run starts from the saved battery saver: Low and 30, arrows off; switched off, the
  // choosers offer what the record holds (Low, 30), and the player picks anew.
  Restart();
  Open();
  EXPECT_TRUE(Switch("SliderBatterySaver")->IsEnabled());
  EXPECT_EQ(Shown(), Showing("Low", "30 FPS"));
  EXPECT_FALSE(TakesPresses("MenuSettings/QualityRight"));
  Tap("MenuSettings/SliderBatterySaver");
  Tap("MenuSettings/QualityRight");
  Tap("MenuSettings/FpsRight");
  Close();
  EXPECT_FALSE(Saved().BatterySaverMode());
  EXPECT_EQ(Saved().Quality(), ESettingsQuality::Medium);
  EXPECT_EQ(Saved().TargetFPS(), ETargetFPS::FPS45);
}

TEST_F(SettingsMenu, ADragAlongTheBatterySaverKeepsThePlayersChoices) {
  // A drag reports every value on its way; a second "on" must not overwrite the remembered
  // choices with the battery saver's own Low and 30.
  StartNewPlayer(4000);  // Medium, 60
  Open();
  auto* saver = Part<CMenuSettingsBatterySaver>();
  ASSERT_NE(saver, nullptr);
  for (const float value : {0.3f, 0.6f, 0.8f, 1.0f}) saver->SetBatteryMode(value);
  EXPECT_EQ(Shown(), Showing("Low", "30 FPS"));
  for (const float value : {0.7f, 0.2f, 0.0f}) saver->SetBatteryMode(value);
  EXPECT_EQ(Part<CMenuSettingsQuality>()->CurrentState(), ESettingsQuality::Medium);
  EXPECT_EQ(Part<CMenuSettingsFps>()->CurrentState(), ETargetFPS::FPS60);
  EXPECT_EQ(Part<CMenuSettingsFps>()->CurrentIndex(), 2);
}

TEST_F(SettingsMenu, TheSoundSwitchMutesAtOnceAndTheRecordKeepsIt) {
  StartNewPlayer(6000);
  Open();
  CAudioController* audio = Audio();
  ASSERT_NE(audio, nullptr);
  EXPECT_FLOAT_EQ(audio->GetSfxVolume(), 1.0f);
  Tap("MenuSettings/SliderSound");
  EXPECT_FALSE(Switch("SliderSound")->IsEnabled());
  // Muted at once (-80 dB); the music plays on.
  EXPECT_NEAR(audio->GetSfxVolume(), 0.0001f, 1e-6f);
  EXPECT_TRUE(audio->IsSoundTypeMuted(ZuvoEngine::EAudioType::Sfx));
  EXPECT_FLOAT_EQ(audio->GetMusicVolume(), 1.0f);
  EXPECT_FALSE(Saved().SoundEnabled);
  EXPECT_TRUE(Saved().MusicEnabled);
  // Saved by the end of the frame that changed it, without the menu closing.
  EXPECT_FALSE(SavedFile().SoundEnabled);
  EXPECT_TRUE(SavedFile().MusicEnabled);

  Tap("MenuSettings/CaptionMusic");  // the caption flips its switch as well
  EXPECT_FALSE(Switch("SliderMusic")->IsEnabled());
  EXPECT_TRUE(audio->IsSoundTypeMuted(ZuvoEngine::EAudioType::Music));
  EXPECT_FALSE(SavedFile().MusicEnabled);
  Tap("MenuSettings/SliderMusic");
  EXPECT_FLOAT_EQ(audio->GetMusicVolume(), 1.0f);
  EXPECT_TRUE(SavedFile().MusicEnabled);

  // The next run starts with sound off, in the mixer too, before the menu was ever opened.
  Restart();
  EXPECT_FALSE(Saved().SoundEnabled);
  EXPECT_TRUE(Audio()->IsSoundTypeMuted(ZuvoEngine::EAudioType::Sfx));
  EXPECT_FALSE(Audio()->IsSoundTypeMuted(ZuvoEngine::EAudioType::Music));
  auto* sounds = Part<CMenuSettingsSounds>();
  ASSERT_NE(sounds, nullptr);
  EXPECT_FALSE(sounds->soundSlider.Get()->IsEnabled());
  EXPECT_TRUE(sounds->musicSlider.Get()->IsEnabled());
}

TEST_F(SettingsMenu, ItClosesByItsButtonByTheBackKeyAndByATapOutsideItsPanel) {
  StartNewPlayer(6000);
  CEscapeController* escape = CGameController::Instance()->EscapeController();
  ASSERT_NE(escape, nullptr);
  struct Case {
    const char* how;
    std::function<void()> close;
  };
  const std::vector<Case> cases{
      {"button", [this] { Tap("MenuSettings/ButtonClose"); }},
      {"tap outside", [this] { TapAt(glm::vec2(20.0f, 20.0f)); }},
      {"back key", [escape] { escape->OnEscapeKeyPressed(EInputKeyState::Up); }},
  };
  for (const Case& c : cases) {
    Open();
    c.close();
    Frames(30);
    EXPECT_FALSE(manager->IsMenuActive(kSettings)) << c.how;
    EXPECT_GE(Sounds("Sound Click"), 1) << c.how;
  }
  // The back key, as everywhere, also asks for the exit dialog once the menu has gone.
  EXPECT_TRUE(manager->IsMenuActive(ToId(EMenuId::BasicDialog)));
}

TEST_F(SettingsMenu, TheStorePageButtonLogsTheAddressAndOpensNothing) {
  StartNewPlayer(6000);
  Open();
  const std::string opened = platform::Files::Join(platform::Files::PersistentDataPath(), "sdk/opened_urls.txt");
  platform::Files::Remove(opened);
  platform::LogCapture log;
  Tap("MenuSettings/ButtonRateUs");
  const std::string url = "https://play.google.com/store/apps/details?id=" + platform::Device::Identifier();
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "Store page: " + url), 1);
  // The platform's opener records the address as the stand-ins do.
  EXPECT_EQ(platform::Files::ReadAllText(opened).value_or(""), url + "\n");
  EXPECT_TRUE(manager->IsMenuActive(kSettings));
}

}  // namespace
}  // namespace Cobaltfern::menutest
