/*
 * Sends each log line to up to three places: stderr if its level is high enough, the log file if
 * one is open, and every living LogCapture. All of them hang off one shared state behind one
 * mutex, so lines from different threads do not mix. The mutex is not recursive, so code that
 * holds it must not log.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  LogLevel stderrLevel = LogLevel::Info;
  // Standard error was a pipe whose reader went away (the game piped into `head`): the lines go
  // on to the file only, with no write that can only fail again.
  bool stderrClosed = false;
  std::vector<LogCapture*> captures;
};

// Built on first use, so logging also works from the constructors of other static objects.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.stderrClosed && static_cast<int>(level) >= static_cast<int>(s.stderrLevel)) {
    const int written =
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    if (written < 0) {
      // Only a broken pipe turns stderr off for good; after another error the next line tries
      // again. Clearing the error flag keeps an old failure from sticking to the stream.
      if (errno == EPIPE) s.stderrClosed = true;
      std::clearerr(stderr);
    }
  }
  if (s.file != nullptr) {
    std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    // Flushed per line, so the last lines before a crash are in the file.
    std::fflush(s.file);
  }
  for (LogCapture* capture : s.captures) {
    capture->lines_.push_back({level, std::string(message)});
  }
}

void Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file != nullptr) std::fclose(s.file);
  // If the open fails the file stays null, and Write then skips it.
  s.file = std::fopen(path.c_str(), "a");
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file != nullptr) std::fclose(s.file);
  s.file = nullptr;
}

void Log::SetStderrLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = level;
}

LogCapture::LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Unregistering under the lock means no Write can still be adding to lines_ when it is
  // destroyed.
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

// The match is case-sensitive, and an empty needle counts every line at that level.
int LogCapture::Count(LogLevel level, std::string_view needle) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.level == level && l.text.find(needle) != std::string::npos;
  }));
}

bool LogCapture::Contains(std::string_view needle) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.text.find(needle) != std::string::npos; });
}

}  // namespace platform
