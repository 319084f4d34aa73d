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

  // Reads the key text once; when it is missing or malformed the error is logged and every
  // save and load fails with UnknownProblem.
  CSaveHandlerCobaltfern();

  int GetVersion() const override { return Version; }
  std::string_view GetSaveKeyText() const override { return saveKeyText_; }

  // The "SaveKeyText" setting of the configuration asset, or nothing (logged) when the asset is
  // missing or malformed or the setting is not a 40-character text.
  static std::optional<std::string> LoadSaveKeyText();

 private:
  std::string saveKeyText_;
};

}  // namespace Cobaltfern
