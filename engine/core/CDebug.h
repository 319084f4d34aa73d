#pragma once
// Error logging of the engine library. A game may install its own CLogger for a category type;
// without one, messages go to the platform's error log.
//
// A context is named by text (the name of the object the message is about); empty for none.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace ZuvoEngine {

enum class ELogLevel { None = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4 };
enum class ELogCategory { None = 0 };

const char* ELogLevelName(ELogLevel value);
const char* ELogCategoryName(ELogCategory value);

template <class T>
class CLogger {
 public:
  virtual ~CLogger() = default;
  virtual void Log(const std::string& message, ELogLevel level, T category, std::string_view context,
                   bool logStacktrace) = 0;
};

class CEngineDebug {
 public:
  CEngineDebug() = delete;
  static void LogError(std::string_view message);
  static void LogError(std::string_view message, std::string_view context);
};

template <class T>
class CDebugBase {
 public:
  CDebugBase() = delete;

  // The installed logger, not owned; none by default.
  static inline CLogger<T>* Logger = nullptr;

  static void LogError(const std::string& message, T category = T{}, std::string_view context = {},
                       bool logStacktrace = true) {
    if (Logger != nullptr) {
      Logger->Log(message, ELogLevel::Error, category, context, logStacktrace);
      return;
    }
    CEngineDebug::LogError(message, context);
  }
};

}  // namespace ZuvoEngine
