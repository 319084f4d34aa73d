/*
 * Reads the save key text from a JSON asset once, at construction, and keeps it for the base save
 * handler. The loader accepts a text only after BuildPassword has taken it without throwing;
 * otherwise it logs and returns the reason.
 */
#include "game/core/CSaveHandlerCobaltfern.h"

#include <fmt/format.h>
#include <openssl/crypto.h>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace Cobaltfern {

// The loader writes saveKeyProblem_ while saveKeyText_ is being initialised, so saveKeyProblem_
// must stay declared first in the class.
CSaveHandlerCobaltfern::CSaveHandlerCobaltfern()
    : saveKeyText_(LoadSaveKeyText(saveKeyProblem_).value_or(std::string())) {}

std::optional<std::string> CSaveHandlerCobaltfern::LoadSaveKeyText() {
  std::string problem;
  return LoadSaveKeyText(problem);
}

std::optional<std::string> CSaveHandlerCobaltfern::LoadSaveKeyText(std::string& problem) {
  problem.clear();
  const std::string path = platform::Files::Join(platform::Files::AssetsPath(), ConfigPath);
  // Every failure leaves through here, so the caller's reason and the logged one always agree.
  const auto refuse = [&](std::string why) -> std::optional<std::string> {
    problem = std::move(why);
    platform::Log::Error("CSaveHandlerCobaltfern: {}; the save file can be neither read nor written", problem);
    return std::nullopt;
  };
  const std::optional<std::string> text = platform::Files::ReadAllText(path);
  if (!text) return refuse(fmt::format("the save configuration \"{}\" could not be read", path));
  std::string error;
  const std::optional<nlohmann::json> config = platform::Json::Parse(*text, error);
  if (!config || !config->is_object()) {
    // The parser's reason is empty when the text is valid JSON of another kind, such as an array;
    // the brackets are then left out.
    return refuse(fmt::format("the save configuration \"{}\" is not a JSON object{}", path,
                              error.empty() ? "" : " (" + error + ")"));
  }
  const auto setting = config->find("SaveKeyText");
  if (setting == config->end() || !setting->is_string()) {
    return refuse(fmt::format("\"{}\" has no text \"SaveKeyText\"", path));
  }
  std::string keyText = setting->get<std::string>();
  try {
    // A trial run: the password is wiped at once, and only the key text is kept.
    std::string password = BuildPassword(keyText);
    OPENSSL_cleanse(password.data(), password.size());
  } catch (const std::exception& e) {
    OPENSSL_cleanse(keyText.data(), keyText.size());
    return refuse(fmt::format("\"SaveKeyText\" in \"{}\" is unusable ({})", path, e.what()));
  }
  return keyText;
}

}  // namespace Cobaltfern
