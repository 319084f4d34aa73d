/*
 * Decides at start which record the game plays with, and later when it is written back. Load tries
 * the typed read, then a read of the raw JSON text, and falls back to a new player; the outcome
 * also sets saveBlocked, which both save paths obey. After that the record's changed mark drives
 * saving: parts and RequestSave set it, SaveIfWanted tests it, and Write clears it. Rewards go
 * through the currency and units parts, so they are announced and saved like other changes there.
 */
#include "game/core/CPlayerDataManager.h"

#include <stdexcept>

#include <fmt/format.h>

#include "game/core/CPlayerDataServices.h"
#include "game/core/CTime.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/io/Json.h"

namespace Cobaltfern {

using ZuvoEngine::ESaveHandlerResult;
using ZuvoEngine::SSaveHandlerInfo;

CPlayerDataManager::CPlayerDataManager(const ZuvoEngine::CSaveHandler& handler)
    : saveHandler(handler), playerData(std::make_unique<CPlayerData>()) {}

void CPlayerDataManager::Load() {
  CPlayerDataSerialized serialized;
  const SSaveHandlerInfo info = saveHandler.Load(FileName, serialized);
  playerData = std::make_unique<CPlayerData>();
  saveBlocked = false;

  switch (info.Result) {
    case ESaveHandlerResult::FileDoesNotExist:
      // The new player is not written at this point: ClearChanged below drops the mark, so the
      // file first appears with a later change or with Save.
      GenerateNewPlayer();
      break;
    case ESaveHandlerResult::NoProblemDetected:
      playerData->Deserialize(serialized);
      break;
    default: {
      // A second read would meet the same obstacle, and the file may be perfectly good, so it is
      // neither replaced nor moved.
      if (info.NotRead) {
        LeaveUnopenedFile(info.Result);
        break;
      }
      // Another format version, or a record this version cannot parse: read the JSON text
      // without the version check, member by member.
      std::string rawJson;
      SSaveHandlerInfo raw = saveHandler.Load(FileName, rawJson);
      if (raw.NotRead) {
        LeaveUnopenedFile(raw.Result);
        break;
      }
      if (raw.Result == ESaveHandlerResult::NoProblemDetected) {
        try {
          const CPlayerDataSerialized recovered = ParsePlayerDataSerialized(rawJson);
          playerData->Deserialize(recovered);
          platform::Log::Info("CPlayerDataManager: \"{}\" (format version {}) was read without the version check ({})",
                              FileName, raw.Version, ZuvoEngine::ToString(info.Result));
        } catch (const std::exception& e) {
          platform::Log::Error("CPlayerDataManager: the record in \"{}\" cannot be read: {}", FileName, e.what());
          // A text over the JSON limits is damaged as surely as a bad header; other texts that
          // do not parse are the handler's UnknownProblem.
          const bool overLimits = !platform::Json::CheckLimits(rawJson).empty();
          // Turning the parse failure into raw's result lets the one check after this block handle
          // both a failed raw load and an unreadable record.
          raw = SSaveHandlerInfo(overLimits ? ESaveHandlerResult::FileCorrupted : ESaveHandlerResult::UnknownProblem,
                                 raw.Version);
          // The exception may come after Deserialize has filled some parts, so the half-filled
          // record is dropped.
          playerData = std::make_unique<CPlayerData>();
        }
      }
      if (raw.Result != ESaveHandlerResult::NoProblemDetected) ReplaceUnreadableFile(raw.Result);
      break;
    }
  }
  // What Load itself did to the record is on disk already, or is the new player's start.
  playerData->ClearChanged();

  // This has to follow ClearChanged, which would otherwise wipe the request, and the player would
  // get another id at the next start. The write itself happens in SaveIfWanted, unless saving is
  // blocked.
  if (Profile().Id.empty()) {
    Profile().Id = GeneratePlayerId();
    platform::Log::Warning("CPlayerDataManager: the record in \"{}\" has no player id; it gets the new id {}", FileName,
                           Profile().Id);
    RequestSave();
  }

  // Done last, when the record is final on each path, so that the services get the id and level
  // that are really played.
  IPlayerDataServices& services = PlayerDataServices();
  services.SetCrashReportUserId(Profile().Id);
  services.SetUserId(Profile().Id);
  services.SetUserPropertyLevel(Progress().Level);
  services.SetUserPropertySeed(Profile().Seed);
}

void CPlayerDataManager::LeaveUnopenedFile(ESaveHandlerResult reason) {
  saveBlocked = true;
  platform::Log::Error(
      "CPlayerDataManager: \"{}\" could not be read ({}); it is left as it is, and this run plays a new player that "
      "is not saved",
      saveHandler.GetFilePath(FileName), ZuvoEngine::ToString(reason));
  GenerateNewPlayer();
  PlayerDataServices().SendSaveHandlerEvent(reason);
}

void CPlayerDataManager::ReplaceUnreadableFile(ESaveHandlerResult reason) {
  std::string keptPath;
  const SSaveHandlerInfo kept = saveHandler.KeepUnreadableFile(FileName, keptPath);
  if (kept.Result == ESaveHandlerResult::NoProblemDetected) {
    platform::Log::Warning("CPlayerDataManager: \"{}\" could not be read ({}); it was kept as \"{}\" and a new player starts",
                           FileName, ZuvoEngine::ToString(reason), keptPath);
  } else if (kept.Result == ESaveHandlerResult::UnknownProblem) {
    // The damaged file still stands at its path, so a save would destroy the only copy. The block
    // holds until Load runs again.
    saveBlocked = true;
    platform::Log::Error(
        "CPlayerDataManager: \"{}\" could not be read ({}) nor kept aside; a new player starts and is not saved over it",
        saveHandler.GetFilePath(FileName), ZuvoEngine::ToString(reason));
  }
  GenerateNewPlayer();
  PlayerDataServices().SendSaveHandlerEvent(reason);
}

// The starting amount is booked on a temporary record and copied over in saved form. Listeners of
// the played record therefore hear nothing of it, while SetCurrency still sends the analytics
// event with the NewPlayer source.
void CPlayerDataManager::GenerateNewPlayer() {
  CPlayerData fresh;
  fresh.Currency().SetCurrency(ECurrency::SoftCurrency, Quad(NewPlayerSoftCurrency), ERewardSource::NewPlayer);
  playerData->Deserialize(fresh.Serialize());
}

void CPlayerDataManager::Save() {
  // The session is counted before the block is checked, so the count in memory goes up even when
  // nothing is written.
  playerData->Profile().SavePlayer(CTime::GetTime());
  if (saveBlocked) {
    playerData->ClearChanged();
    platform::Log::Error("CPlayerDataManager: not saved; \"{}\" is left as it was found at start",
                         saveHandler.GetFilePath(FileName));
    return;
  }
  Write();
}

bool CPlayerDataManager::SaveIfWanted() {
  if (!playerData->IsChanged()) return false;
  if (saveBlocked) {
    // Said at load: nothing of this run is saved.
    playerData->ClearChanged();
    return false;
  }
  playerData->Profile().SaveTime = CTime::GetTime();
  return Write();
}

bool CPlayerDataManager::Write() {
  // Cleared first: a write that fails is tried again at the next change, not every frame.
  playerData->ClearChanged();
  return saveHandler.Save(playerData->Serialize(), FileName).Result == ESaveHandlerResult::NoProblemDetected;
}

void CPlayerDataManager::ClaimRewards(std::span<const EReward> rewards, ERewardSource source) {
  for (const EReward reward : rewards) ClaimReward(reward, source);
}

void CPlayerDataManager::ClaimReward(EReward reward, ERewardSource source, const platform::Transform* element) {
  // The contents are fetched in full before the first grant, so an unknown reward throws with
  // nothing granted by this call. Within ClaimRewards, the rewards earlier in the list stay
  // granted.
  const std::optional<SRewardContents> contents = PlayerDataServices().GetRewardContents(reward, *playerData);
  if (!contents) throw std::invalid_argument(fmt::format("CPlayerDataManager: there is no reward record {}", reward));
  for (const SCurrency& currency : contents->Currencies) Currency().AddCurrency(currency, source, element);
  for (const EUnit unit : contents->Units) Units().AddUnit(unit, ETeam::Player, element);
}

std::string CPlayerDataManager::GeneratePlayerId() {
  const std::string hex = platform::Guid::NewGuid().ToString();
  // A text that starts with 0123456789ab gives 01234567-89a.
  return hex.substr(0, 8) + "-" + hex.substr(8, 3);
}

void CPlayerDataManager::Dispose() { playerData->Settings().Dispose(); }

}  // namespace Cobaltfern
