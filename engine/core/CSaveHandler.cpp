/*
 * SaveJson encrypts a JSON text with AES-256 in CBC mode and stores it behind a binary header of
 * random bytes, total length, format version and IV length; the Base64 IV follows, then the Base64
 * ciphertext up to the end of the file. Load checks the header fields before it cuts out the two
 * texts and decrypts them. Both build the password anew from the configured key text and wipe it
 * on the way out, and both report failures as result codes instead of exceptions.
 * KeepUnreadableFile is for a caller that wants to preserve a file Load could not read before
 * saving again.
 */
#include "engine/core/CSaveHandler.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/io/Base64.h"
#include "platform/io/Files.h"

namespace ZuvoEngine {
namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kIvSize = 16;
constexpr std::size_t kBlockSize = 16;
// How many numbered ".unreadable.N" copies KeepUnreadableFile tries before giving up.
constexpr int kMaxUnreadableCopies = 1000;

// The order in which the key text's characters make up the password. Changing it makes every
// existing save file unreadable.
constexpr std::array<std::uint8_t, CSaveHandler::KeyTextLength> kPasswordOrder = {
    7,  24, 1,  18, 35, 12, 29, 6,  23, 0,  17, 34, 11, 28, 5,  22, 39, 16, 33, 10,
    27, 4,  21, 38, 15, 32, 9,  26, 3,  20, 37, 14, 31, 8,  25, 2,  19, 36, 13, 30};

// Lets every early throw in Encrypt and Decrypt release the OpenSSL context.
struct CipherCtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// Key bytes that are wiped when they go out of scope.
struct Key {
  std::array<unsigned char, kKeySize> bytes{};
  explicit Key(std::string_view password) {
    // Copies at most 32 bytes: a 40-character password contributes its first 32, and a shorter one
    // leaves the remaining key bytes zero. Changing this changes the key, and existing files would
    // no longer decrypt.
    if (!password.empty()) std::memcpy(bytes.data(), password.data(), std::min(password.size(), kKeySize));
  }
  ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
  // Not copyable, so no second set of key bytes is made by accident.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
};

// A password that is wiped when it goes out of scope.
struct Password {
  std::string text;
  ~Password() {
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
  }
};

// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01. The
// caller must have made room for four bytes at the offset, as the index is not checked.
void WriteInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Reverses WriteInt32. The bytes are joined as unsigned, so a set top bit comes out as a negative
// number, which is why Load tests its lengths for being below zero.
std::int32_t ReadInt32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes[offset + static_cast<std::size_t>(i)]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

}  // namespace

std::string_view ToString(ESaveHandlerResult result) {
  switch (result) {
    case ESaveHandlerResult::None: return "None";
    case ESaveHandlerResult::NoProblemDetected: return "NoProblemDetected";
    case ESaveHandlerResult::FileDoesNotExist: return "FileDoesNotExist";
    case ESaveHandlerResult::FileCorrupted: return "FileCorrupted";
    case ESaveHandlerResult::NotEnoughSpace: return "NotEnoughSpace";
    case ESaveHandlerResult::UnknownProblem: return "UnknownProblem";
  }
  // Reached only by a number that matches none of the cases; the text is then empty.
  return {};
}

std::string CSaveHandler::GetDirectoryPath() const {
  return platform::Files::Join(platform::Files::PersistentDataPath(), SaveFilePath);
}

std::string CSaveHandler::GetFilePath(const std::string& fileName) const {
  return platform::Files::Join(GetDirectoryPath(), fileName);
}

// Rethrows the captured exception just to read its message. A null pointer or an exception not
// derived from std::exception keeps the default text. The answer is UnknownProblem whatever the
// cause, so the details are found only in the log.
SSaveHandlerInfo CSaveHandler::LogFailure(std::string_view operation, const std::string& fileName,
                                          std::exception_ptr error) {
  std::string what = "unknown exception";
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  platform::Log::Error("CSaveHandler: {} of \"{}\" failed: {}", operation, fileName, what);
  return SSaveHandlerInfo(ESaveHandlerResult::UnknownProblem);
}

// Unlike the damage checks inside Load, this result carries the format version along with
// FileCorrupted.
SSaveHandlerInfo CSaveHandler::LogDamagedRecord(const std::string& fileName, std::string_view why,
                                                std::int32_t version) {
  platform::Log::Warning("CSaveHandler: the record in \"{}\" is damaged: {}", fileName, why);
  return SSaveHandlerInfo(ESaveHandlerResult::FileCorrupted, version);
}

