#pragma once
// Small helpers the offer menus share: localised texts, the wall clock they compare times with,
// and the game's content and player data they read.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/CTranslation.h"
#include "game/core/CBaseGame.h"
#include "game/core/CGameController.h"
#include "game/core/CTime.h"

namespace Cobaltfern::OfferTexts {

// The text of `key` in the current language, or the key itself without a table or entry.
inline std::string Localized(std::string_view key) {
  const ZuvoEngine::CTranslation* translation = ZuvoEngine::CTranslation::Instance();
  std::optional<std::string> text = translation != nullptr ? translation->GetText(key) : std::nullopt;
  return text ? *text : std::string(key);
}

// The text of `key` formatted with `args`, or the key and its arguments without a table.
template <class... Args>
std::string Localized(std::string_view key, const Args&... args) {
  const ZuvoEngine::CTranslation* translation = ZuvoEngine::CTranslation::Instance();
  std::optional<std::string> text = translation != nullptr ? translation->GetText(key, args...) : std::nullopt;
  if (text) return *text;
  std::string fallback(key);
  ((fallback += " " + fmt::format("{}", args)), ...);
  return fallback;
}

// Whole UTC seconds: `clock` when a test set one, else CTime.
inline std::int64_t Now(const std::function<std::int64_t()>& clock) { return clock ? clock() : CTime::GetTime(); }

// The running game's player data and content (none before the game has them).
inline CPlayerDataManager* PlayerData() {
  return CGameController::IsNull() ? nullptr : CGameController::Instance()->PlayerDataManager();
}
inline const CResources* Content() { return CBaseGame::IsNull() ? nullptr : CBaseGame::Instance()->Resources(); }

}  // namespace Cobaltfern::OfferTexts
