/*
 * Builds the link to the application's store page from a base address in the settings, a fixed
 * path and an id. The short overload supplies the running platform and leaves the work to the
 * other one.
 */
#include "engine/core/CZuvoEngine.h"

#include "engine/core/CConfigZuvo.h"
#include "platform/device/Device.h"

namespace ZuvoEngine {

std::optional<std::string> CZuvoEngine::GetStoreURL(std::string_view iosId, std::string_view steamId) {
  return GetStoreURL(CPlatform::Platform(), iosId, steamId);
}

std::optional<std::string> CZuvoEngine::GetStoreURL(EPlatform platform, std::string_view iosId,
                                                    std::string_view steamId) {
  // Without the settings asset the built-in addresses serve.
  static const CConfigZuvo kDefaults;
  const CConfigZuvo* config = CConfigZuvo::Instance();
  const CConfigZuvo& settings = config != nullptr ? *config : kDefaults;
  switch (platform) {
    case EPlatform::Android:
      // Both id arguments are ignored here; the application's own identifier names the page.
      return settings.AndroidStoreURL + "/store/apps/details?id=" + platform::Device::Identifier();
    case EPlatform::IOs:
      return settings.IosStoreURL + "/app/" + std::string(iosId);
    case EPlatform::Standalone:
      return settings.DesktopStoreURL + "/app/" + std::string(steamId);
    case EPlatform::None:
      break;
  }
  // Placed after the switch, so a value outside the enum also yields no link.
  return std::nullopt;
}

}  // namespace ZuvoEngine
