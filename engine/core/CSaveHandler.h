#pragma once
// The encrypted save file: one record, serialised to compact JSON, encrypted with AES-256-CBC
// and stored after a 24-byte header that lets a damaged or foreign file be recognised.
//
// File layout (integers little-endian, signed 32-bit):
//   0  12  filler, random on every save, never read
//   12  4  total length of the file in bytes
//   16  4  format version (GetVersion of the writing handler)
//   20  4  n = byte length of the IV text
//   24  n  IV text: Base64 of the 16-byte initialisation vector
//   24+n   ciphertext text: Base64 of the AES ciphertext, to the end of the file
//
// Every outcome is reported as an SSaveHandlerInfo; no exception leaves Save or Load.
// Main thread only.

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/io/Json.h"

namespace ZuvoEngine {

enum class ESaveHandlerResult : std::int32_t {
  None = 0,
  NoProblemDetected = 1,  // saved, or read and decrypted
  FileDoesNotExist = 2,   // no file at the path
  FileCorrupted = 3,      // header checks failed, or the JSON gave no object
  NotEnoughSpace = 4,     // too little free storage; nothing was written
  UnknownProblem = 5,     // an exception occurred (I/O, decoding, decryption, parsing); logged
};

// The member's name ("FileCorrupted"), or "" for a value that is no member.
std::string_view ToString(ESaveHandlerResult result);

struct SSaveHandlerInfo {
  static constexpr std::int32_t NoVersion = std::numeric_limits<std::int32_t>::min();

  explicit SSaveHandlerInfo(ESaveHandlerResult result) : Result(result) {}
  SSaveHandlerInfo(ESaveHandlerResult result, std::int32_t version) : Result(result), Version(version) {}

  // An UnknownProblem where the file was never examined: no usable key text is configured,
  // something other than a file is at its path, or it could not be opened or read whole
  // (permissions, I/O). Nothing is known against the file then, so it must be neither kept
  // aside nor replaced.
  static SSaveHandlerInfo NotReadable() {
    SSaveHandlerInfo info(ESaveHandlerResult::UnknownProblem);
    info.NotRead = true;
    return info;
  }

  ESaveHandlerResult Result = ESaveHandlerResult::None;
  // The format version read from the file, or NoVersion when none is known.
  std::int32_t Version = NoVersion;
  // See NotReadable. False for every other outcome: a file that was read whole and failed its
  // own checks (header, decryption, JSON) is damaged.
  bool NotRead = false;
};

namespace detail {
// Records whose to_json/from_json are written for nlohmann::ordered_json keep their members in
// declaration order in the saved text; other records go through nlohmann::json.
template <class T>
concept OrderedJsonRecord = requires(nlohmann::ordered_json& out, const nlohmann::ordered_json& in,
                                     const T& value, T& target) {
  nlohmann::adl_serializer<T>::to_json(out, value);
  nlohmann::adl_serializer<T>::from_json(in, target);
};
template <class T>
using RecordJson = std::conditional_t<OrderedJsonRecord<T>, nlohmann::ordered_json, nlohmann::json>;
}  // namespace detail

class CSaveHandler {
 public:
  static constexpr const char* SaveFilePath = "GameSave";

  static constexpr int SaveIndexGarbage = 0;
  static constexpr int GarbageSize = 12;
  static constexpr int SaveIndexFileLength = 12;
  static constexpr int FileLengthSize = 4;
  static constexpr int SaveIndexVersion = 16;
  static constexpr int VersionSize = 4;
  static constexpr int SaveIndexIVLength = 20;
  static constexpr int IVLengthSize = 4;
  static constexpr int SaveIndexIV = 24;

  // Length of the key text the password is built from.
  static constexpr std::size_t KeyTextLength = 40;
  // Suffix of the copy that KeepUnreadableFile makes of a file that could not be read.
  static constexpr const char* UnreadableSuffix = ".unreadable";

  struct SEncryptedTextAES {
    std::string IV;             // Base64 of the initialisation vector
    std::string EncryptedText;  // Base64 of the ciphertext
  };

  CSaveHandler() = default;
  virtual ~CSaveHandler() = default;
  CSaveHandler(const CSaveHandler&) = default;
  CSaveHandler& operator=(const CSaveHandler&) = default;

  virtual int GetVersion() const { return 0; }
  // The persistent data folder joined with "GameSave".
  virtual std::string GetDirectoryPath() const;
  // The configured 40-character text the password is built from; empty when none is configured,
  // in which case every save and load fails with UnknownProblem (logged) without touching the
  // file or its folder.
  virtual std::string_view GetSaveKeyText() const { return {}; }

