#include "game/core/CVersionScreen.h"

#include <charconv>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "engine/core/CConfigVersion.h"
#include "engine/core/CTextTranslation.h"
#include "game/interface/menus/MenuLook.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "engine/core/CZuvoEngine.h"
#include "game/core/CBaseGame.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace Cobaltfern {
namespace {

// The components of a version, most significant first: the text before a '-' or '+' suffix,
// split at every '.', each a run of decimal digits within a 32-bit integer. Nothing, with the
// reason in `error`, for a text that is no version.
std::optional<std::vector<int>> ParseVersion(std::string_view version, std::string& error) {
  if (const auto cut = version.find_first_of("-+"); cut != std::string_view::npos) version = version.substr(0, cut);
  std::vector<int> components;
  std::size_t start = 0;
  while (true) {
    const auto dot = version.find('.', start);
    const std::string_view text =
        version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || text.front() < '0' || text.front() > '9' || ptr != end ||
        (ec != std::errc() && ec != std::errc::result_out_of_range)) {
      error = fmt::format("version component '{}' is not a whole number", text);
      return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
      error = fmt::format("version component '{}' is too large", text);
      return std::nullopt;
    }
    components.push_back(value);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return components;
}

}  // namespace

bool CVersionScreen::IsVersionValid(std::string_view minVersion, std::string_view appVersion) {
  std::string error;
  const std::optional<std::vector<int>> min = ParseVersion(minVersion, error);
  if (!min) {
    // A minimum that is no version cannot tell an old application from a new one: the gate
    // stays open rather than stopping every player at start.
    platform::Log::Error("Minimum version \"{}\" is no version: {}; the version check is skipped", minVersion, error);
    return true;
  }
  const std::optional<std::vector<int>> app = ParseVersion(appVersion, error);
  if (!app) {
    platform::Log::Error("Application version \"{}\" is no version: {}; it counts as too old", appVersion, error);
    return false;
  }
  bool valid = true;
  for (std::size_t i = min->size(); i-- > 0;) {
    const int a = (*min)[i];
    const int b = i < app->size() ? (*app)[i] : 0;
    valid = (b >= a) && (valid || b > a);
  }
  return valid;
}

CVersionScreen* CVersionScreen::Build(platform::GameObject& parent) {
  using platform::ui::RectTransform;
  using namespace MenuLook;
  RectTransform& root = platform::ui::CreateUiObject("VersionScreen", nullptr);
  root.transform().SetParent(&parent.transform(), false);
  auto* canvas = root.gameObject().AddComponent<platform::ui::Canvas>();
  canvas->sortingOrder = SortingOrder;
  root.gameObject().AddComponent<platform::ui::CanvasScaler>();
  root.gameObject().AddComponent<platform::ui::GraphicRaycaster>();
  auto* screen = root.gameObject().AddComponent<CVersionScreen>();
  // Start-up stops before the gameplay root and its event system exist: the screen brings its
  // own, live only while the screen shows, so its button takes presses.
  platform::GameObject::Create("EventSystem", &root.transform())->AddComponent<platform::ui::EventSystem>();

  Stretched("Background", root).gameObject().AddComponent<platform::ui::Image>()->SetColor(Navy);
  RectTransform& title = Placed("Title", root, glm::vec2(0.5f, 0.62f), glm::vec2(600.0f, 100.0f));
  AddLabel(title, 48.0f, true);
  title.gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey("Screen.Version.Title");
  RectTransform& content = Placed("Content", root, glm::vec2(0.5f, 0.52f), glm::vec2(580.0f, 160.0f));
  AddLabel(content, 32.0f, false, true);
  content.gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey("Screen.Version.Content");
  platform::ui::Button* update =
      MakeButton("ButtonUpdate", root, glm::vec2(0.5f, 0.36f), glm::vec2(400.0f, 112.0f), glm::vec2(0.0f), Positive);
  if (auto* label = update->gameObject().GetComponentInChildren<platform::ui::Text>(true)) {
    label->SetFontSize(38.0f);
    label->gameObject().AddComponent<ZuvoEngine::CTextTranslation>()->SetKey("Screen.Version.Update");
  }
  screen->button = update;
  return screen;
}

void CVersionScreen::Init() {
  RegisterEvents();
  SetState(false);
}

void CVersionScreen::RegisterEvents() {
  UnregisterEvents();
  if (platform::ui::Button* b = button.Get()) {
    listener = b->onClick.AddListener([self = platform::Ref<CVersionScreen>(this)] {
      if (CVersionScreen* screen = self.Get()) screen->OnButtonClick();
    });
  }
  eventsRegistered = true;
}

void CVersionScreen::UnregisterEvents() {
  if (eventsRegistered) {
    if (platform::ui::Button* b = button.Get()) b->onClick.RemoveListener(listener);
  }
  eventsRegistered = false;
}

void CVersionScreen::SetState(bool state) { gameObject().SetActive(state); }

bool CVersionScreen::IsVersionValid() const {
  const ZuvoEngine::CConfigVersion* config = ZuvoEngine::CConfigVersion::Instance();
  if (config == nullptr) {
    // Without its own version the game cannot tell whether it may run: a set-up error of the
    // build, not a player's old application, so it stops rather than show the store screen.
    platform::Application::Fail(platform::Application::ExitCouldNotRun,
                                "The game's version configuration (Configs/ConfigVersion) is missing or not valid; the game stops");
    return false;
  }
  return IsVersionValid(CBaseGame::RemoteString(ERemoteConfigKey::GameMinVersion), config->Version());
}

bool CVersionScreen::ProcessVersion() {
  const bool valid = IsVersionValid();
  SetState(!valid);
  return valid;
}

void CVersionScreen::OnButtonClick() {
  if (auto url = ZuvoEngine::CZuvoEngine::GetStoreURL()) {
    platform::Application::OpenURL(*url);
  } else {
    platform::Log::Warning("The store page has no address on this platform; nothing opens");
  }
}

}  // namespace Cobaltfern
