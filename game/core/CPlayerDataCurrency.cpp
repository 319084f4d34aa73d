/*
 * Keeps the player's amounts in a map keyed by currency. Gains and losses meet in UpdateCurrency,
 * which changes the stored amount, marks the record changed, sends the analytics event and then
 * raises OnCurrencyChanged. The add, spend and set calls in front of it drop amounts that are not
 * above zero and choose the sign of the change. Serialize and Deserialize copy the map to and from
 * its saved form, without analytics or events.
 */
#include "game/core/CPlayerDataCurrency.h"

#include <fmt/format.h>

#include "game/core/CPlayerDataServices.h"
#include "platform/core/Object.h"

namespace Cobaltfern {
namespace {

// "Not above zero" also turns away NaN, which would make the stored amount NaN for good.
bool IsPositive(const Quad& amount) { return amount > Quad::Zero; }

}  // namespace

std::string SCurrency::ToString() const { return fmt::format("{0} {1}", Id, Value.ToString()); }

SCurrency CPlayerDataCurrency::GetCurrency(ECurrency currency) const {
  const auto it = currencies.find(currency);
  if (it == currencies.end()) return SCurrency(ECurrency::None, Quad::Zero);
  return it->second;
}

std::vector<SCurrency> CPlayerDataCurrency::GetCurrencies() const {
  std::vector<SCurrency> result;
  result.reserve(currencies.size());
  for (const auto& [id, record] : currencies) result.push_back(record);
  return result;
}

bool CPlayerDataCurrency::HaveCurrency(ECurrency currency, const Quad& amount) const {
  const auto it = currencies.find(currency);
  return it != currencies.end() && it->second.Value >= amount;
}

void CPlayerDataCurrency::AddCurrency(const SCurrency& currency, ERewardSource source, const platform::Transform* element) {
  // The position is copied out here, so listeners get plain coordinates and do not depend on the
  // element staying alive.
  std::optional<glm::vec3> position;
  if (element != nullptr) position = element->position();
  AddCurrency(currency.Id, currency.Value, source, position);
}

void CPlayerDataCurrency::AddCurrency(ECurrency currency, const Quad& amount, ERewardSource source,
                                      std::optional<glm::vec3> position) {
  if (!IsPositive(amount)) return;
  if (position) PlayerDataServices().PlayCoinsSound();
  UpdateCurrency(currency, amount, source, position);
}

void CPlayerDataCurrency::SpendCurrency(ECurrency currency, const Quad& amount, ERewardSource source) {
  if (!IsPositive(amount)) return;
  // Spending 30 of 50 passes a change of -30: 20 stays stored and listeners see a ValueDifference
  // of -30.
  UpdateCurrency(currency, -amount, source);
}

void CPlayerDataCurrency::SetCurrency(ECurrency currency, const Quad& amount, ERewardSource source) {
  if (!IsPositive(amount)) return;
  UpdateCurrency(currency, amount, source);
}

void CPlayerDataCurrency::UpdateCurrency(ECurrency currency, const Quad& change, ERewardSource source,
                                         std::optional<glm::vec3> position) {
  auto it = currencies.find(currency);
  if (it == currencies.end()) it = currencies.emplace(currency, SCurrency(currency, Quad(0))).first;
  it->second.Value = it->second.Value + change;
  MarkChanged();
  // A snapshot, so a listener that changes the same currency again does not alter the amount this
  // event reports.
  const SCurrency updated = it->second;
  PlayerDataServices().SendCurrencyChanged(currency, updated.Value, change, source);
  OnCurrencyChanged.Invoke(updated, SCurrencyChangeData{position, source, change});
}

CPlayerDataCurrencySerialized CPlayerDataCurrency::Serialize() const {
  CPlayerDataCurrencySerialized serialized;
  serialized.Currencies.reserve(currencies.size());
  for (const auto& [id, record] : currencies) serialized.Currencies.push_back(record.ToSerialized());
  return serialized;
}

void CPlayerDataCurrency::Deserialize(const CPlayerDataCurrencySerialized& serialized) {
  // Currencies the loaded record lacks must not survive from before. If an Id occurs twice in the
  // list, the later entry wins.
  currencies.clear();
  for (const SCurrencySerialized& entry : serialized.Currencies) currencies[entry.Id] = SCurrency(entry);
}

}  // namespace Cobaltfern
