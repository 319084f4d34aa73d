// Test entry point: every test program runs with the data folder in a fresh temporary folder,
// so no test touches the player's own files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  char pattern[] = "/tmp/cobaltfern-test.XXXXXX";
  const char* dir = ::mkdtemp(pattern);
  if (dir != nullptr) platform::Files::SetPersistentDataPath(dir);
  platform::Log::SetStderrLevel(platform::LogLevel::Error);
  const int result = RUN_ALL_TESTS();
  if (dir != nullptr) std::system((std::string("rm -rf '") + dir + "'").c_str());
  return result;
}
