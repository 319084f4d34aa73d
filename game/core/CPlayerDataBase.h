#pragma once
// Base of the player record's parts: each part knows the record it belongs to, so it can read
// the other parts (the room check and the rate prompt read the level) and tell it that what is
// saved has changed.

namespace Cobaltfern {

class CPlayerData;

class CPlayerDataBase {
 public:
  explicit CPlayerDataBase(CPlayerData& owner) : data(&owner) {}
  virtual ~CPlayerDataBase() = default;
  // A part belongs to one record; it is never copied or moved to another.
  CPlayerDataBase(const CPlayerDataBase&) = delete;
  CPlayerDataBase& operator=(const CPlayerDataBase&) = delete;

 protected:
  // What the record saves has changed (CPlayerData::IsChanged).
  void MarkChanged();

  CPlayerData* data;
};

}  // namespace Cobaltfern
