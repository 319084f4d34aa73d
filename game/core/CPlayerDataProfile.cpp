#include "game/core/CPlayerDataProfile.h"

#include <array>
#include <cstring>
#include <limits>

#include "game/core/CPlayerDataManager.h"
#include "game/core/CTime.h"
#include "platform/core/Random.h"

namespace Cobaltfern {
namespace {

// Uniform in [0, 2147483647), from a generator of its own so that making a player leaves the
// game's shared random sequence alone.
std::int32_t NewSeed() {
  static platform::Rng rng = [] {
    std::uint32_t seed = 0;
    platform::Random::FillSecure(reinterpret_cast<std::uint8_t*>(&seed), sizeof(seed));
    return platform::Rng(seed);
  }();
  return rng.Range(0, std::numeric_limits<std::int32_t>::max());
}

}  // namespace

CPlayerDataProfile::CPlayerDataProfile(CPlayerData& owner)
    : CPlayerDataBase(owner),
      Id(CPlayerDataManager::GeneratePlayerId()),
      Seed(NewSeed()),
      SeedVariable(NewSeed()),
      PlayerGeneratedTime(CTime::GetTime()),
      SaveTime(PlayerGeneratedTime) {}

void CPlayerDataProfile::SavePlayer(std::int64_t time) {
  SaveTime = time;
  ++SessionCount;
}

CPlayerDataProfileSerialized CPlayerDataProfile::Serialize() const {
  return CPlayerDataProfileSerialized{Id, Seed, SeedVariable, PlayerGeneratedTime, SaveTime, SessionCount};
}

void CPlayerDataProfile::Deserialize(const CPlayerDataProfileSerialized& serialized) {
  Id = serialized.Id;
  Seed = serialized.Seed;
  SeedVariable = serialized.SeedVariable;
  PlayerGeneratedTime = serialized.PlayerGeneratedTime;
  SaveTime = serialized.SaveTime;
  SessionCount = serialized.SessionCount;
}

}  // namespace Cobaltfern
