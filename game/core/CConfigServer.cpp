/*
 * Builds the server settings in force from two layers: the configuration asset, then an optional
 * JSON file whose members replace those of the asset. UseFile parses the file, tries it on a
 * default object and only then keeps it; Current merges both layers on first use and caches the
 * result. Both share the two pointers below, and a new file drops the cache so that the next
 * Current call merges again. References obtained from Current before that must not be used
 * afterwards.
 */
#include "game/core/CConfigServer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/JsonNumber.h"

namespace Cobaltfern {
namespace {

// The accepted file stays as JSON, not as a CConfigServer, so that the merge can tell a member
// left out from one set to its default.
std::unique_ptr<nlohmann::json> gFile;
std::unique_ptr<CConfigServer> gCurrent;

bool IsWebAddress(const std::string& text) {
  return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

// Like the other Read helpers here, leaves the target alone when the key is missing and throws
// when the value has the wrong type.
void ReadBool(const nlohmann::json& j, const char* key, bool& out) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_boolean()) throw std::invalid_argument(fmt::format("\"{}\" {} is not true or false", key, it->dump()));
  out = it->get<bool>();
}

void ReadText(const nlohmann::json& j, const char* key, std::string& out) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_string()) throw std::invalid_argument(fmt::format("\"{}\" {} is not a text", key, it->dump()));
  out = it->get<std::string>();
}

// An empty text is accepted, so a file can clear an address. The target is assigned only after the
// check.
void ReadAddress(const nlohmann::json& j, const char* key, std::string& out) {
  std::string text = out;
  ReadText(j, key, text);
  if (!text.empty() && !IsWebAddress(text)) {
    throw std::invalid_argument(fmt::format("\"{}\" \"{}\" is not an http or https address", key, text));
  }
  out = std::move(text);
}

void ReadPort(const nlohmann::json& j, const char* key, int& out) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  const std::optional<int> port = platform::Json::WholeNumber<int>(*it);
  // Both ends are valid: 0 and 65535 pass, -1, 65536 and 80.5 throw.
  if (!port || *port < 0 || *port > 65535) {
    throw std::out_of_range(fmt::format("\"{}\" {} is not a port (0 to 65535)", key, it->dump()));
  }
  out = *port;
}

}  // namespace

void from_json(const nlohmann::json& j, CConfigServer& out) {
  if (!j.is_object()) throw std::invalid_argument("is not a JSON object");
  ReadBool(j, "connectionCheck", out.connectionCheck);
  if (const auto it = j.find("connectionCheckInterval"); it != j.end()) {
    // The range is tested on the double, before narrowing to float, and in negated form so that
    // NaN would fail too.
    if (!it->is_number() || !(it->get<double>() >= 0.5 && it->get<double>() <= 86400.0)) {
      throw std::out_of_range(fmt::format("\"connectionCheckInterval\" {} is not 0.5 to 86400 seconds", it->dump()));
    }
    out.connectionCheckInterval = it->get<float>();
  }
  if (const auto it = j.find("webServers"); it != j.end()) {
    if (!it->is_array() || it->empty()) throw std::invalid_argument("\"webServers\" is not a list of addresses");
    // Collected in a local list so that a bad entry throws before the old servers are replaced.
    // The file's list replaces the earlier one as a whole; the two are not joined.
    std::vector<std::string> servers;
    for (const nlohmann::json& entry : *it) {
      if (!entry.is_string() || !IsWebAddress(entry.get<std::string>())) {
        throw std::invalid_argument(fmt::format("\"webServers\" entry {} is not an http or https address", entry.dump()));
      }
      servers.push_back(entry.get<std::string>());
    }
    out.webServers = std::move(servers);
  }
  ReadBool(j, "serverClient", out.serverClient);
  ReadAddress(j, "networkAuthorityUrl", out.networkAuthorityUrl);
  if (const auto it = j.find("serverType"); it != j.end()) {
    // A value that is not text becomes an empty name and ends in the last branch, where the
    // message shows what was written.
    const std::string name = it->is_string() ? it->get<std::string>() : std::string();
    if (name == "None") {
      out.serverType = ZuvoEngine::EServerType::None;
    } else if (name == "Master") {
      out.serverType = ZuvoEngine::EServerType::Master;
    } else if (name == "Develop") {
      out.serverType = ZuvoEngine::EServerType::Develop;
    } else {
      throw std::invalid_argument(fmt::format("\"serverType\" {} is not None, Master or Develop", it->dump()));
    }
  }
  ReadBool(j, "localServer", out.localServer);
  ReadText(j, "developHostNameOrAddress", out.developHostNameOrAddress);
  ReadPort(j, "developPort", out.developPort);
  ReadText(j, "masterHostNameOrAddress", out.masterHostNameOrAddress);
  ReadPort(j, "masterPort", out.masterPort);
  ReadPort(j, "masterApprovalPort", out.masterApprovalPort);
  ReadAddress(j, "cdnUrl", out.cdnUrl);
}

const CConfigServer& CConfigServer::Current() {
  if (!gCurrent) {
    auto merged = std::make_unique<CConfigServer>();
    // Without an asset the built-in defaults are the lower layer.
    if (const CConfigServer* asset = Instance()) *merged = *asset;
    // The file was checked whole when it was read; applying it to the asset cannot fail.
    if (gFile) from_json(*gFile, *merged);
    gCurrent = std::move(merged);
  }
  return *gCurrent;
}

bool CConfigServer::UseFile(const std::string& path, std::string& error) {
  const std::optional<std::string> text = platform::Files::FileExists(path) ? platform::Files::ReadAllText(path) : std::nullopt;
  if (!text) {
    error = fmt::format("cannot read {}", path);
    return false;
  }
  std::optional<nlohmann::json> doc = platform::Json::Parse(*text, error);
  if (!doc) {
    error = fmt::format("{} {}", path, error);
    return false;
  }
  try {
    // A throwaway object takes the trial read, so a file refused halfway changes no settings in
    // use.
    CConfigServer check;
    from_json(*doc, check);
  } catch (const std::exception& e) {
    error = fmt::format("{}: {}", path, e.what());
    return false;
  }
  // Reached only after every check has passed: a failed call keeps the previous file and the
  // cached settings.
  gFile = std::make_unique<nlohmann::json>(std::move(*doc));
  gCurrent.reset();
  return true;
}

// Drops both the file and the merged settings; clearing the file alone would leave its values in
// the cache.
void CConfigServer::ResetForTests() {
  gFile.reset();
  gCurrent.reset();
}

}  // namespace Cobaltfern
