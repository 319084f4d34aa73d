#pragma once
// The records a stand-in wrote, one JSON document a line; none for a missing file.

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/Files.h"

namespace testsupport {

inline std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(platform::Files::ReadAllText(path).value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

}  // namespace testsupport
