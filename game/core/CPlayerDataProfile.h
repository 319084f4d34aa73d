#pragma once
// The player's profile: id, seeds, creation and save times, and the number of saves.

#include <cstdint>
#include <string>

#include "game/core/CPlayerDataBase.h"
#include "game/core/CPlayerDataSerialized.h"

namespace Cobaltfern {

class CPlayerDataProfile : public CPlayerDataBase {
 public:
  // A new profile: a new id, random seeds, both times now and no saves yet.
  explicit CPlayerDataProfile(CPlayerData& owner);

  // The player id (analytics user id, crash-report user id, attribution and ad-provider id).
  std::string Id;
  // With SessionCount, the seed of reward unit choices.
  std::int32_t Seed = 0;
  // Kept and saved; nothing reads it.
  std::int32_t SeedVariable = 0;
  // Whole seconds since 0001-01-01 UTC.
  std::int64_t PlayerGeneratedTime = 0;
  std::int64_t SaveTime = 0;
  // Number of sessions saved (the saves at pause and quit; saves of progress between frames do
  // not count), modulo 2^32.
  std::int32_t SessionCount = 0;

  // A session's save at `time`: SaveTime = time, one more session (wrapping past the 32-bit range).
  void SavePlayer(std::int64_t time);

  CPlayerDataProfileSerialized Serialize() const;
  void Deserialize(const CPlayerDataProfileSerialized& serialized);
};

}  // namespace Cobaltfern
