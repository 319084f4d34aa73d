/*
 * Reads the library's settings from JSON, each member falling back to the initial value its class
 * declares.
 */
#include "engine/core/CConfigZuvo.h"

#include <nlohmann/json.hpp>

namespace ZuvoEngine {

void from_json(const nlohmann::json& j, CConfigZuvo& out) {
  // A fresh object supplies the fallbacks, so the initial values are kept in the class alone. An
  // absent key resets its field even when out held something else before. The fallback's type also
  // decides how a member is read: a bool written as 0 or 1 throws.
  const CConfigZuvo defaults;
  out.NonBundledScenes = j.value("NonBundledScenes", defaults.NonBundledScenes);
  out.UseBundles = j.value("UseBundles", defaults.UseBundles);
  out.BundleOfflineMode = j.value("BundleOfflineMode", defaults.BundleOfflineMode);
  out.AllowBundlePAD = j.value("AllowBundlePAD", defaults.AllowBundlePAD);
  out.EnableLogs = j.value("EnableLogs", defaults.EnableLogs);
  out.EnableTestMaterials = j.value("EnableTestMaterials", defaults.EnableTestMaterials);
  out.AsyncBundleAssetLoadDelay = j.value("AsyncBundleAssetLoadDelay", defaults.AsyncBundleAssetLoadDelay);
  out.UseResourcesManager = j.value("UseResourcesManager", defaults.UseResourcesManager);
  out.AndroidStoreURL = j.value("AndroidStoreURL", defaults.AndroidStoreURL);
  out.IosStoreURL = j.value("IosStoreURL", defaults.IosStoreURL);
  out.DesktopStoreURL = j.value("DesktopStoreURL", defaults.DesktopStoreURL);
}

}  // namespace ZuvoEngine
