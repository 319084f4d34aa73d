#pragma once
// Settings of the engine library: asset bundles, logs, test materials and the store addresses.
// Read from assets/Resources/Configs/ConfigZuvo.json.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "engine/core/CScriptableSingleton.h"
#include "platform/core/Component.h"

namespace ZuvoEngine {

class CConfigZuvo : public CScriptableSingleton<CConfigZuvo> {
 public:
  static constexpr const char* AssetPath = "Configs";

  std::vector<std::string> NonBundledScenes;
  bool UseBundles = false;
  bool BundleOfflineMode = true;
  bool AllowBundlePAD = false;
  bool EnableLogs = false;
  bool EnableTestMaterials = false;
  float AsyncBundleAssetLoadDelay = 1.0f;
  bool UseResourcesManager = false;

  // Store pages: CZuvoEngine::GetStoreURL appends this application's path to them.
  std::string AndroidStoreURL = "https://play.google.com";
  std::string IosStoreURL = "https://apps.apple.com";
  std::string DesktopStoreURL = "https://store.steampowered.com";
};

// Fields absent from the file keep their defaults.
void from_json(const nlohmann::json& j, CConfigZuvo& out);

// Marks the editor's configuration object in a scene; no fields or behaviour.
class CConfigEditor : public platform::Component {};

}  // namespace ZuvoEngine