// Picks the characters in the order of kPasswordOrder: the password starts with keyText[7], then
// keyText[24], then keyText[1]. The length is checked first because the table's indexes reach up
// to 39 and keyText is read without a bounds check.
std::string CSaveHandler::BuildPassword(std::string_view keyText) {
  if (keyText.size() != KeyTextLength) {
    throw std::invalid_argument("the save key text must have 40 characters");
  }
  std::string password(KeyTextLength, '\0');
  for (std::size_t i = 0; i < KeyTextLength; ++i) {
    const char c = keyText[kPasswordOrder[i]];
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
      // The half-built password is wiped by hand here, since it is still a plain string and not
      // yet inside a Password.
      OPENSSL_cleanse(password.data(), password.size());
      throw std::invalid_argument("the save key text must be printable ASCII");
    }
    password[i] = c;
  }
  return password;
}

CSaveHandler::SEncryptedTextAES CSaveHandler::Encrypt(std::string_view plainText, std::string_view password) {
  // OpenSSL takes lengths as int, and padding can add a whole block, so the limit lies one block
  // below INT_MAX.
  if (plainText.size() > static_cast<std::size_t>(INT_MAX) - kBlockSize) {
    throw std::length_error("plain text too large to encrypt");
  }
  // A fresh random IV for each call makes the same text encrypt differently every time. It is not
  // secret, but decryption needs it, so it is returned with the ciphertext.
  std::array<std::uint8_t, kIvSize> iv{};
  platform::Random::FillSecure(iv.data(), iv.size());
  const Key key(password);

  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.bytes.data(), iv.data()) != 1) {
    throw std::runtime_error("AES encryption could not start");
  }
  // Padding adds 1 to 16 bytes: 5 bytes of text become 16, 16 become 32, and an empty text still
  // gives one block. One extra block is therefore always enough room.
  std::vector<std::uint8_t> cipher(plainText.size() + kBlockSize);
  int written = 0;
  if (EVP_EncryptUpdate(ctx.get(), cipher.data(), &written, reinterpret_cast<const unsigned char*>(plainText.data()),
                        static_cast<int>(plainText.size())) != 1) {
    throw std::runtime_error("AES encryption failed");
  }
  int last = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), cipher.data() + written, &last) != 1) {
    throw std::runtime_error("AES encryption failed");
  }
  // Update writes whole blocks and Final adds the padded last one, so the true size is known only
  // now.
  cipher.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
  return {platform::Base64::Encode(iv), platform::Base64::Encode(cipher)};
}

std::string CSaveHandler::Decrypt(std::string_view encryptedText, std::string_view iv, std::string_view password) {
  const std::optional<std::vector<std::uint8_t>> ivBytes = platform::Base64::Decode(iv);
  if (!ivBytes) throw std::runtime_error("the IV is not Base64");
  // OpenSSL reads 16 bytes from the IV pointer without knowing the buffer's size, so a shorter IV
  // would be read past its end.
  if (ivBytes->size() != kIvSize) throw std::runtime_error("the IV is not 16 bytes long");
  const std::optional<std::vector<std::uint8_t>> cipher = platform::Base64::Decode(encryptedText);
  if (!cipher) throw std::runtime_error("the ciphertext is not Base64");
  // Padded CBC output is at least one block long and a multiple of 16, so any other size was not
  // made by Encrypt.
  if (cipher->empty() || cipher->size() % kBlockSize != 0) {
    throw std::runtime_error("the ciphertext is not a whole number of AES blocks");
  }
  const Key key(password);

  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.bytes.data(), ivBytes->data()) != 1) {
    throw std::runtime_error("AES decryption could not start");
  }
  // OpenSSL may ask for up to one block more than the input while decrypting; the surplus is cut
  // off at the end.
  std::string plain(cipher->size() + kBlockSize, '\0');
  int written = 0;
  if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &written, cipher->data(),
                        static_cast<int>(cipher->size())) != 1) {
    throw std::runtime_error("AES decryption failed");
  }
  int last = 0;
  // Final checks and removes the padding, so a wrong key usually shows up here and not in the
  // update before it.
  if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + written, &last) != 1) {
    throw std::runtime_error("AES decryption failed (wrong key or damaged data)");
  }
  plain.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
  return plain;
}

std::string CSaveHandler::Decrypt(const SEncryptedTextAES& encrypted, std::string_view password) {
  return Decrypt(encrypted.EncryptedText, encrypted.IV, password);
}

