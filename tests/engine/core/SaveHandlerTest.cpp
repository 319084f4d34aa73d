/*
 * Exercises saving and loading encrypted records through CSaveHandler with real files, checking
 * the returned result, the log and the bytes on disk. TestSaveHandler supplies the version and key
 * text, and the fixture removes the save folder before and after each of its tests. A typical test
 * saves a record, changes the file, key, version or free space, and then loads again. The byte
 * offsets used throughout follow one layout: 12 filler bytes, little-endian 32-bit fields for
 * total length at 12, version at 16 and IV length at 20, then the Base64 IV from 24 and the Base64
 * ciphertext after it.
 */
#include "engine/core/CSaveHandler.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/io/Base64.h"
#include "platform/io/Files.h"

namespace ZuvoEngine {
namespace {

using platform::LogLevel;

// Forty distinct characters: ten digits, ten lower-case letters, ten capitals and ten signs.
// Because none repeats, a single misplaced character in the derived password shows up in the
// comparison.
constexpr const char* kKeyText = "0123456789abcdefghijABCDEFGHIJ!#$%&()*+,";
constexpr const char* kFile = "Record.bin";

// The defaulted comparison lets tests check a loaded record against record_ for success and
// against Record{} for a refused load.
struct Record {
  std::string Name;
  int Level = 0;
  std::vector<int> Units;
  bool operator==(const Record&) const = default;
};

// ordered_json keeps insertion order, so these three lines fix the member order of the saved text.
// Plain nlohmann::json would sort the keys and put Level before Name, which the raw-text
// comparisons would reject.
void to_json(nlohmann::ordered_json& j, const Record& r) {
  j["Name"] = r.Name;
  j["Level"] = r.Level;
  j["Units"] = r.Units;
}

// at() throws on a missing key or on JSON that is not an object.
// JsonOfAnotherShapeIsAnUnknownProblem depends on that exception.
void from_json(const nlohmann::ordered_json& j, Record& r) {
  j.at("Name").get_to(r.Name);
  j.at("Level").get_to(r.Level);
  j.at("Units").get_to(r.Units);
}

// A record whose JSON text is "null".
struct NullRecord {};
void to_json(nlohmann::json& j, const NullRecord&) { j = nullptr; }

// Gives the handler its version and key text by overriding the two getters. Several instances with
// different settings can work on the same file, which is how the version and key mismatches are
// set up.
class TestSaveHandler : public CSaveHandler {
 public:
  explicit TestSaveHandler(int version = 0, std::string keyText = kKeyText)
      : version_(version), keyText_(std::move(keyText)) {}
  int GetVersion() const override { return version_; }
  // The view points into keyText_, so it must not be used after the handler is gone.
  std::string_view GetSaveKeyText() const override { return keyText_; }

