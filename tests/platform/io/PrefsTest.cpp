// The preference store's file: damaged copies kept under numbered names, something unreadable
// at its path left alone, and prefs.json read within the JSON limits.
#include "platform/io/Prefs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace platform {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Files::PersistentDataPath();
    folder_ = Files::Join(saved_, "prefs-test");
    std::filesystem::remove_all(folder_);
    ASSERT_TRUE(Files::CreateDirectory(folder_));
    Files::SetPersistentDataPath(folder_);
  }
  void TearDown() override {
    Prefs::DeleteAll();
    Files::SetPersistentDataPath(saved_);
    std::filesystem::remove_all(folder_);
  }
  std::string Path() const { return Files::Join(folder_, "prefs.json"); }
  void Write(const std::string& text) const { ASSERT_TRUE(Files::WriteAllText(Path(), text)); }

  std::string saved_;
  std::string folder_;
};

TEST_F(PrefsTest, DamagedFilesAreKeptUnderNumberedNamesAndNoneIsLost) {
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  const std::string damaged[] = {"{\"ftf\": ", "[1, 2]", deep};
  const std::string kept[] = {Path() + ".unreadable", Path() + ".unreadable.1", Path() + ".unreadable.2"};
  for (int i = 0; i < 3; ++i) {
    Write(damaged[i]);
    LogCapture log;
    Prefs::Load();
    EXPECT_FALSE(Prefs::HasKey("ftf"));
    EXPECT_TRUE(log.Contains(kept[i])) << i;
    EXPECT_FALSE(Files::Exists(Path()));
    ASSERT_TRUE(Prefs::Save());
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Files::ReadAllText(kept[i]), damaged[i]) << i;

  Prefs::SetInt("ftf", 1);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Load();
  EXPECT_EQ(Prefs::GetInt("ftf"), 1);
}

// A folder (or a pipe) where prefs.json belongs: a clear line, the defaults, and nothing of it
// is moved, replaced or removed.
TEST_F(PrefsTest, SomethingUnreadableAtThePathIsLeftAlone) {
  ASSERT_TRUE(Files::CreateDirectory(Files::Join(Path(), "inside")));
  Prefs::SetInt("stale", 3);
  LogCapture log;
  Prefs::Load();
  EXPECT_FALSE(Prefs::HasKey("stale"));
  EXPECT_EQ(log.Count(LogLevel::Error, "runs on default preferences"), 1);
  Prefs::SetInt("fs", 1);
  EXPECT_FALSE(Prefs::Save());
  EXPECT_TRUE(Files::DirectoryExists(Files::Join(Path(), "inside")));
  EXPECT_FALSE(Files::Exists(Path() + ".unreadable"));

  std::filesystem::remove_all(Path());
  ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0);
  Prefs::Load();  // would wait for a writer for ever if it opened the pipe
  EXPECT_FALSE(Prefs::Save());
  EXPECT_EQ(std::filesystem::symlink_status(Path()).type(), std::filesystem::file_type::fifo);

  // Once the path is free again, the store is written as before.
  std::filesystem::remove(Path());
  Prefs::Load();
  Prefs::SetInt("fs", 1);
  EXPECT_TRUE(Prefs::Save());
  EXPECT_TRUE(Files::FileExists(Path()));
}

// Reading a folder as a file throws out of the stream buffer; a failed read gives nothing.
TEST(FilesTest, ReadingAFolderIsAFailedRead) {
  const std::string folder = Files::Join(Files::PersistentDataPath(), "a-folder");
  ASSERT_TRUE(Files::CreateDirectory(folder));
  EXPECT_EQ(Files::ReadAllText(folder), std::nullopt);
  EXPECT_EQ(Files::ReadAllBytes(folder), std::nullopt);
  std::filesystem::remove_all(folder);
}

TEST(FilesTest, KeepAsideTakesTheFirstFreeNumberedName) {
  const std::string folder = Files::Join(Files::PersistentDataPath(), "keep-aside");
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(Files::CreateDirectory(folder));
  const std::string path = Files::Join(folder, "f");
  EXPECT_EQ(Files::KeepAside(path, ".old"), std::nullopt);  // nothing there

  // A folder at ".old" and a file at ".old.1" are skipped, not replaced.
  ASSERT_TRUE(Files::CreateDirectory(path + ".old"));
  ASSERT_TRUE(Files::WriteAllText(path + ".old.1", "one"));
  ASSERT_TRUE(Files::WriteAllText(path, "two"));
  EXPECT_EQ(Files::KeepAside(path, ".old"), path + ".old.2");
  EXPECT_EQ(Files::ReadAllText(path + ".old.1"), "one");
  EXPECT_EQ(Files::ReadAllText(path + ".old.2"), "two");

  // With every allowed name taken, the file stays where it is.
  ASSERT_TRUE(Files::WriteAllText(path, "three"));
  EXPECT_EQ(Files::KeepAside(path, ".old", 2), std::nullopt);
  EXPECT_EQ(Files::ReadAllText(path), "three");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
