#pragma once
// The game server client: finds the address of the game server (the main server or, for an
// application version under review, the approval server) from a version table on the content
// address, resolves host names, and reads the server status document. Every outcome reaches the
// caller's callback; nothing throws. The documents come from outside and are read within size
// limits; a document that is not what it should be is logged and counts as a failed request.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace ZuvoEngine {

enum class EServerType : std::uint8_t { None = 0, Master = 1, Develop = 2 };
enum class EServerDb : std::int32_t { None = 0, Develop = 1, Master = 2, MasterApproval = 3 };
enum class EServerSubType : std::int32_t { None = 0, Main = 1, Approval = 2 };

const char* EServerDbName(EServerDb value);
const char* EServerSubTypeName(EServerSubType value);

class CServerConfig {
 public:
  CServerConfig(std::string ip, int port, EServerDb serverDb, EServerSubType subType);

  std::string Ip;    // the address in text form ("10.0.0.7", "::1")
  std::string Host;  // the same text, kept apart as the connection code reads it
  int Port = 0;
  EServerDb ServerDb = EServerDb::None;
  EServerSubType SubType = EServerSubType::None;

  // "Ip: 10.0.0.7, Host: 10.0.0.7, Port: 7777, ServerDb: Master, SubType: Main".
  std::string ToString() const;
};

// A row of the version table.
struct CVersionServerConfig {
  std::string MinVersion;
  bool Approval = false;
};

// "/Data/VersionServerConfig.json": the version table in order.
struct SVersionServerConfigWrapper {
  std::vector<CVersionServerConfig> data;

  // The first row whose MinVersion is a version at or above `appVersion`; none when no row is.
  // A row whose MinVersion is no version is skipped.
  std::optional<CVersionServerConfig> GetConfigForVersion(std::string_view appVersion) const;

  // Reads the document. Rows that are not objects, or whose members have the wrong types, are
  // skipped with a log line; a document that is not JSON, too large or deep, or has no "data"
  // array gives nothing, with the reason in `error`.
  static std::optional<SVersionServerConfigWrapper> Parse(std::string_view text, std::string& error);
};

// "/Data/ServerStatus.json".
struct SServerStatusData {
  bool status = false;
  // Nothing, with the reason in `error`, unless the document is an object with a boolean "status".
  static std::optional<SServerStatusData> Parse(std::string_view text, std::string& error);
};

// A version text: two to four dotted whole numbers ("1.2", "1.2.0", "1.2.0.7"), compared
// component by component with a missing component below 0 (so 1.2 < 1.2.0). Nothing for any
// other text.
struct SVersionNumber {
  int components[4] = {-1, -1, -1, -1};
  static std::optional<SVersionNumber> Parse(std::string_view text);
  friend auto operator<=>(const SVersionNumber& a, const SVersionNumber& b) {
    for (int i = 0; i < 4; ++i) {
      if (a.components[i] != b.components[i]) return a.components[i] <=> b.components[i];
    }
    return 0 <=> 0;
  }
  friend bool operator==(const SVersionNumber&, const SVersionNumber&) = default;
};

class CZuvoServer : public platform::Component {
 public:
  enum class EErrorState : std::int32_t { None = 0, Ok = 1, CantResolveHost = 2, IpRequestFailed = 3 };

  using ConfigCallback = std::function<void(EErrorState, const std::optional<CServerConfig>&)>;
  using StatusCallback = std::function<void(bool succeeded, bool status)>;

  static constexpr const char* VersionConfigPath = "/Data/VersionServerConfig.json";
  static constexpr const char* ServerStatusPath = "/Data/ServerStatus.json";
  // Seconds (real time) a document request may take, and the largest document read.
  static constexpr float RequestTimeout = 10.0f;
  static constexpr std::size_t MaxDocumentBytes = 64 * 1024;

  void Init(std::string version, EServerType serverType, bool localServer, std::string developHostNameOrAddress,
            int developPort, std::string masterHostNameOrAddress, int masterPort, int masterApprovalPort,
            std::string cdnUrl);

  // A routine for the caller to run (on any component); the callback gets exactly one outcome
  // when the routine runs to its end. The routine works on a copy of the settings, so it does
  // not depend on this component staying alive.
  platform::Routine GetServerConfig(ConfigCallback callback) const;
  // Runs on this component; the callback gets (request succeeded, status).
  void GetServerStatus(StatusCallback callback);

  static const char* ErrorStateName(EErrorState state);

  struct Settings {
    std::string version;
    EServerType serverType = EServerType::None;
    bool localServer = false;
    std::string developHostNameOrAddress;
    int developPort = 0;
    std::string masterHostNameOrAddress;
    int masterPort = 0;
    int masterApprovalPort = 0;
    std::string cdnUrl;
  };
  const Settings& settings() const { return settings_; }

 private:
  static platform::Routine ServerConfigRoutine(Settings settings, ConfigCallback callback);
  static platform::Routine ServerStatusRoutine(std::string url, StatusCallback callback);

  Settings settings_;
};

}  // namespace ZuvoEngine
