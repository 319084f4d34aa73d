#pragma once
// Typed access to the key-value preference store. Setters report a refused write as false
// instead of throwing; booleans are stored as the ints 1 and 0.

#include <string>

namespace ZuvoEngine {

class CPrefsX {
 public:
  CPrefsX() = delete;

  static bool SetInt(const std::string& name, int value);
  static int GetInt(const std::string& name, int defaultValue);
  static bool SetBool(const std::string& name, bool value);
  // True only for a stored 1; an absent key or any other number reads as false.
  static bool GetBool(const std::string& name);
};

}  // namespace ZuvoEngine
