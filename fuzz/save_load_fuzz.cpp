// Fuzz target for the player's save: the real record (CPlayerDataSerialized) in the real
// container (CSaveHandlerCobaltfern with the shipped key), loaded the way the player data
// manager loads it, then saved and loaded again. Any bytes must give a result value, never a
// crash, a read outside the file, a leak or undefined behaviour; and a record that loads must
// come back the same after it is saved.
//
// The first input byte picks what the rest is:
//   0: the whole save file, as found on disk;
//   1: the decrypted JSON text of the record, put in a well-formed file;
//   2: a Base64 text, decoded on its own.
// Seeds (fuzz/corpus): a new player's file and a rich one, each as a file and as its JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/core/CSaveHandler.h"
#include "game/core/CPlayerDataSerialized.h"
#include "game/core/CSaveHandlerCobaltfern.h"
#include "platform/core/Log.h"
#include "platform/io/Base64.h"
#include "platform/io/Files.h"

namespace {

using Cobaltfern::CPlayerDataSerialized;
using Cobaltfern::CSaveHandlerCobaltfern;
using ZuvoEngine::ESaveHandlerResult;
using ZuvoEngine::SSaveHandlerInfo;

constexpr const char* kFile = CSaveHandlerCobaltfern::FileName;

const CSaveHandlerCobaltfern& Handler() {
  static const CSaveHandlerCobaltfern handler;
  return handler;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

// The file the handler's Save writes, built in memory around `json` (a test of the header
// layout lives in the unit tests; the fuzzer only needs the bytes).
std::vector<std::uint8_t> WellFormedFile(std::string_view json) {
  const auto encrypted =
      ZuvoEngine::CSaveHandler::Encrypt(json, ZuvoEngine::CSaveHandler::BuildPassword(Handler().GetSaveKeyText()));
  const std::size_t total = 24 + encrypted.IV.size() + encrypted.EncryptedText.size();
  std::vector<std::uint8_t> bytes(total, 0);
  const auto put = [&](std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(12, static_cast<std::uint32_t>(total));
  put(16, static_cast<std::uint32_t>(CSaveHandlerCobaltfern::Version));
  put(20, static_cast<std::uint32_t>(encrypted.IV.size()));
  std::memcpy(bytes.data() + 24, encrypted.IV.data(), encrypted.IV.size());
  std::memcpy(bytes.data() + 24 + encrypted.IV.size(), encrypted.EncryptedText.data(), encrypted.EncryptedText.size());
  return bytes;
}

// The manager's load: the record of this version, else the raw text read member by member.
bool LoadRecord(CPlayerDataSerialized& record) {
  const SSaveHandlerInfo info = Handler().Load(kFile, record);
  Check(!info.NotRead);  // the file is a regular, readable file
  if (info.Result == ESaveHandlerResult::NoProblemDetected) return true;
  Check(record == CPlayerDataSerialized{});
  std::string raw;
  const SSaveHandlerInfo rawInfo = Handler().Load(kFile, raw);
  Check(!rawInfo.NotRead);
  if (rawInfo.Result != ESaveHandlerResult::NoProblemDetected) {
    Check(raw.empty());
    return false;
  }
  try {
    record = Cobaltfern::ParsePlayerDataSerialized(raw);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void LoadSaveAndReload(const std::vector<std::uint8_t>& file) {
  const std::string path = Handler().GetFilePath(kFile);
  Check(platform::Files::WriteAllBytes(path, file.data(), file.size()));
  CPlayerDataSerialized record;
  if (!LoadRecord(record)) return;

  // Saved as the game saves it, the record reads back unchanged, through the text and through
  // the file (the handler's own Save and Load).
  const std::string text = nlohmann::ordered_json(record).dump();
  Check(Cobaltfern::ParsePlayerDataSerialized(text) == record);
  Check(Handler().Save(record, kFile).Result == ESaveHandlerResult::NoProblemDetected);
  CPlayerDataSerialized reloaded;
  const SSaveHandlerInfo info = Handler().Load(kFile, reloaded);
  Check(info.Result == ESaveHandlerResult::NoProblemDetected && info.Version == CSaveHandlerCobaltfern::Version);
  Check(reloaded == record);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // scripts/fuzz.sh passes a folder it removes afterwards; else make one.
  static char pattern[] = "/tmp/cobaltfern-fuzz.XXXXXX";
  const char* env = std::getenv("COBALTFERN_FUZZ_DATA_DIR");
  const char* dir = (env != nullptr && *env != '\0') ? env : ::mkdtemp(pattern);
  if (dir == nullptr) std::abort();
  platform::Files::SetPersistentDataPath(dir);
  platform::Log::SetStderrLevel(platform::LogLevel::Exception);
  // The shipped key: without it nothing could be read and the fuzzer would test nothing.
  if (!Handler().HasSaveKey()) std::abort();
  if (!platform::Files::CreateDirectory(Handler().GetDirectoryPath())) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0] % 3;
  const std::vector<std::uint8_t> rest(data + 1, data + size);
  const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
  switch (mode) {
    case 0:
      LoadSaveAndReload(rest);
      break;
    case 1:
      LoadSaveAndReload(WellFormedFile(text));
      break;
    default: {
      const auto decoded = platform::Base64::Decode(text);
      if (decoded) Check(platform::Base64::Encode(*decoded).size() == rest.size());
      break;
    }
  }
  return 0;
}
