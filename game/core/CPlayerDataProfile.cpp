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
  // Counted modulo 2^32, as the reward draw sums it with the seed: past 2,147,483,647 the count
  // goes on from -2,147,483,648, so the draw's seed keeps moving and no overflow is undefined.
  SessionCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(SessionCount) + 1u);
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
