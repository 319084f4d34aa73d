#pragma once
// The game's save handler: format version 2, with the save key text read from the configuration
// asset "Configs/Inspector/ConfigSave".

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/CSaveHandler.h"

namespace Cobaltfern {

class CSaveHandlerCobaltfern : public ZuvoEngine::CSaveHandler {
 public:
  static constexpr const char* FileName = "PlayerData.bin";
  static constexpr int Version = 2;
  // The configuration asset that holds the save key text, under the assets folder.
  static constexpr const char* ConfigPath = "Resources/Configs/Inspector/ConfigSave.json";

  // Reads the key text once. When it is missing or malformed the reason is logged and kept
  // (SaveKeyProblem), and every save and load fails with UnknownProblem without touching a file:
  // a set-up error, on which the gameplay root stops the game.
  CSaveHandlerCobaltfern();

  int GetVersion() const override { return Version; }
  std::string_view GetSaveKeyText() const override { return saveKeyText_; }

  bool HasSaveKey() const { return !saveKeyText_.empty(); }
  // Why there is no key text ("" when there is one).
  const std::string& SaveKeyProblem() const { return saveKeyProblem_; }

  // The "SaveKeyText" setting of the configuration asset, or nothing when the asset is missing
  // or malformed or the setting is not a 40-character text; then `problem` says why (logged).
  static std::optional<std::string> LoadSaveKeyText(std::string& problem);
  static std::optional<std::string> LoadSaveKeyText();

 private:
  std::string saveKeyProblem_;
  std::string saveKeyText_;
};

}  // namespace Cobaltfern