  std::string GetFilePath(const std::string& fileName) const;

  // Writes `data` to the file: serialise, encrypt, build the header, and replace the file
  // atomically when there is enough free storage.
  template <class T>
  SSaveHandlerInfo Save(const T& data, const std::string& fileName) const;

  // Reads, checks the header and the version, decrypts and parses into `result`. On any
  // failure `result` holds a default T. The decrypted text is outside input: a text nested
  // deeper or longer than platform::Json's limits is FileCorrupted (logged), not parsed.
  template <class T>
  SSaveHandlerInfo Load(const std::string& fileName, T& result) const;

  // Reads, checks and decrypts to the JSON text without parsing; this form does not check the
  // version (a record of another format version can still be recovered). Something other than a
  // regular file at the path (a folder, a pipe) is not opened: NotReadable, as is a file that
  // cannot be read.
  SSaveHandlerInfo Load(const std::string& fileName, std::string& rawJson) const;
  SSaveHandlerInfo Load(const std::string& fileName, std::string& rawJson, bool checkVersion) const;

  // Moves a damaged save file out of the way before a new record replaces it: it becomes
  // "<file>.unreadable", or "<file>.unreadable.1", ".2", ... when that exists, so no earlier
  // copy is lost (platform::Files::KeepAside). The kept path is logged and given in `keptPath`.
  // NoProblemDetected when the file was kept, FileDoesNotExist when there was none, and
  // UnknownProblem (logged) when it could not be moved: then the caller must not write the file.
  SSaveHandlerInfo KeepUnreadableFile(const std::string& fileName, std::string& keptPath) const;
  SSaveHandlerInfo KeepUnreadableFile(const std::string& fileName) const;

  // The password: the key text's characters picked in a fixed order. Throws
  // std::invalid_argument unless `keyText` is 40 ASCII characters.
  static std::string BuildPassword(std::string_view keyText);

  // AES-256-CBC with PKCS#7 padding and a new random IV. The key is the password's UTF-8
  // bytes cut to 32 bytes, or padded with zero bytes when shorter. Both throw on failure.
  static SEncryptedTextAES Encrypt(std::string_view plainText, std::string_view password);
  static std::string Decrypt(std::string_view encryptedText, std::string_view iv, std::string_view password);
  static std::string Decrypt(const SEncryptedTextAES& encrypted, std::string_view password);

  // True when the device's free storage in whole megabytes exceeds ceil(bytes / 1,000,000).
  static bool IsEnoughSpace(const std::string& filePath, long long bytes);

  // 12 random filler bytes for the header.
  static std::array<std::uint8_t, GarbageSize> GetGarbage();

 private:
  SSaveHandlerInfo SaveJson(const std::string& json, const std::string& fileName) const;
  // Logs that the decrypted record of the file is refused and gives FileCorrupted.
  static SSaveHandlerInfo LogDamagedRecord(const std::string& fileName, std::string_view why, std::int32_t version);
  // Logs the exception of an operation and gives UnknownProblem.
  static SSaveHandlerInfo LogFailure(std::string_view operation, const std::string& fileName,
                                     std::exception_ptr error);
};

template <class T>
SSaveHandlerInfo CSaveHandler::Save(const T& data, const std::string& fileName) const {
  std::string json;
  try {
    json = detail::RecordJson<T>(data).dump();
  } catch (...) {
    return LogFailure("Save", fileName, std::current_exception());
  }
  return SaveJson(json, fileName);
}

template <class T>
SSaveHandlerInfo CSaveHandler::Load(const std::string& fileName, T& result) const {
  result = T{};
  std::string json;
  const SSaveHandlerInfo info = Load(fileName, json, true);
  if (info.Result != ESaveHandlerResult::NoProblemDetected) return info;
  if (const std::string over = platform::Json::CheckLimits(json); !over.empty()) {
    return LogDamagedRecord(fileName, over, info.Version);
  }
  try {
    const auto parsed = detail::RecordJson<T>::parse(json);
    if (parsed.is_null()) return SSaveHandlerInfo(ESaveHandlerResult::FileCorrupted, info.Version);
    T loaded = parsed.template get<T>();
    result = std::move(loaded);
  } catch (...) {
    return LogFailure("Load", fileName, std::current_exception());
  }
  return info;
}

}  // namespace ZuvoEngine
