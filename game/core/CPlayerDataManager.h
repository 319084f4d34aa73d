#pragma once
// Owner of the player record. The gameplay root makes it with the game's save handler and
// calls Load once in its set-up, before anything reads the record; from then on every part of
// the game reads and changes the record through the part accessors, in memory. Save writes the
// record to "PlayerData.bin"; the gameplay root calls it when the application pauses or quits,
// and SaveIfWanted at the end of every frame, so progress (a battle's result, a purchase, a
// merge) is on disk as soon as the frame that made it ends.
//
// Listeners on the parts' events must be added after Load: Load replaces the whole record.

#include <memory>
#include <span>
#include <string>

#include "engine/core/CSaveHandler.h"
#include "game/core/CPlayerData.h"

namespace Cobaltfern {

class CPlayerDataManager {
 public:
  static constexpr const char* FileName = "PlayerData.bin";
  static constexpr int NewPlayerSoftCurrency = 50;

  // The handler must outlive the manager.
  explicit CPlayerDataManager(const ZuvoEngine::CSaveHandler& saveHandler);

  // Fills the record from the save file, or makes a new player:
  // - no file: a new player;
  // - a file of this format version: read as it is;
  // - otherwise the file's JSON is read without the version check, member by member, so a file
  //   of another format version keeps its values;
  // - a file that was read whole but fails its own checks (header, decryption, JSON) is kept
  //   aside ("PlayerData.bin.unreadable", ".1", ... logged), a new player is made and the
  //   "SaveHandler" analytics event reports why. When the file could not be kept aside, Save
  //   refuses to write over it for the rest of the run;
  // - a file that could not be examined (no usable save key, something other than a file at
  //   its path, no permission to read it, an I/O error) is left exactly as it is: a new player
  //   plays this run, which is never saved (logged, and the "SaveHandler" event).
  // A record without a player id gets a new one (logged). Then the crash-report id, the
  // analytics user id and the user properties are set.
  void Load();
  // The save of a session (pause, quit): SaveTime = now, one more session, and the record is
  // written (a failed write leaves the older file in place).
  void Save();
  // The save of progress between frames: when the record changed since it was last written,
  // SaveTime = now and the record is written; the session count stays. True when it was saved.
  bool SaveIfWanted();
  // Asks for the progress save at the end of the frame, for a change the parts do not see.
  void RequestSave() { playerData->MarkChanged(); }
  bool IsSaveWanted() const { return playerData->IsChanged(); }

  // ClaimReward for each, in order, without a screen element.
  void ClaimRewards(std::span<const EReward> rewards, ERewardSource source);
  // Grants one reward record: first its currencies, then its units for the player (first free
  // board cell, else the drawer). Both are computed before anything is granted. Throws
  // std::invalid_argument when there is no such reward record (an invalid set-up).
  void ClaimReward(EReward reward, ERewardSource source, const platform::Transform* element = nullptr);

  // The first 12 characters of a new GUID's hyphenated text: 8 hex digits, '-', 3 hex digits.
  static std::string GeneratePlayerId();

  // Removes every listener of the settings part's OnQualityChange.
  void Dispose();

  CPlayerData& Data() { return *playerData; }
  CPlayerDataProfile& Profile() { return playerData->Profile(); }
  CPlayerDataCurrency& Currency() { return playerData->Currency(); }
  CPlayerDataUnits& Units() { return playerData->Units(); }
  CPlayerDataSettings& Settings() { return playerData->Settings(); }
  CPlayerDataAds& Ads() { return playerData->Ads(); }
  CPlayerDataProgress& Progress() { return playerData->Progress(); }
  CPlayerDataOther& Other() { return playerData->Other(); }

  // Whether Save refuses to write: the file could not be examined, or it was damaged and could
  // not be kept aside.
  bool IsSaveBlocked() const { return saveBlocked; }

 private:
  // Makes a new player and fills the record from it.
  void GenerateNewPlayer();
  // The file is damaged: keep it aside, make a new player, report the reason.
  void ReplaceUnreadableFile(ZuvoEngine::ESaveHandlerResult reason);
  // The file could not be examined: leave it, make a new player that is not saved, report it.
  void LeaveUnopenedFile(ZuvoEngine::ESaveHandlerResult reason);
  // Writes the record as it stands; true when the handler saved it.
  bool Write();

  const ZuvoEngine::CSaveHandler& saveHandler;
  std::unique_ptr<CPlayerData> playerData;
  bool saveBlocked = false;
};

}  // namespace Cobaltfern
