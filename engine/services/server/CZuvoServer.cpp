/*
 * Finds out which address, port and database the game server has, and whether it is up. Init
 * stores the settings that both requests read; each then runs as a routine and answers through its
 * callback. The configuration comes by one of three paths: this device's own address, the develop
 * host, or for master a downloaded version table that chooses between master and approval. The
 * paths fill the same four locals, which are checked together at the end before a configuration is
 * built.
 */
#include "engine/services/server/CZuvoServer.h"

#include <charconv>
#include <memory>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/io/Json.h"
#include "platform/net/Dns.h"
#include "platform/net/WebRequest.h"

namespace ZuvoEngine {
namespace {

// The parser and the download in GetDocument share the byte figure, so a change to
// MaxDocumentBytes moves both.
constexpr platform::Json::Limits kDocumentLimits{16, CZuvoServer::MaxDocumentBytes};

platform::net::WebRequest GetDocument(const std::string& url) {
  platform::net::WebRequestOptions options;
  options.timeoutSeconds = CZuvoServer::RequestTimeout;
  options.maxBytes = CZuvoServer::MaxDocumentBytes;
  return platform::net::WebRequest::Get(url, options);
}

// The first IPv4 address when there is one (the game server speaks IPv4), else the first.
std::string FirstAddress(const platform::net::HostLookup& lookup) {
  for (const std::string& address : lookup.Addresses()) {
    // A colon appears in the text form of IPv6 addresses and not in dotted IPv4.
    if (address.find(':') == std::string::npos) return address;
  }
  // A lookup without addresses gives an empty string, which ServerConfigRoutine turns into
  // IpRequestFailed in its final check.
  return lookup.Addresses().empty() ? std::string() : lookup.Addresses().front();
}

}  // namespace

// A value without a case of its own prints as "None", so a new enumerator needs a case here to
// show up in the logs; the two name functions below work the same way.
const char* EServerDbName(EServerDb value) {
  switch (value) {
    case EServerDb::Develop: return "Develop";
    case EServerDb::Master: return "Master";
    case EServerDb::MasterApproval: return "MasterApproval";
    default: return "None";
  }
}

const char* EServerSubTypeName(EServerSubType value) {
  switch (value) {
    case EServerSubType::Main: return "Main";
    case EServerSubType::Approval: return "Approval";
    default: return "None";
  }
}

const char* CZuvoServer::ErrorStateName(EErrorState state) {
  switch (state) {
    case EErrorState::Ok: return "Ok";
    case EErrorState::CantResolveHost: return "CantResolveHost";
    case EErrorState::IpRequestFailed: return "IpRequestFailed";
    default: return "None";
  }
}

CServerConfig::CServerConfig(std::string ip, int port, EServerDb serverDb, EServerSubType subType)
    : Ip(std::move(ip)), Port(port), ServerDb(serverDb), SubType(subType) {
  // Copied from the member because the parameter has already been moved from. Host therefore holds
  // the resolved address, not the name it was looked up by.
  Host = Ip;
}

std::string CServerConfig::ToString() const {
  return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}", "Ip", Ip, "Host", Host, "Port", Port,
                     "ServerDb", EServerDbName(ServerDb), "SubType", EServerSubTypeName(SubType));
}

std::optional<SVersionNumber> SVersionNumber::Parse(std::string_view text) {
  SVersionNumber version;
  int count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    // For "1.20" the first part is "1" and start moves to 2; no further dot is found, so the
    // second part is the remaining "20" and the loop ends.
    const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // The count test stops a fifth part before it is written past the four components. The digit
    // test is needed because from_chars would accept a leading minus sign.
    if (count == 4 || part.empty() || part.front() < '0' || part.front() > '9') return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The error code catches numbers too large for an int, and the end pointer catches leftovers
    // such as the "b" in "2b".
    if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    version.components[count++] = value;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (count < 2) return std::nullopt;
  return version;
}

// The first row in document order whose MinVersion is at or above the application's version wins.
// With rows 1.5 and 2.0, version 1.7 gets the 2.0 row and 2.1 gets none. Rows are not sorted here,
// so their order in the table matters.
std::optional<CVersionServerConfig> SVersionServerConfigWrapper::GetConfigForVersion(std::string_view appVersion) const {
  const std::optional<SVersionNumber> app = SVersionNumber::Parse(appVersion);
  if (!app) return std::nullopt;
  for (const CVersionServerConfig& row : data) {
    const std::optional<SVersionNumber> min = SVersionNumber::Parse(row.MinVersion);
    // A row whose MinVersion cannot be parsed is passed over and the search goes on.
    if (min && *min >= *app) return row;
  }
  return std::nullopt;
}

