#pragma once
// Date-range seasons (a Christmas look between two dates of each year). A season manager keeps
// the seasons and the one active today; season activators switch their object on exactly while
// their season is the active one.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace ZuvoEngine {

enum class ESeason : int { None = 0, Christmas = 1 };

const char* ToString(ESeason season);

// A day of the year, without the year.
struct SDate {
  int Day = 1;
  int Month = 1;

  friend bool operator==(const SDate&, const SDate&) = default;
};

struct CSeason {
  ESeason Id = ESeason::None;
  SDate From;
  SDate To;

  // True when `today` lies between From and To, both ends included. When From is later in the
  // year than To the range wraps over the new year. Dates compare as (month, day), so a season
  // that starts or ends on 29 February works in every year.
  bool IsActive(SDate today) const;
  // The same for today's date in UTC.
  bool IsActive() const;
};

// Today's date in UTC, or the date set for tests.
SDate TodayUtc();
// Test seam: a fixed "today" (nullopt: the real date again).
void SetTodayForTests(std::optional<SDate> today);

class CSeasonActivator;

class CSeasonManager : public platform::Component {
 public:
  // Keeps the seasons and picks the active one.
  void Init(std::vector<CSeason> pAllSeasons);
  // The first active season in array order, or None.
  ESeason GetActiveSeason() const;

  // Every activator under the roots of the loaded scenes (inactive ones too) and every active
  // one found by type, each once; kept and refreshed.
  void FindAndRefreshAllSeasonalObjectsInScene();
  // TrySetActive on every kept activator.
  void RefreshAllSeasonalObjects();

  // False when a season starts or ends on 29 February (a day most years lack) or on a day no
  // year has; each such season is logged.
  bool AreSeasonsValid() const;

  static ESeason ActiveSeason() { return activeSeason; }
  static void SetActiveSeason(ESeason season) { activeSeason = season; }

  const std::vector<CSeason>& allSeasons() const { return seasons; }

 protected:
  void OnFocus(bool hasFocus) override;

 private:
  std::vector<platform::Ref<CSeasonActivator>> allSeasonActivators;
  std::vector<CSeason> seasons;
  static inline ESeason activeSeason = ESeason::None;
};

class CSeasonActivator : public platform::Component {
 public:
  ESeason season = ESeason::None;

  ESeason ActiveSeason() const { return CSeasonManager::ActiveSeason(); }
  // The object is active exactly when its season is the active one (written only on change).
  void TrySetActive();
};

}  // namespace ZuvoEngine
