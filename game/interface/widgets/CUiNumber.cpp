#include "game/interface/widgets/CUiNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {
namespace {

// The last group with a suffix: two letters from A to Z (ZF, 10^480).
constexpr std::int64_t kLastGroup = 5 + 26 * 6 - 1;

// 1000^group by squaring: exact up to 10^27, cut like every Quad product beyond.
Quad PowerOfThousand(std::int64_t group) {
  Quad result = Quad::One;
  Quad base = Quad(1000);
  while (group > 0) {
    if ((group & 1) != 0) result = result * base;
    base = base * base;
    group >>= 1;
  }
  return result;
}

std::string Suffix(std::int64_t group) {
  if (group - 1 < static_cast<std::int64_t>(CUiNumber::units.size())) {
    return std::string(1, CUiNumber::units[static_cast<std::size_t>(group - 1)]);
  }
  const std::int64_t n = group - 5;
  return {static_cast<char>('A' + n / 6), static_cast<char>('A' + n % 6)};
}

// The decimal text of a whole Quad below 2^63.
std::string WholeText(const Quad& whole) { return std::to_string(static_cast<std::int64_t>(whole)); }

// floor(dividend / divisor) for a quotient below 1,000. The division truncates and can land a
// hair below a whole quotient (10^28 / 10^27 gives 9.99...), so the products check it.
std::int64_t WholeQuotient(const Quad& dividend, const Quad& divisor) {
  auto quotient = static_cast<std::int64_t>(Quad::Floor(dividend / divisor));
  while (Quad(quotient + 1) * divisor <= dividend) ++quotient;
  while (quotient > 0 && Quad(quotient) * divisor > dividend) --quotient;
  return quotient;
}

}  // namespace

std::string CUiNumber::ParseValue(const Quad& value) {
  if (value == Quad::Zero || value.IsSpecial()) return value.ToString();
  const std::string sign = value.IsNegative() ? "-" : "";
  const Quad magnitude = Quad::Abs(value);
  const Quad thousand(1000);
  if (magnitude < thousand) {
    const Quad whole = Quad::Floor(magnitude);
    return whole == Quad::Zero ? whole.ToString() : sign + WholeText(whole);
  }
  // The group from the logarithm, then checked against the powers themselves: a logarithm a
  // hair below a whole number must not put 10^15 into the trillions.
  const double digits = std::floor(Quad::Log10(magnitude) + 1.0);
  if (!(digits < static_cast<double>((kLastGroup + 2) * 3))) return value.ToString();
  std::int64_t group = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor((digits - 1.0) / 3.0)));
  Quad power = PowerOfThousand(group);
  while (magnitude >= power * thousand) {
    ++group;
    power = power * thousand;
  }
  while (group > 1 && magnitude < power) {
    --group;
    power = PowerOfThousand(group);
  }
  if (group > kLastGroup) return value.ToString();
  if (magnitude < power * Quad(10)) {
    // Two digits from whole numbers: 1,100 is 11 tenths of a thousand, never 10.99...
    const std::int64_t tenths = WholeQuotient(magnitude * Quad(10), power);
    return sign + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + Suffix(group);
  }
  return sign + std::to_string(WholeQuotient(magnitude, power)) + Suffix(group);
}

void CUiNumber::Init() {
  label = gameObject().GetComponent<platform::ui::Text>();
  rectTransform = gameObject().GetComponent<platform::ui::RectTransform>();
  if (!label) platform::Log::Error("CUiNumber on {} has no text label", gameObject().name());
  prefix.clear();
  postfix.clear();
  currentValue = Quad(-1);
}

void CUiNumber::Set(const Quad& value) {
  if (value == currentValue && !stringAssigned) return;
  currentValue = value;
  Show(value);
  stringAssigned = false;
}

void CUiNumber::Set(std::string_view text) {
  scratch.assign(prefix).append(text).append(postfix);
  Write(scratch);
  stringAssigned = true;
}

void CUiNumber::SetPrefix(std::string_view text) { prefix.assign(text.data(), text.size()); }

void CUiNumber::SetPostfix(std::string_view text) { postfix.assign(text.data(), text.size()); }

void CUiNumber::SetColor(const platform::Color& color) {
  if (platform::ui::Text* text = label.Get()) text->SetColor(color);
}

void CUiNumber::Count(const Quad& target) {
  if (target == currentValue) return;
  if (countRoutine) StopRoutine(countRoutine);
  countRoutine = {};
  const Quad from = currentValue;
  currentValue = target;
  if (!gameObject().activeInHierarchy()) {
    // Nothing counts on a hidden label: it shows the end when it comes back.
    Show(target);
    return;
  }
  countRoutine = StartRoutine(CountRoutine(from, target));
}

platform::Routine CUiNumber::CountRoutine(Quad from, Quad to) {
  float time = 0.0f;
  while (time < CountDuration) {
    const float t = Interpolate(time / CountDuration);
    Show(Quad::Floor(from * Quad(static_cast<double>(1.0f - t)) + to * Quad(static_cast<double>(t))));
    time += platform::Time::deltaTime();
    co_await platform::NextFrame{};
  }
  Show(to);
  countRoutine = {};
}

void CUiNumber::OnDisabled() {
  // A count cut short by hiding the label would leave it on a number on the way.
  if (!countRoutine) return;
  countRoutine = {};
  Show(currentValue);
}

void CUiNumber::Show(const Quad& value) {
  scratch.assign(prefix).append(ParseValue(value)).append(postfix);
  Write(scratch);
}

void CUiNumber::Write(std::string_view text) {
  if (platform::ui::Text* target = label.Get(); target != nullptr && target->text() != text) target->SetText(text);
}

}  // namespace Cobaltfern