std::optional<SVersionServerConfigWrapper> SVersionServerConfigWrapper::Parse(std::string_view text, std::string& error) {
  const std::optional<nlohmann::json> doc = platform::Json::Parse(text, error, kDocumentLimits);
  if (!doc) return std::nullopt;
  if (!doc->is_object()) {
    // Worded as the end of a sentence, since the caller logs it right after "The version table
    // from" and the address.
    error = "is not a JSON object";
    return std::nullopt;
  }
  const auto rows = doc->find("data");
  if (rows == doc->end() || !rows->is_array()) {
    error = "has no \"data\" array";
    return std::nullopt;
  }
  SVersionServerConfigWrapper table;
  std::size_t index = 0;
  for (const nlohmann::json& row : *rows) {
    const auto min = row.is_object() ? row.find("MinVersion") : row.end();
    const auto approval = row.is_object() ? row.find("Approval") : row.end();
    // The order of these tests matters: the iterators are dereferenced only once the row is known
    // to be an object that has the field. A missing Approval is accepted and read as false, but
    // one of another type rejects the row. A bad row costs only itself, not the whole table.
    if (!row.is_object() || min == row.end() || !min->is_string() ||
        (approval != row.end() && !approval->is_boolean())) {
      platform::Log::Warning("Version table row {} is not a row (MinVersion text, Approval true or false): {}; it is skipped",
                             index, row.dump().substr(0, 200));
    } else {
      table.data.push_back({min->get<std::string>(), approval != row.end() && approval->get<bool>()});
    }
    // Skipped rows count too, so the number in the warning is the row's place in the document.
    ++index;
  }
  return table;
}

std::optional<SServerStatusData> SServerStatusData::Parse(std::string_view text, std::string& error) {
  const std::optional<nlohmann::json> doc = platform::Json::Parse(text, error, kDocumentLimits);
  if (!doc) return std::nullopt;
  const auto status = doc->is_object() ? doc->find("status") : doc->end();
  // Only a JSON true or false passes; 1 or "true" is refused.
  if (!doc->is_object() || status == doc->end() || !status->is_boolean()) {
    error = "has no \"status\" true or false";
    return std::nullopt;
  }
  return SServerStatusData{status->get<bool>()};
}

void CZuvoServer::Init(std::string version, EServerType serverType, bool localServer, std::string developHostNameOrAddress,
                       int developPort, std::string masterHostNameOrAddress, int masterPort, int masterApprovalPort,
                       std::string cdnUrl) {
  // Values are matched by position, so this order must follow the fields of Settings; two swapped
  // ports or host names would still compile.
  settings_ = Settings{std::move(version),         serverType, localServer, std::move(developHostNameOrAddress),
                       developPort,                std::move(masterHostNameOrAddress), masterPort, masterApprovalPort,
                       std::move(cdnUrl)};
}

platform::Routine CZuvoServer::GetServerConfig(ConfigCallback callback) const {
  // The routine takes the settings by value, so a later Init does not change a request already
  // under way. It is handed to the caller, whereas GetServerStatus starts its own.
  return ServerConfigRoutine(settings_, std::move(callback));
}

void CZuvoServer::GetServerStatus(StatusCallback callback) {
  // The callback is shared with the routine, so it still hears of a routine that cannot start
  // (an inactive component).
  auto shared = std::make_shared<StatusCallback>(std::move(callback));
  const platform::RoutineHandle started = StartRoutine(ServerStatusRoutine(
      settings_.cdnUrl + ServerStatusPath, [shared](bool succeeded, bool status) {
        // Calling an empty std::function throws, hence the test before each call.
        if (*shared) (*shared)(succeeded, status);
      }));
  if (!started && *shared) (*shared)(false, false);
}

