// Fuzz target for reading save files: any bytes on disk must give a result value, never a
// crash, a read outside the file, a leak or undefined behaviour.
//
// The first input byte picks what the rest is:
//   0: the whole save file, as found on disk;
//   1: the JSON text of a well-formed save file (exercises decryption and parsing);
//   2: a well-formed save file with its header overwritten by the next bytes;
//   3: a Base64 text, decoded on its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/CSaveHandler.h"
#include "platform/core/Log.h"
#include "platform/io/Base64.h"
#include "platform/io/Files.h"

namespace {

struct Record {
  std::string Name;
  int Level = 0;
  std::vector<int> Units;
};
void to_json(nlohmann::ordered_json& j, const Record& r) {
  j["Name"] = r.Name;
  j["Level"] = r.Level;
  j["Units"] = r.Units;
}
void from_json(const nlohmann::ordered_json& j, Record& r) {
  j.at("Name").get_to(r.Name);
  j.at("Level").get_to(r.Level);
  j.at("Units").get_to(r.Units);
}

class FuzzSaveHandler : public ZuvoEngine::CSaveHandler {
 public:
  int GetVersion() const override { return 2; }
  std::string_view GetSaveKeyText() const override { return "0123456789abcdefghijABCDEFGHIJ!#$%&()*+,"; }
};

constexpr const char* kFile = "PlayerData.bin";

std::vector<std::uint8_t> WellFormedFile(const FuzzSaveHandler& handler, std::string_view json) {
  const auto encrypted = ZuvoEngine::CSaveHandler::Encrypt(json, ZuvoEngine::CSaveHandler::BuildPassword(handler.GetSaveKeyText()));
  const std::size_t total = 24 + encrypted.IV.size() + encrypted.EncryptedText.size();
  std::vector<std::uint8_t> bytes(total, 0);
  const auto put = [&](std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(12, static_cast<std::uint32_t>(total));
  put(16, static_cast<std::uint32_t>(handler.GetVersion()));
  put(20, static_cast<std::uint32_t>(encrypted.IV.size()));
  std::memcpy(bytes.data() + 24, encrypted.IV.data(), encrypted.IV.size());
  std::memcpy(bytes.data() + 24 + encrypted.IV.size(), encrypted.EncryptedText.data(), encrypted.EncryptedText.size());
  return bytes;
}

void LoadEveryWay(const FuzzSaveHandler& handler, const std::vector<std::uint8_t>& file) {
  const std::string path = handler.GetFilePath(kFile);
  if (!platform::Files::WriteAllBytes(path, file.data(), file.size())) std::abort();
  Record record;
  (void)handler.Load(kFile, record);
  std::string raw;
  (void)handler.Load(kFile, raw);
  (void)handler.Load(kFile, raw, true);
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
  if (!platform::Files::CreateDirectory(FuzzSaveHandler().GetDirectoryPath())) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const FuzzSaveHandler handler;
  const std::uint8_t mode = data[0] % 4;
  const std::vector<std::uint8_t> rest(data + 1, data + size);
  switch (mode) {
    case 0:
      LoadEveryWay(handler, rest);
      break;
    case 1:
      LoadEveryWay(handler, WellFormedFile(handler, std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size())));
      break;
    case 2: {
      std::vector<std::uint8_t> file = WellFormedFile(handler, R"({"Name":"Ada","Level":7,"Units":[1,2,3]})");
      if (!rest.empty()) std::memcpy(file.data(), rest.data(), std::min<std::size_t>(rest.size(), 24));
      if (rest.size() > 24) file.insert(file.end(), rest.begin() + 24, rest.end());
      LoadEveryWay(handler, file);
      break;
    }
    default: {
      const auto decoded = platform::Base64::Decode(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
      if (decoded && platform::Base64::Encode(*decoded).size() != rest.size()) std::abort();
      break;
    }
  }
  return 0;
}
