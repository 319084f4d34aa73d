#pragma once
// The player's currency amounts: the one place where currency is earned and spent. Every change
// sends the currency-change analytics event and raises OnCurrencyChanged, in that order, after
// the stored amount has changed.

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CEvent.h"
#include "game/core/CPlayerDataBase.h"
#include "game/core/CPlayerDataSerialized.h"
#include "game/core/Enums.h"
#include "game/core/Quad.h"

namespace platform {
class Transform;
}

namespace Cobaltfern {

struct SCurrency {
  ECurrency Id = ECurrency::None;
  Quad Value = Quad::Zero;

  SCurrency() = default;
  SCurrency(ECurrency id, const Quad& value) : Id(id), Value(value) {}
  explicit SCurrency(const SCurrencySerialized& serialized) : Id(serialized.Id), Value(serialized.Value) {}
  SCurrencySerialized ToSerialized() const { return SCurrencySerialized{Id, Value}; }

  // Equal when the currency and both fields of the amount are equal.
  bool operator==(const SCurrency& other) const {
    return Id == other.Id && Value.SignificandBits == other.Value.SignificandBits &&
           Value.Exponent == other.Value.Exponent;
  }
  std::int32_t GetHashCode() const { return Value.GetHashCode() ^ (static_cast<std::int32_t>(Id) * 397); }
  // "SoftCurrency 1.5e3": the member name and the amount's text.
  std::string ToString() const;
};

// One change of an amount, as OnCurrencyChanged reports it.
struct SCurrencyChangeData {
  // World position of the screen element the change came from, when there was one.
  std::optional<glm::vec3> Position;
  ERewardSource Source = ERewardSource::None;
  // The signed change.
  Quad ValueDifference = Quad::Zero;
};

class CPlayerDataCurrency : public CPlayerDataBase {
 public:
  explicit CPlayerDataCurrency(CPlayerData& owner) : CPlayerDataBase(owner) {}

  // The stored record, or (None, Zero) when the currency was never stored.
  SCurrency GetCurrency(ECurrency currency) const;
  std::vector<SCurrency> GetCurrencies() const;
  // True when the currency is stored with at least `amount`; false when it was never stored.
  bool HaveCurrency(ECurrency currency, const Quad& amount) const;

  // The element's world position becomes the change's Position (and the coin sound plays).
  void AddCurrency(const SCurrency& currency, ERewardSource source, const platform::Transform* element = nullptr);
  // Nothing for an amount that is not above zero; with a position the coin sound plays once.
  void AddCurrency(ECurrency currency, const Quad& amount, ERewardSource source,
                   std::optional<glm::vec3> position = std::nullopt);
  // Takes the amount away without checking the balance (callers check HaveCurrency first);
  // nothing for an amount that is not above zero.
  void SpendCurrency(ECurrency currency, const Quad& amount, ERewardSource source);
  // Adds to the stored amount (used for a new player's first amount); nothing for an amount that
  // is not above zero.
  void SetCurrency(ECurrency currency, const Quad& amount, ERewardSource source);
  // Stored amount + change (a missing record starts at Zero), then the analytics event, then
  // OnCurrencyChanged.
  void UpdateCurrency(ECurrency currency, const Quad& change, ERewardSource source,
                      std::optional<glm::vec3> position = std::nullopt);

  CPlayerDataCurrencySerialized Serialize() const;
  void Deserialize(const CPlayerDataCurrencySerialized& serialized);

  // The record after the change, and the change.
  ZuvoEngine::CEvent<SCurrency, SCurrencyChangeData> OnCurrencyChanged;

 private:
  std::map<ECurrency, SCurrency> currencies;
};

}  // namespace Cobaltfern
