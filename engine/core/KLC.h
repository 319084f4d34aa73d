#pragma once
// Four texts kept with the build; nothing in the game reads them.
// Read from assets/Resources/Configs/KLC.json.

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/CScriptableSingleton.h"

namespace ZuvoEngine {

class KLC : public CScriptableSingleton<KLC> {
 public:
  static constexpr const char* AssetPath = "Configs";

  const std::string& R1() const { return r1; }
  const std::string& R2() const { return r2; }
  const std::string& R3() const { return r3; }
  const std::string& R4() const { return r4; }

  std::string r1;
  std::string r2;
  std::string r3;
  std::string r4;
};

inline void from_json(const nlohmann::json& j, KLC& out) {
  out.r1 = j.value("r1", std::string());
  out.r2 = j.value("r2", std::string());
  out.r3 = j.value("r3", std::string());
  out.r4 = j.value("r4", std::string());
}

}  // namespace ZuvoEngine
