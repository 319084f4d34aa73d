#pragma once
// What the store and consent tests share: writing a stand-in's answer file, and the update
// states the game reported.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/Files.h"
#include "platform/sdk/Analytics.h"
#include "support/JsonLines.h"

namespace Cobaltfern::storetest {

inline void WriteServiceFile(const std::string& path, const std::string& text) {
  platform::Files::CreateDirectory(platform::Files::Join(platform::Files::PersistentDataPath(), "sdk"));
  ASSERT_TRUE(platform::Files::WriteAllText(path, text));
}

// The states of the "InAppUpdate" events sent so far.
inline std::vector<std::string> UpdateStatesSent() {
  std::vector<std::string> states;
  for (const nlohmann::json& line : testsupport::ReadLines(platform::sdk::Analytics::EventsFilePath())) {
    if (line.value("event", "") == "InAppUpdate") states.push_back(line["params"].value("Info", ""));
  }
  return states;
}

}  // namespace Cobaltfern::storetest
