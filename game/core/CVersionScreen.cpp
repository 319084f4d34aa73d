#include "game/core/CVersionScreen.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "engine/core/CConfigVersion.h"
#include "engine/core/CZuvoEngine.h"
#include "game/core/CBaseGame.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace Cobaltfern {
namespace {

std::vector<std::string_view> Components(std::string_view version) {
  if (const auto cut = version.find_first_of("-+"); cut != std::string_view::npos) version = version.substr(0, cut);
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto dot = version.find('.', start);
    parts.push_back(version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

int ParseComponent(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) {
    throw std::invalid_argument("version component '" + std::string(text) + "' is not a whole number");
  }
  return value;
}

}  // namespace

bool CVersionScreen::IsVersionValid(std::string_view minVersion, std::string_view appVersion) {
  try {
    const auto min = Components(minVersion);
    const auto app = Components(appVersion);
    bool valid = true;
    for (std::size_t i = min.size(); i-- > 0;) {
      const int a = ParseComponent(min[i]);
      const int b = i < app.size() ? ParseComponent(app[i]) : 0;
      valid = (b >= a) && (valid || b > a);
    }
    return valid;
  } catch (const std::exception& e) {
    platform::Log::Error("{}", e.what());
    return false;
  }
}

void CVersionScreen::Init() {
  RegisterEvents();
  SetState(false);
}

void CVersionScreen::RegisterEvents() { eventsRegistered = true; }
void CVersionScreen::UnregisterEvents() { eventsRegistered = false; }

void CVersionScreen::SetState(bool state) { gameObject().SetActive(state); }

bool CVersionScreen::IsVersionValid() const {
  const ZuvoEngine::CConfigVersion* config = ZuvoEngine::CConfigVersion::Instance();
  const std::string app = config != nullptr ? config->Version() : std::string();
  return IsVersionValid(CBaseGame::RemoteString(ERemoteConfigKey::GameMinVersion), app);
}

bool CVersionScreen::ProcessVersion() {
  const bool valid = IsVersionValid();
  SetState(!valid);
  return valid;
}

void CVersionScreen::OnButtonClick() {
  if (auto url = ZuvoEngine::CZuvoEngine::GetStoreURL()) platform::Application::OpenURL(*url);
}

}  // namespace Cobaltfern