platform::Routine CZuvoServer::ServerConfigRoutine(Settings settings, ConfigCallback callback) {
  // Capturing by reference works because the parameter lives in the routine's frame until the
  // routine ends.
  const auto report = [&callback](EErrorState state, std::optional<CServerConfig> config = std::nullopt) {
    if (callback) callback(state, config);
  };
  // The set-up error below also comes after this wait, so it is not reported in the frame of the
  // request.
  co_await platform::WaitFrames{4};

  if (settings.serverType == EServerType::None) {
    // A set-up error of the caller's, told through the one outcome rather than thrown into a
    // routine nobody may be watching.
    platform::Log::Error("serverType: Nastav si typ serveru v CConfigServer");
    report(EErrorState::IpRequestFailed);
    co_return;
  }

  std::string address;
  int port = 0;
  EServerDb database = EServerDb::None;
  EServerSubType subType = EServerSubType::None;
  // A type other than None and Master takes the develop values.
  const bool master = settings.serverType == EServerType::Master;

  // Tested before the server type, so a local master uses the master port and database on this
  // device's address and skips the version table.
  if (settings.localServer) {
    platform::net::HostLookup lookup = platform::net::Dns::ResolveOwnHost();
    co_await platform::WaitUntil{[&lookup] { return lookup.IsDone(); }};
    if (!lookup.Succeeded()) {
      platform::Log::Error("This device's own address could not be found: {}", lookup.Error());
      report(EErrorState::CantResolveHost);
      co_return;
    }
    address = FirstAddress(lookup);
    port = master ? settings.masterPort : settings.developPort;
    database = master ? EServerDb::Master : EServerDb::Develop;
    subType = EServerSubType::Main;
  } else if (!master) {
    platform::net::HostLookup lookup = platform::net::Dns::Resolve(settings.developHostNameOrAddress);
    co_await platform::WaitUntil{[&lookup] { return lookup.IsDone(); }};
    if (!lookup.Succeeded()) {
      platform::Log::Info("Could not resolve \"{}\": {}", settings.developHostNameOrAddress, lookup.Error());
      report(EErrorState::CantResolveHost);
      co_return;
    }
    address = FirstAddress(lookup);
    port = settings.developPort;
    database = EServerDb::Develop;
    subType = EServerSubType::Main;
  } else {
    // Declared outside the block below so that it outlives it: the row is a copy, while the
    // request and the parsed table are released before the host lookup waits.
    std::optional<CVersionServerConfig> row;
    bool versionParses = false;
    {
      platform::net::WebRequest request = GetDocument(settings.cdnUrl + VersionConfigPath);
      co_await platform::WaitUntil{[&request] { return request.IsDone(); }};
      if (request.Result() != platform::net::WebResult::Success) {
        platform::Log::Info("{}", request.Error());
        platform::Log::Error("Server IP sync failed");
        report(EErrorState::IpRequestFailed);
        co_return;
      }
      std::string error;
      const std::optional<SVersionServerConfigWrapper> table = SVersionServerConfigWrapper::Parse(request.Text(), error);
      if (!table) {
        platform::Log::Error("The version table from {} {}", request.url(), error);
        report(EErrorState::IpRequestFailed);
        co_return;
      }
      // GetConfigForVersion gives nothing both for an unreadable version and for one without a
      // row; parsing here first tells the two apart in the log.
      versionParses = SVersionNumber::Parse(settings.version).has_value();
      if (versionParses) {
        row = table->GetConfigForVersion(settings.version);
        if (!row) {
          platform::Log::Info("The version table has no row for version {}", settings.version);
          report(EErrorState::IpRequestFailed);
          co_return;
        }
      } else {
        // There is no return here: row stays empty, so the address does too, and the final check
        // reports IpRequestFailed.
        platform::Log::Error("The application version \"{}\" is no version", settings.version);
      }
    }
    if (row) {
      // An approval row takes the develop host but the approval port and the MasterApproval
      // database; other rows take the master host, port and database.
      const std::string& host = row->Approval ? settings.developHostNameOrAddress : settings.masterHostNameOrAddress;
      platform::net::HostLookup lookup = platform::net::Dns::Resolve(host);
      co_await platform::WaitUntil{[&lookup] { return lookup.IsDone(); }};
      if (!lookup.Succeeded()) {
        platform::Log::Info("Could not resolve \"{}\": {}", host, lookup.Error());
        report(EErrorState::CantResolveHost);
        co_return;
      }
      address = FirstAddress(lookup);
      port = row->Approval ? settings.masterApprovalPort : settings.masterPort;
      database = row->Approval ? EServerDb::MasterApproval : EServerDb::Master;
      subType = row->Approval ? EServerSubType::Approval : EServerSubType::Main;
    }
  }

  // Catches what the paths above let through: a lookup that succeeded without an address, a port
  // set to 0, or a version that could not be parsed.
  if (address.empty() || port == 0 || database == EServerDb::None || subType == EServerSubType::None) {
    report(EErrorState::IpRequestFailed);
    co_return;
  }
  // Ok is the one outcome that carries a configuration.
  report(EErrorState::Ok, CServerConfig(address, port, database, subType));
}

// The address is taken by value because it is read again after the wait, when the caller's string
// may be gone.
platform::Routine CZuvoServer::ServerStatusRoutine(std::string url, StatusCallback callback) {
  platform::net::WebRequest request = GetDocument(url);
  co_await platform::WaitUntil{[&request] { return request.IsDone(); }};
  bool succeeded = false;
  bool status = false;
  if (request.Result() == platform::net::WebResult::ConnectionError) {
    platform::Log::Info("{}", request.Error());
    platform::Log::Error("Server status request failed");
  } else if (request.Result() != platform::net::WebResult::Success) {
    platform::Log::Info("{}", request.Error());
  } else {
    std::string error;
    // The two answers are separate: a readable document that says the server is down gives (true,
    // false), while a failed request or a bad document gives (false, false).
    if (const std::optional<SServerStatusData> data = SServerStatusData::Parse(request.Text(), error)) {
      succeeded = true;
      status = data->status;
    } else {
      platform::Log::Error("The server status from {} {}", url, error);
    }
  }
  if (callback) callback(succeeded, status);
}

}  // namespace ZuvoEngine