 private:
  int version_;
  std::string keyText_;
};

// Puts four bytes together with the lowest first, so 18 00 00 00 in hex gives 24. The work is done
// unsigned so that a top byte of 0x80 or more is not shifted into a sign bit. There is no bounds
// check: the caller must make sure that at + 4 bytes exist.
std::int32_t ReadInt32(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t u = 0;
  for (std::size_t i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// The inverse of ReadInt32, overwriting in place: -1 becomes four FF bytes. It never grows the
// vector, so a test that shortens the file must leave at + 4 bytes before calling it.
void WriteInt32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

class SaveHandlerTest : public ::testing::Test {
 protected:
  // Cleaning up front as well as in TearDown removes files left by a run that stopped halfway.
  void SetUp() override { Clean(); }
  void TearDown() override {
    // Passing nullopt removes the free-space override, so that a simulated full disk does not
    // carry over into the next test.
    platform::Device::OverrideFreeStorageMB(std::nullopt);
    Clean();
  }
  void Clean() {
    // With the error_code overload a failed removal does not throw out of SetUp or TearDown.
    std::error_code ec;
    std::filesystem::remove_all(handler_.GetDirectoryPath(), ec);
  }

  std::string Path() const { return handler_.GetFilePath(kFile); }
  // A file that cannot be read gives an empty vector. Comparing with bytes taken after a
  // successful save therefore also fails if the file has vanished.
  std::vector<std::uint8_t> Bytes() const { return platform::Files::ReadAllBytes(Path()).value_or(std::vector<std::uint8_t>{}); }
  // A failed ASSERT returns only from this helper, not from the test that called it, and is
  // allowed here only because the function returns void.
  void WriteBytes(const std::vector<std::uint8_t>& bytes) const {
    ASSERT_TRUE(platform::Files::CreateDirectory(handler_.GetDirectoryPath()));
    ASSERT_TRUE(platform::Files::WriteAllBytes(Path(), bytes.data(), bytes.size()));
  }

  const Record record_{"Ada", 7, {1, 2, 3}};
  TestSaveHandler handler_;
};

TEST_F(SaveHandlerTest, RoundTripKeepsTheRecordAndWritesTheSpecifiedHeader) {
  // Version 2 differs from the fixture's default of 0, so a handler that left the version field at
  // zero would be caught. Both handlers resolve to the same path, which lets Bytes() read what v2
  // wrote.
  const TestSaveHandler v2(2);
  const SSaveHandlerInfo saved = v2.Save(record_, kFile);
  EXPECT_EQ(saved.Result, ESaveHandlerResult::NoProblemDetected);
  // Save reports no version even on success; only the Load below returns the 2 stored in the file.
  EXPECT_EQ(saved.Version, SSaveHandlerInfo::NoVersion);
  EXPECT_EQ(v2.GetFilePath(kFile), platform::Files::Join(platform::Files::PersistentDataPath(), "GameSave/Record.bin"));

  Record loaded;
  const SSaveHandlerInfo info = v2.Load(kFile, loaded);
  EXPECT_EQ(info.Result, ESaveHandlerResult::NoProblemDetected);
  EXPECT_EQ(info.Version, 2);
  EXPECT_EQ(loaded, record_);

  // Compact JSON, members in declaration order.
  std::string raw;
  EXPECT_EQ(v2.Load(kFile, raw, true).Result, ESaveHandlerResult::NoProblemDetected);
  EXPECT_EQ(raw, R"({"Name":"Ada","Level":7,"Units":[1,2,3]})");

  const std::vector<std::uint8_t> b = Bytes();
  ASSERT_GE(b.size(), 24u);
  // The length field counts the whole file, header included. The 40 characters of JSON pad to 48
  // bytes, which are 64 Base64 characters, so the total is 24 + 24 + 64 = 112.
  EXPECT_EQ(ReadInt32(b, 12), static_cast<std::int32_t>(b.size()));
  EXPECT_EQ(ReadInt32(b, 16), 2);
  ASSERT_EQ(ReadInt32(b, 20), 24);
  // The IV is stored as text: 16 bytes take 24 Base64 characters, so the ciphertext starts at 24 +
  // 24 = 48.
  const std::string iv(b.begin() + 24, b.begin() + 48);
  const std::string cipher(b.begin() + 48, b.end());
  EXPECT_EQ(platform::Base64::Decode(iv).value_or(std::vector<std::uint8_t>{}).size(), 16u);
  EXPECT_EQ(CSaveHandler::Decrypt(cipher, iv, CSaveHandler::BuildPassword(kKeyText)), raw);
  // No temporary file is left behind.
  EXPECT_FALSE(platform::Files::FileExists(Path() + ".tmp"));
}

TEST_F(SaveHandlerTest, EachSaveHasNewFillerIvAndCiphertextOfTheSameLength) {
  ASSERT_EQ(handler_.Save(record_, kFile).Result, ESaveHandlerResult::NoProblemDetected);
  const std::vector<std::uint8_t> first = Bytes();
  ASSERT_EQ(handler_.Save(record_, kFile).Result, ESaveHandlerResult::NoProblemDetected);
  const std::vector<std::uint8_t> second = Bytes();
  ASSERT_EQ(first.size(), second.size());
  // The three ranges are compared separately, because a difference in one would hide a repeat in
  // another. They are the filler, the IV text and the ciphertext; the version and length fields
  // between them are the same in both files.
  EXPECT_NE(std::vector(first.begin(), first.begin() + 12), std::vector(second.begin(), second.begin() + 12));
  EXPECT_NE(std::vector(first.begin() + 24, first.begin() + 48), std::vector(second.begin() + 24, second.begin() + 48));
  EXPECT_NE(std::vector(first.begin() + 48, first.end()), std::vector(second.begin() + 48, second.end()));
}

TEST_F(SaveHandlerTest, DecryptMatchesAesCbcOfTheDerivedKey) {
  // Made with `openssl enc -aes-256-cbc` from the first 32 bytes of the derived password, so the
  // key derivation and the cipher are pinned to what existing files were written with.
  EXPECT_EQ(CSaveHandler::BuildPassword(kKeyText), "7E1i(cJ6D0h&bI5C,g%aH4B+f$9G3A*e#8F2j)d!");
  // The 24-character JSON pads to two AES blocks, 32 bytes, which makes the 44 Base64 characters
  // given here.
  EXPECT_EQ(CSaveHandler::Decrypt("rdWpaSierRbAse215IpYtFZgKqP9AYX54J2qdkAo2ak=", "AAECAwQFBgcICQoLDA0ODw==",
                                  CSaveHandler::BuildPassword(kKeyText)),
            R"({"Name":"Ada","Level":7})");

  // Encrypt and Decrypt accept a password shorter than the 32 key bytes, while BuildPassword
  // throws on a key text of the wrong length. "AAAA" is valid Base64 but gives 3 bytes instead of
  // the 16 an IV needs.
  const auto encrypted = CSaveHandler::Encrypt("plain", "short password");
  EXPECT_EQ(CSaveHandler::Decrypt(encrypted, "short password"), "plain");
  EXPECT_THROW(CSaveHandler::Decrypt("not Base64", encrypted.IV, "short password"), std::exception);
  EXPECT_THROW(CSaveHandler::Decrypt(encrypted.EncryptedText, "AAAA", "short password"), std::exception);
  EXPECT_THROW(CSaveHandler::BuildPassword("too short"), std::invalid_argument);
}

TEST_F(SaveHandlerTest, MissingFileIsReportedWithoutError) {
  platform::LogCapture log;
  // The stale values prove that Load resets its output to a default record even when there is no
  // file; an untouched output would keep the name.
  Record loaded{"stale", 1, {}};
  EXPECT_EQ(handler_.Load(kFile, loaded).Result, ESaveHandlerResult::FileDoesNotExist);
  EXPECT_EQ(loaded, Record{});
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

// One way to spoil a good save: apply edits a copy of its bytes, and expected is the result Load
// must then give.
struct Damage {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> apply;
  ESaveHandlerResult expected;
};

TEST_F(SaveHandlerTest, DamagedFilesAreRefusedWithoutReadingOutsideThem) {
  // Makes the length field agree with the shortened file. Without it the 20, 23 and 24 byte cases
  // would already fail on the length, and the checks on the IV length field would not be reached.
  const auto setLength = [](std::vector<std::uint8_t>& b) { WriteInt32(b, 12, static_cast<std::int32_t>(b.size())); };
  // FileCorrupted is expected where the layout or version is wrong, UnknownProblem where the
  // layout holds but decrypting or parsing fails. With 112 bytes, an IV length of 112 - 23 = 89
  // ends one byte past the file, while 88 just fits and leaves no ciphertext. An IV length of 20
  // decodes to 15 bytes. Changing byte 30 alters plaintext bytes 4 and 5 under CBC, which lie
  // inside the key "Name", so the record no longer reads.
  const std::vector<Damage> cases = {
      {"empty", [](auto& b) { b.clear(); }, ESaveHandlerResult::FileCorrupted},
      {"19 bytes", [](auto& b) { b.resize(19); }, ESaveHandlerResult::FileCorrupted},
      {"20 bytes with a matching length", [&](auto& b) { b.resize(20); setLength(b); }, ESaveHandlerResult::FileCorrupted},
      {"23 bytes with a matching length", [&](auto& b) { b.resize(23); setLength(b); }, ESaveHandlerResult::FileCorrupted},
      {"header only, IV length 0", [&](auto& b) { b.resize(24); setLength(b); WriteInt32(b, 20, 0); }, ESaveHandlerResult::UnknownProblem},
      {"truncated by one byte", [](auto& b) { b.pop_back(); }, ESaveHandlerResult::FileCorrupted},
      {"truncated to half", [](auto& b) { b.resize(b.size() / 2); }, ESaveHandlerResult::FileCorrupted},
      {"appended to", [](auto& b) { b.push_back('A'); }, ESaveHandlerResult::FileCorrupted},
      {"negative length field", [](auto& b) { WriteInt32(b, 12, -1); }, ESaveHandlerResult::FileCorrupted},
      {"negative IV length", [](auto& b) { WriteInt32(b, 20, -1); }, ESaveHandlerResult::FileCorrupted},
      {"IV length past the end", [](auto& b) { WriteInt32(b, 20, static_cast<std::int32_t>(b.size()) - 23); }, ESaveHandlerResult::FileCorrupted},
      {"huge IV length", [](auto& b) { WriteInt32(b, 20, INT_MAX); }, ESaveHandlerResult::FileCorrupted},
      {"IV length to the end", [](auto& b) { WriteInt32(b, 20, static_cast<std::int32_t>(b.size()) - 24); }, ESaveHandlerResult::UnknownProblem},
      {"IV length too short", [](auto& b) { WriteInt32(b, 20, 20); }, ESaveHandlerResult::UnknownProblem},
      {"non-Base64 byte in the ciphertext", [](auto& b) { b[b.size() - 5] = '*'; }, ESaveHandlerResult::UnknownProblem},
      {"changed ciphertext character", [](auto& b) { b[50] = b[50] == 'A' ? 'B' : 'A'; }, ESaveHandlerResult::UnknownProblem},
      {"changed last block", [](auto& b) { b[b.size() - 3] = b[b.size() - 3] == 'A' ? 'B' : 'A'; }, ESaveHandlerResult::UnknownProblem},
      {"changed IV character", [](auto& b) { b[30] = b[30] == 'A' ? 'B' : 'A'; }, ESaveHandlerResult::UnknownProblem},
      {"other format version", [](auto& b) { WriteInt32(b, 16, 1); }, ESaveHandlerResult::FileCorrupted},
  };
  ASSERT_EQ(handler_.Save(record_, kFile).Result, ESaveHandlerResult::NoProblemDetected);
  const std::vector<std::uint8_t> good = Bytes();
  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.name);
    // Each case starts from a fresh copy of the good file, so damage does not add up.
    std::vector<std::uint8_t> bytes = good;
    damage.apply(bytes);
    WriteBytes(bytes);

    platform::LogCapture log;
    Record loaded{"stale", 1, {}};
    const SSaveHandlerInfo info = handler_.Load(kFile, loaded);
    EXPECT_EQ(info.Result, damage.expected);
    EXPECT_EQ(info.Version, SSaveHandlerInfo::NoVersion);
    EXPECT_EQ(loaded, Record{});
    // The two results also differ in the log: a failed decryption or parse is one error naming the
    // file, a refused layout or version is one warning.
    if (damage.expected == ESaveHandlerResult::UnknownProblem) {
      EXPECT_EQ(log.Count(LogLevel::Error, kFile), 1);
    } else {
      EXPECT_EQ(log.Count(LogLevel::Warning, "damaged or foreign"), 1);
    }
  }
}

TEST_F(SaveHandlerTest, OtherVersionIsRefusedAsRecordButReadableAsRawJson) {
  ASSERT_EQ(TestSaveHandler(2).Save(record_, kFile).Result, ESaveHandlerResult::NoProblemDetected);
  // Reads a file of version 2 with a handler of version 0. The record overload refuses it, and so
  // does the raw overload when its third argument is true. Without that argument the raw text
  // comes back along with the version found, so a caller can still recover old data.
  const TestSaveHandler v0(0);

  Record loaded;
  const SSaveHandlerInfo refused = v0.Load(kFile, loaded);
  EXPECT_EQ(refused.Result, ESaveHandlerResult::FileCorrupted);
  EXPECT_EQ(loaded, Record{});

  std::string raw = "stale";
  EXPECT_EQ(v0.Load(kFile, raw, true).Result, ESaveHandlerResult::FileCorrupted);
  EXPECT_EQ(raw, "");

  const SSaveHandlerInfo recovered = v0.Load(kFile, raw);
  EXPECT_EQ(recovered.Result, ESaveHandlerResult::NoProblemDetected);
  EXPECT_EQ(recovered.Version, 2);
  EXPECT_EQ(raw, R"({"Name":"Ada","Level":7,"Units":[1,2,3]})");
}

TEST_F(SaveHandlerTest, ForeignFileIsCorrupted) {
  const std::string text = "This is a text file that happens to be called Record.bin, not a save.";
  // Bytes 12 to 15 of the text are "xt f", which read as a length of 1,713,403,000 while the file
  // has 69 bytes.
  WriteBytes(std::vector<std::uint8_t>(text.begin(), text.end()));
  Record loaded;
  EXPECT_EQ(handler_.Load(kFile, loaded).Result, ESaveHandlerResult::FileCorrupted);
  std::string raw;
  EXPECT_EQ(handler_.Load(kFile, raw).Result, ESaveHandlerResult::FileCorrupted);
}

TEST_F(SaveHandlerTest, WrongKeyOrNoKeyFailsSoundly) {
  ASSERT_EQ(handler_.Save(record_, kFile).Result, ESaveHandlerResult::NoProblemDetected);
  const std::vector<std::uint8_t> saved = Bytes();

  // This key text has the right length and the same characters in another order, so it passes the
  // format check and the failure comes only when the file is decrypted or parsed.
  const TestSaveHandler otherKey(0, "ABCDEFGHIJabcdefghij0123456789!#$%&()*+,");
  platform::LogCapture log;
  Record loaded;
  EXPECT_EQ(otherKey.Load(kFile, loaded).Result, ESaveHandlerResult::UnknownProblem);
  EXPECT_EQ(loaded, Record{});
  EXPECT_EQ(log.Count(LogLevel::Error, "Load"), 1);

  // The base handler has no key text; a malformed one is refused too. Neither touches the file.
  const CSaveHandler noKey;
  const TestSaveHandler shortKey(0, "only thirty-nine characters long.......");
  // The cast is needed because the braced list must have a single element type; the two addresses
  // would otherwise be pointers to different classes.
  for (const CSaveHandler* h : {&noKey, static_cast<const CSaveHandler*>(&shortKey)}) {
    log.Clear();
    EXPECT_EQ(h->Save(record_, kFile).Result, ESaveHandlerResult::UnknownProblem);
    EXPECT_EQ(h->Load(kFile, loaded).Result, ESaveHandlerResult::UnknownProblem);
    // One error comes from Save and one from Load. The log is cleared at the start of each round
    // to keep the count per handler.
    EXPECT_EQ(log.Count(LogLevel::Error, "key text"), 2);
    EXPECT_EQ(Bytes(), saved);
  }
}

TEST_F(SaveHandlerTest, NullJsonGivesCorruptedWithTheFileVersion) {
  ASSERT_EQ(TestSaveHandler(0).Save(NullRecord{}, kFile).Result, ESaveHandlerResult::NoProblemDetected);
  Record loaded{"stale", 1, {}};
  const SSaveHandlerInfo info = handler_.Load(kFile, loaded);
  EXPECT_EQ(info.Result, ESaveHandlerResult::FileCorrupted);
  // The file itself is intact and decrypts, so its version 0 is reported, unlike the damaged files
  // above, which give NoVersion.
  EXPECT_EQ(info.Version, 0);
  EXPECT_EQ(loaded, Record{});
}

TEST_F(SaveHandlerTest, JsonOfAnotherShapeIsAnUnknownProblem) {
  // The file decrypts and parses, but it holds an array, so at("Name") in from_json throws and the
  // result is UnknownProblem instead of FileCorrupted.
  ASSERT_EQ(handler_.Save(std::vector<int>{1, 2}, kFile).Result, ESaveHandlerResult::NoProblemDetected);
  platform::LogCapture log;
  Record loaded;
  EXPECT_EQ(handler_.Load(kFile, loaded).Result, ESaveHandlerResult::UnknownProblem);
  EXPECT_EQ(log.Count(LogLevel::Error, kFile), 1);
}

TEST_F(SaveHandlerTest, SpaceCheckNeedsMoreFreeMegabytesThanTheFileStarts) {
  struct Case {
    long long freeMB;
    long long bytes;
    bool enough;
  };
  // Bytes are rounded up to megabytes of 1,000,000, and free space must be strictly greater.
  // 1,000,000 bytes start one megabyte and need 2 free; one byte more starts a second and needs 3.
  for (const Case c : {Case{0, 1, false}, Case{1, 5'000, false}, Case{2, 5'000, true}, Case{1, 1'000'000, false},
                       Case{2, 1'000'000, true}, Case{2, 1'000'001, false}, Case{3, 1'000'001, true}}) {
    platform::Device::OverrideFreeStorageMB(c.freeMB);
    EXPECT_EQ(CSaveHandler::IsEnoughSpace(Path(), c.bytes), c.enough) << c.freeMB << " MB free, " << c.bytes << " bytes";
  }
}

TEST_F(SaveHandlerTest, NotEnoughSpaceWritesNothing) {
  ASSERT_EQ(handler_.Save(record_, kFile).Result, ESaveHandlerResult::NoProblemDetected);
  const std::vector<std::uint8_t> before = Bytes();

  // The larger record still starts only one megabyte, so 1 MB free is refused and the 2 MB set
  // further down is enough.
  platform::Device::OverrideFreeStorageMB(1);
  const Record bigger{"Grace", 9, std::vector<int>(1000, 4)};  // a few kilobytes
  EXPECT_EQ(handler_.Save(bigger, kFile).Result, ESaveHandlerResult::NotEnoughSpace);
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(platform::Files::FileExists(Path() + ".tmp"));

  platform::Device::OverrideFreeStorageMB(2);
  EXPECT_EQ(handler_.Save(bigger, kFile).Result, ESaveHandlerResult::NoProblemDetected);
}

TEST_F(SaveHandlerTest, FailedWriteLeavesTheOldFileWhole) {
  ASSERT_EQ(handler_.Save(record_, kFile).Result, ESaveHandlerResult::NoProblemDetected);
  const std::vector<std::uint8_t> before = Bytes();

  // A folder where the temporary file goes makes the write fail before the old file is touched.
  ASSERT_TRUE(platform::Files::CreateDirectory(Path() + ".tmp"));
  platform::LogCapture log;
  EXPECT_EQ(handler_.Save(Record{"Grace", 9, {}}, kFile).Result, ESaveHandlerResult::UnknownProblem);
  EXPECT_EQ(log.Count(LogLevel::Error, "could not write"), 1);
  EXPECT_EQ(Bytes(), before);

  Record loaded;
  EXPECT_EQ(handler_.Load(kFile, loaded).Result, ESaveHandlerResult::NoProblemDetected);
  EXPECT_EQ(loaded, record_);
}

TEST_F(SaveHandlerTest, UnreadableFilesAreKeptAsideWithoutLosingEarlierCopies) {
  std::string kept = "stale";
  EXPECT_EQ(handler_.KeepUnreadableFile(kFile, kept).Result, ESaveHandlerResult::FileDoesNotExist);
  EXPECT_EQ(kept, "");

  const std::vector<std::string> expected = {Path() + ".unreadable", Path() + ".unreadable.1", Path() + ".unreadable.2"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Each round writes five equal letters, first a, then b, then c. The second loop can then tell
    // which copy lies under which name, and would notice a later copy overwriting an earlier one.
    const std::vector<std::uint8_t> damaged(5, static_cast<std::uint8_t>('a' + i));
    WriteBytes(damaged);
    platform::LogCapture log;
    EXPECT_EQ(handler_.KeepUnreadableFile(kFile, kept).Result, ESaveHandlerResult::NoProblemDetected);
    EXPECT_EQ(kept, expected[i]);
    EXPECT_TRUE(log.Contains(expected[i]));
    EXPECT_FALSE(platform::Files::FileExists(Path()));
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(platform::Files::ReadAllBytes(expected[i]), std::vector<std::uint8_t>(5, static_cast<std::uint8_t>('a' + i)));
  }

  // After keeping the old file, a new record can be saved and read.
  EXPECT_EQ(handler_.Save(record_, kFile).Result, ESaveHandlerResult::NoProblemDetected);
  Record loaded;
  EXPECT_EQ(handler_.Load(kFile, loaded).Result, ESaveHandlerResult::NoProblemDetected);
}

// The file is written as given around an encrypted text, as a save of that text would be.
std::vector<std::uint8_t> FileAround(const CSaveHandler& handler, std::string_view json) {
  const auto encrypted = CSaveHandler::Encrypt(json, CSaveHandler::BuildPassword(handler.GetSaveKeyText()));
  // Reserves the header with zeros, and the filler stays zero. The length can be written only
  // after both texts are appended, since it counts the whole file.
  std::vector<std::uint8_t> bytes(24, 0);
  bytes.insert(bytes.end(), encrypted.IV.begin(), encrypted.IV.end());
  bytes.insert(bytes.end(), encrypted.EncryptedText.begin(), encrypted.EncryptedText.end());
  WriteInt32(bytes, 12, static_cast<std::int32_t>(bytes.size()));
  WriteInt32(bytes, 16, handler.GetVersion());
  WriteInt32(bytes, 20, static_cast<std::int32_t>(encrypted.IV.size()));
  return bytes;
}

// Only a file that was read whole can be found damaged. Without a key, or with something at the
// path that cannot be opened or read, the outcome says the file was never examined, so a caller
// neither keeps it aside nor replaces it; and nothing is created on the way.
TEST_F(SaveHandlerTest, FilesThatCannotBeExaminedAreReportedAsNotRead) {
  const CSaveHandler noKey;
  Record loaded;
  std::string raw;
  // Nothing has been saved yet at this point, so the folder can exist only if this refused save
  // created it.
  EXPECT_EQ(noKey.Save(record_, kFile).Result, ESaveHandlerResult::UnknownProblem);
  EXPECT_FALSE(platform::Files::Exists(handler_.GetDirectoryPath())) << "a save without a key made the folder";

  ASSERT_EQ(handler_.Save(record_, kFile).Result, ESaveHandlerResult::NoProblemDetected);
  const std::vector<std::uint8_t> saved = Bytes();
  for (const SSaveHandlerInfo info : {noKey.Load(kFile, loaded), noKey.Load(kFile, raw),
                                      TestSaveHandler(0, "forty characters? no").Load(kFile, raw, true)}) {
    EXPECT_EQ(info.Result, ESaveHandlerResult::UnknownProblem);
    EXPECT_TRUE(info.NotRead);
  }
  EXPECT_EQ(Bytes(), saved);

  // A folder and a pipe at the path are not opened (a pipe would wait for a writer for ever).
  std::filesystem::remove(Path());
  ASSERT_TRUE(platform::Files::CreateDirectory(Path()));
  platform::LogCapture log;
  // A folder, a pipe and a failing link take turns at the same path. Each must be removed before
  // the next is made, because mkfifo and create_symlink fail on an existing name.
  SSaveHandlerInfo info = handler_.Load(kFile, loaded);
  EXPECT_EQ(info.Result, ESaveHandlerResult::UnknownProblem);
  EXPECT_TRUE(info.NotRead);
  EXPECT_EQ(log.Count(LogLevel::Error, "is not a file"), 1);
  std::filesystem::remove(Path());
  ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0);
  info = handler_.Load(kFile, raw);
  EXPECT_TRUE(info.NotRead);
  // Only a regular file is kept aside. The pipe counts as no file at all, and the next line checks
  // that it was not moved.
  EXPECT_EQ(handler_.KeepUnreadableFile(kFile).Result, ESaveHandlerResult::FileDoesNotExist);
  EXPECT_TRUE(platform::Files::Exists(Path()));

  // A file whose read fails (an I/O error, here from a link to /proc/self/mem, which even root
  // cannot read from its start) is not read either, and the link stays.
  std::filesystem::remove(Path());
  std::filesystem::create_symlink("/proc/self/mem", Path());
  log.Clear();
  info = handler_.Load(kFile, loaded);
  EXPECT_EQ(info.Result, ESaveHandlerResult::UnknownProblem);
  EXPECT_TRUE(info.NotRead);
  EXPECT_EQ(log.Count(LogLevel::Error, "could not be opened or read"), 1);
  // is_symlink looks at the link itself and not at its target, so it shows that the link was not
  // replaced.
  EXPECT_TRUE(std::filesystem::is_symlink(Path()));

  // A damaged file was read: not NotRead.
  std::filesystem::remove(Path());
  WriteBytes(std::vector<std::uint8_t>(30, 'x'));
  EXPECT_FALSE(handler_.Load(kFile, loaded).NotRead);
}

// The decrypted record is outside input: nested past the limit it is refused as damaged before
// it is parsed (nested 200,000 deep it would otherwise exhaust the stack).
TEST_F(SaveHandlerTest, DeeplyNestedRecordIsCorruptedAndNotParsed) {
  // 65 is the first depth past the limit of 64 and tests the boundary.
  for (const std::size_t depth : {std::size_t{65}, std::size_t{200'000}}) {
    SCOPED_TRACE(depth);
    WriteBytes(FileAround(handler_, std::string(depth, '[') + std::string(depth, ']')));
    platform::LogCapture log;
    Record loaded{"stale", 1, {}};
    const SSaveHandlerInfo info = handler_.Load(kFile, loaded);
    EXPECT_EQ(info.Result, ESaveHandlerResult::FileCorrupted);
    // The nesting is found after the header has been accepted, so the version is reported although
    // the result is FileCorrupted.
    EXPECT_EQ(info.Version, 0);
    EXPECT_FALSE(info.NotRead);
    EXPECT_EQ(loaded, Record{});
    EXPECT_EQ(log.Count(LogLevel::Warning, "nested deeper than 64"), 1);
  }
  // Within the limit a record still reads.
  WriteBytes(FileAround(handler_, R"({"Name":"Ada","Level":7,"Units":[1,2,3]})"));
  Record loaded;
  EXPECT_EQ(handler_.Load(kFile, loaded).Result, ESaveHandlerResult::NoProblemDetected);
  EXPECT_EQ(loaded, record_);
}

TEST(SaveHandlerResultTest, NamesAndValues) {
  // Pins the number as well as the name. A value outside the enum must give an empty string, and
  // an info built without a version holds INT_MIN, which cannot be confused with the valid version
  // 0.
  EXPECT_EQ(static_cast<int>(ESaveHandlerResult::UnknownProblem), 5);
  EXPECT_EQ(ToString(ESaveHandlerResult::FileCorrupted), "FileCorrupted");
  EXPECT_EQ(ToString(static_cast<ESaveHandlerResult>(9)), "");
  EXPECT_EQ(SSaveHandlerInfo(ESaveHandlerResult::None).Version, INT_MIN);
}

}  // namespace
}  // namespace ZuvoEngine