// Rounds the size up to whole megabytes of 1,000,000 bytes and asks for strictly more than that:
// 1,000,000 bytes count as 1 and need at least 2 free, 1,000,001 count as 2 and need 3. Even a
// size of zero needs 1. The path plays no part in the answer.
bool CSaveHandler::IsEnoughSpace(const std::string& /*filePath*/, long long bytes) {
  const long long neededMB = bytes <= 0 ? 0 : (bytes - 1) / 1'000'000 + 1;
  return platform::Device::FreeStorageMB() > neededMB;
}

std::array<std::uint8_t, CSaveHandler::GarbageSize> CSaveHandler::GetGarbage() {
  std::array<std::uint8_t, GarbageSize> garbage{};
  platform::Random::FillSecure(garbage.data(), garbage.size());
  return garbage;
}

// The whole file is put together in memory before the disk is touched, apart from creating the
// folder. Anything thrown on the way, including a refused key text, ends in the catch and is
// returned as UnknownProblem.
SSaveHandlerInfo CSaveHandler::SaveJson(const std::string& json, const std::string& fileName) const {
  try {
    // The key first: without one nothing is written, not even the folder.
    const std::string_view keyText = GetSaveKeyText();
    if (keyText.empty()) throw std::runtime_error("no save key text is configured");
    Password password{BuildPassword(keyText)};

    const std::string directory = GetDirectoryPath();
    if (!platform::Files::CreateDirectory(directory)) {
      throw std::runtime_error("could not create the folder \"" + directory + "\"");
    }
    const std::string path = GetFilePath(fileName);
    const SEncryptedTextAES encrypted = Encrypt(json, password.text);

    const std::size_t total = static_cast<std::size_t>(SaveIndexIV) + encrypted.IV.size() + encrypted.EncryptedText.size();
    // The total is stored in a signed 32-bit field, and a larger value would not survive the cast
    // below.
    if (total > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("the save file would be too large");
    std::vector<std::uint8_t> bytes(total);
    const auto garbage = GetGarbage();
    std::memcpy(bytes.data() + SaveIndexGarbage, garbage.data(), garbage.size());
    WriteInt32(bytes, SaveIndexFileLength, static_cast<std::int32_t>(total));
    WriteInt32(bytes, SaveIndexVersion, GetVersion());
    // Only the IV's length is stored. Load takes everything after the IV as ciphertext, so nothing
    // may be appended behind it without changing the format.
    WriteInt32(bytes, SaveIndexIVLength, static_cast<std::int32_t>(encrypted.IV.size()));
    std::memcpy(bytes.data() + SaveIndexIV, encrypted.IV.data(), encrypted.IV.size());
    std::memcpy(bytes.data() + SaveIndexIV + encrypted.IV.size(), encrypted.EncryptedText.data(),
                encrypted.EncryptedText.size());

    // Checked before writing, so a full device gets its own result code and the old file is not
    // touched.
    if (!IsEnoughSpace(path, static_cast<long long>(total))) {
      platform::Log::Warning("CSaveHandler: not enough free storage to save \"{}\" ({} bytes)", path, total);
      return SSaveHandlerInfo(ESaveHandlerResult::NotEnoughSpace);
    }
    // Written beside the old file and renamed over it, so a stop at any moment leaves either
    // the old file or the new one, whole.
    if (!platform::Files::WriteAllBytesAtomic(path, bytes.data(), bytes.size())) {
      throw std::runtime_error("could not write \"" + path + "\"");
    }
    return SSaveHandlerInfo(ESaveHandlerResult::NoProblemDetected);
  } catch (...) {
    return LogFailure("Save", fileName, std::current_exception());
  }
}

SSaveHandlerInfo CSaveHandler::Load(const std::string& fileName, std::string& rawJson) const {
  return Load(fileName, rawJson, false);
}

// The output text is empty after every result except success. NotReadable means the content was
// never judged, FileCorrupted that a header check failed, and UnknownProblem that something threw,
// which includes every decryption error. On success the result also carries the file's version.
SSaveHandlerInfo CSaveHandler::Load(const std::string& fileName, std::string& rawJson, bool checkVersion) const {
  rawJson.clear();
  try {
    const std::string path = GetFilePath(fileName);
    // Without a key nothing can be read, and the file is not at fault: it is left unexamined.
    Password password;
    // Has its own catch so that a missing or malformed key text gives NotReadable instead of the
    // UnknownProblem of the outer catch.
    try {
      const std::string_view keyText = GetSaveKeyText();
      if (keyText.empty()) throw std::runtime_error("no save key text is configured");
      password.text = BuildPassword(keyText);
    } catch (const std::exception& e) {
      platform::Log::Error("CSaveHandler: Load of \"{}\" failed: {}", fileName, e.what());
      return SSaveHandlerInfo::NotReadable();
    }

    if (!platform::Files::Exists(path)) return SSaveHandlerInfo(ESaveHandlerResult::FileDoesNotExist);
    // A folder or a pipe is never opened (reading a pipe could wait for ever).
    if (!platform::Files::FileExists(path)) {
      platform::Log::Error("CSaveHandler: \"{}\" is not a file and cannot be read", path);
      return SSaveHandlerInfo::NotReadable();
    }
    const std::optional<std::vector<std::uint8_t>> read = platform::Files::ReadAllBytes(path);
    if (!read) {
      platform::Log::Error("CSaveHandler: \"{}\" could not be opened or read", path);
      return SSaveHandlerInfo::NotReadable();
    }
    const std::vector<std::uint8_t>& bytes = *read;

    const auto corrupted = [&](std::string_view why) {
      platform::Log::Warning("CSaveHandler: \"{}\" is damaged or foreign: {}", path, why);
      return SSaveHandlerInfo(ESaveHandlerResult::FileCorrupted);
    };
    // Must come before any field is read, because ReadInt32 does not check its offset. It also
    // keeps the subtraction of SaveIndexIV further down from wrapping below zero.
    if (bytes.size() < static_cast<std::size_t>(SaveIndexIV)) return corrupted("shorter than its header");
    const std::int32_t length = ReadInt32(bytes, SaveIndexFileLength);
    // Catches files that were cut short or have bytes added: the stored length counts the whole
    // file, header included.
    if (length < 0 || static_cast<std::size_t>(length) != bytes.size()) {
      return corrupted("its length field does not match its length");
    }
    const std::int32_t version = ReadInt32(bytes, SaveIndexVersion);
    // The version is compared only on request; the overload without the flag accepts any version
    // and leaves the decision to its caller.
    if (checkVersion && version != GetVersion()) {
      return corrupted(fmt::format("format version {} where {} is expected", version, GetVersion()));
    }
    const std::int32_t ivLength = ReadInt32(bytes, SaveIndexIVLength);
    // Keeps both views below inside the buffer. A length that reaches exactly to the end passes
    // here and leaves an empty ciphertext, which Decrypt refuses.
    if (ivLength < 0 || static_cast<std::size_t>(ivLength) > bytes.size() - SaveIndexIV) {
      return corrupted("its IV length lies outside the file");
    }

    const char* text = reinterpret_cast<const char*>(bytes.data());
    // The views point into the bytes read above without copying, so that buffer has to outlive the
    // Decrypt call.
    const std::string_view iv(text + SaveIndexIV, static_cast<std::size_t>(ivLength));
    const std::string_view cipher(text + SaveIndexIV + ivLength, bytes.size() - SaveIndexIV - static_cast<std::size_t>(ivLength));

    rawJson = Decrypt(cipher, iv, password.text);
    return SSaveHandlerInfo(ESaveHandlerResult::NoProblemDetected, version);
  } catch (...) {
    rawJson.clear();
    return LogFailure("Load", fileName, std::current_exception());
  }
}

SSaveHandlerInfo CSaveHandler::KeepUnreadableFile(const std::string& fileName) const {
  std::string keptPath;
  return KeepUnreadableFile(fileName, keptPath);
}

// Only NoProblemDetected means the file was kept, and only then is keptPath filled. Anything at
// the path that is not a regular file is reported as FileDoesNotExist. After UnknownProblem the
// caller must not save under this name, since that would replace the only copy.
SSaveHandlerInfo CSaveHandler::KeepUnreadableFile(const std::string& fileName, std::string& keptPath) const {
  keptPath.clear();
  const std::string path = GetFilePath(fileName);
  if (!platform::Files::FileExists(path)) return SSaveHandlerInfo(ESaveHandlerResult::FileDoesNotExist);

  if (std::optional<std::string> kept = platform::Files::KeepAside(path, UnreadableSuffix, kMaxUnreadableCopies)) {
    keptPath = std::move(*kept);
    platform::Log::Warning("CSaveHandler: the unreadable save file \"{}\" was kept as \"{}\"", path, keptPath);
    return SSaveHandlerInfo(ESaveHandlerResult::NoProblemDetected);
  }
  platform::Log::Error("CSaveHandler: the unreadable save file \"{}\" could not be kept aside; it must not be replaced",
                       path);
  return SSaveHandlerInfo(ESaveHandlerResult::UnknownProblem);
}

}  // namespace ZuvoEngine
