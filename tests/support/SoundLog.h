#pragma once
// The sounds the game asked for, read from its log: every request is a line "Sound <Id>", with
// " at <seconds> s" when a source took it, or why nothing played.

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace testsupport {

// "Sound <Id>" of every request, in order.
inline std::vector<std::string> SoundsAsked(const platform::LogCapture& log) {
  std::vector<std::string> sounds;
  for (const platform::LogCapture::Line& line : log.Lines()) {
    if (line.text.rfind("Sound ", 0) != 0) continue;
    const std::size_t end = line.text.find(' ', 6);
    sounds.push_back(line.text.substr(0, end));
  }
  return sounds;
}

}  // namespace testsupport
