#include "game/core/CSaveHandlerCobaltfern.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace Cobaltfern {

CSaveHandlerCobaltfern::CSaveHandlerCobaltfern() : saveKeyText_(LoadSaveKeyText().value_or(std::string())) {}

std::optional<std::string> CSaveHandlerCobaltfern::LoadSaveKeyText() {
  const std::string path = platform::Files::Join(platform::Files::AssetsPath(), ConfigPath);
  const std::optional<std::string> text = platform::Files::ReadAllText(path);
  if (!text) {
    platform::Log::Error("CSaveHandlerCobaltfern: the save configuration \"{}\" could not be read; saving and loading are off",
                         path);
    return std::nullopt;
  }
  const nlohmann::json config = nlohmann::json::parse(*text, nullptr, false);
  if (config.is_discarded() || !config.is_object()) {
    platform::Log::Error("CSaveHandlerCobaltfern: the save configuration \"{}\" is not a JSON object; saving and loading are off",
                         path);
    return std::nullopt;
  }
  const auto setting = config.find("SaveKeyText");
  if (setting == config.end() || !setting->is_string()) {
    platform::Log::Error("CSaveHandlerCobaltfern: \"{}\" has no text \"SaveKeyText\"; saving and loading are off", path);
    return std::nullopt;
  }
  std::string keyText = setting->get<std::string>();
  try {
    std::string password = BuildPassword(keyText);
    OPENSSL_cleanse(password.data(), password.size());
  } catch (const std::exception& e) {
    platform::Log::Error("CSaveHandlerCobaltfern: \"SaveKeyText\" in \"{}\" is unusable ({}); saving and loading are off", path,
                         e.what());
    return std::nullopt;
  }
  return keyText;
}

}  // namespace Cobaltfern
