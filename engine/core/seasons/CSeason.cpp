/*
 * Decides which date-range season holds today and switches scene objects to match. The manager
 * compares today's date with its seasons and stores the result in one static value, which
 * activators read when they are refreshed. Init must run before a focus change can find a season,
 * and the activators must have been collected once before a refresh reaches them. Regaining focus
 * repeats the date check, so a day that changed in the meantime is noticed then.
 */
#include "engine/core/seasons/CSeason.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace ZuvoEngine {

namespace {

std::optional<SDate>& TodayOverride() {
  static std::optional<SDate> today;
  return today;
}

// Month and day become one number that sorts in calendar order: 25 December gives 1225 and 6
// January gives 106.
int Key(SDate d) { return d.Month * 100 + d.Day; }

// Days in the month in a leap year (the most any year has); 0 for a month that does not exist.
int MaxDaysIn(int month) {
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month >= 1 && month <= 12 ? kDays[month - 1] : 0;
}

// The leap-year table lets 29 February pass, which is why AreSeasonsValid tests for that day
// separately.
bool IsRealDay(SDate d) { return d.Day >= 1 && d.Day <= MaxDaysIn(d.Month); }

bool IsLeapDay(SDate d) { return d.Month == 2 && d.Day == 29; }

}  // namespace

const char* ToString(ESeason season) {
  switch (season) {
    case ESeason::None: return "None";
    case ESeason::Christmas: return "Christmas";
  }
  return "Unknown";
}

SDate TodayUtc() {
  if (const auto& fixed = TodayOverride()) return *fixed;
  const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day ymd{days};
  // SDate takes the day first, then the month.
  return {static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(static_cast<unsigned>(ymd.month()))};
}

void SetTodayForTests(std::optional<SDate> today) { TodayOverride() = today; }

bool CSeason::IsActive(SDate today) const {
  const int from = Key(From);
  const int to = Key(To);
  const int now = Key(today);
  if (from <= to) return now >= from && now <= to;
  // The range wraps over the new year. From 20 December (1220) to 6 January (106), 1231 passes the
  // first test, 103 passes the second and 615 fails both.
  return now >= from || now <= to;
}

bool CSeason::IsActive() const { return IsActive(TodayUtc()); }

void CSeasonManager::Init(std::vector<CSeason> pAllSeasons) {
  // The active season is shared by every manager; a new world starts without one.
  static const bool resetHookAdded = [] {
    // The static initialiser runs once per process, so further Init calls do not add the hook
    // again.
    platform::World::AddResetHook([] { activeSeason = ESeason::None; });
    return true;
  }();
  (void)resetHookAdded;
  seasons = std::move(pAllSeasons);
  // Only the shared value changes here; activators keep their state until a refresh runs.
  activeSeason = GetActiveSeason();
}

ESeason CSeasonManager::GetActiveSeason() const {
  const SDate today = TodayUtc();
  for (const CSeason& s : seasons) {
    if (s.IsActive(today)) return s.Id;
  }
  return ESeason::None;
}

void CSeasonManager::OnFocus(bool hasFocus) {
  if (!hasFocus) return;
  const ESeason now = GetActiveSeason();
  // An unchanged season ends here, sparing a pass over the activators.
  if (now == activeSeason) return;
  activeSeason = now;
  RefreshAllSeasonalObjects();
}

void CSeasonManager::FindAndRefreshAllSeasonalObjectsInScene() {
  std::vector<CSeasonActivator*> found;
  for (platform::Scene* scene : platform::World::LoadedScenes()) {
    for (platform::GameObject* root : scene->GetRootGameObjects()) {
      root->GetComponentsInChildren<CSeasonActivator>(found, true);
    }
  }
  // This search can return activators already found under the scene roots, so the loop below drops
  // duplicates.
  for (CSeasonActivator* a : platform::World::FindObjectsOfType<CSeasonActivator>()) found.push_back(a);

  allSeasonActivators.clear();
  for (CSeasonActivator* a : found) {
    const bool known = std::any_of(allSeasonActivators.begin(), allSeasonActivators.end(),
                                   [a](const platform::Ref<CSeasonActivator>& r) { return r.Get() == a; });
    if (!known) allSeasonActivators.emplace_back(a);
  }
  RefreshAllSeasonalObjects();
}

void CSeasonManager::RefreshAllSeasonalObjects() {
  // An activator destroyed since it was found is skipped.
  for (const platform::Ref<CSeasonActivator>& ref : allSeasonActivators) {
    if (CSeasonActivator* a = ref.Get()) a->TrySetActive();
  }
}

bool CSeasonManager::AreSeasonsValid() const {
  bool valid = true;
  for (const CSeason& s : seasons) {
    const bool leapDay = IsLeapDay(s.From) || IsLeapDay(s.To);
    if (!leapDay && IsRealDay(s.From) && IsRealDay(s.To)) continue;
    // A leap day logs this explanation as well as the general message below.
    if (leapDay) {
      platform::Log::Error("Sezona {0} ma nastaveny zaciatok, alebo koniec na 29.2. Tento den neni kazdy rok!",
                           ToString(s.Id));
    }
    platform::Log::Error("Sezona {0} ma v CConfigGame nastaveny nevalidny datum!", ToString(s.Id));
    valid = false;
  }
  return valid;
}

void CSeasonActivator::TrySetActive() {
  // An activator left at None is on while no season is active.
  const bool active = season == CSeasonManager::ActiveSeason();
  if (gameObject().activeSelf() != active) gameObject().SetActive(active);
}

}  // namespace ZuvoEngine
