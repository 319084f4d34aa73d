#pragma once
// Logging: every line goes to stderr and to the log file in the data folder.
// Tests can capture lines to check what the game reported.

#include <fmt/format.h>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

namespace Log {

void Write(LogLevel level, std::string_view message);

// Lines are formatted into a buffer on the stack (only very long ones spill to the heap), so a
// line logged during a frame allocates nothing unless a capture keeps it.
template <class... Args>
void WriteFormatted(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
  fmt::memory_buffer line;
  fmt::format_to(std::back_inserter(line), f, std::forward<Args>(args)...);
  Write(level, std::string_view(line.data(), line.size()));
}

template <class... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
  WriteFormatted(LogLevel::Info, f, std::forward<Args>(args)...);
}
template <class... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
  WriteFormatted(LogLevel::Warning, f, std::forward<Args>(args)...);
}
template <class... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
  WriteFormatted(LogLevel::Error, f, std::forward<Args>(args)...);
}
template <class... Args>
void Exception(fmt::format_string<Args...> f, Args&&... args) {
  WriteFormatted(LogLevel::Exception, f, std::forward<Args>(args)...);
}

// Opens (appending) the log file; lines written before are only on stderr.
void OpenFile(const std::string& path);
void CloseFile();
// Lines below this level are not written to stderr (the file gets everything).
void SetStderrLevel(LogLevel level);

}  // namespace Log

// Collects every line written while it lives (for tests). Nested captures all receive lines.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  // Number of lines at `level` whose text contains `needle`.
  int Count(LogLevel level, std::string_view needle) const;
  bool Contains(std::string_view needle) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Log::Write(LogLevel, std::string_view);
  std::vector<Line> lines_;
};

}  // namespace platform
