/*
 * The calls go straight to the platform store, and SetBool goes through SetInt, so both setters
 * share its exception handling. The getters have no such guard: an exception thrown by the store
 * while reading reaches their caller.
 */
#include "engine/core/CPrefsX.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/io/Prefs.h"

namespace ZuvoEngine {

bool CPrefsX::SetInt(const std::string& name, int value) {
  try {
    platform::Prefs::SetInt(name, value);
    return true;
  } catch (const std::exception& e) {
    platform::Log::Warning("Preference \"{}\" could not be stored: {}", name, e.what());
  } catch (...) {
    platform::Log::Warning("Preference \"{}\" could not be stored", name);
  }
  return false;
}

int CPrefsX::GetInt(const std::string& name, int defaultValue) { return platform::Prefs::GetInt(name, defaultValue); }

bool CPrefsX::SetBool(const std::string& name, bool value) { return SetInt(name, value ? 1 : 0); }

bool CPrefsX::GetBool(const std::string& name) { return platform::Prefs::GetInt(name, 0) == 1; }

}  // namespace ZuvoEngine
