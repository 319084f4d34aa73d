#pragma once
// The label of every large amount of the game (balances, prices, rewards): shows a Quad in a
// short form with thousands suffixes, or a free text in its place, and can count from the value
// it shows to a new one.
//
// Short form: below 1,000 the whole number (999, 0.5 shows 0); from there the amount in
// thousands (K), millions (M), billions (G) and trillions (T), then two letters per group of
// three digits, each from A to F: AA for 10^15, AB for 10^18, ..., AF for 10^30, BA for 10^33.
// Below 10 of its unit the amount keeps one digit after the point, cut, never rounded
// (1,999 is 1.9K); from 10 on only the whole part (12,345 is 12K). A negative amount is its
// magnitude with a minus sign; infinities, NaN and amounts past the last suffix (ZF) show the
// Quad's own text.

#include <string>
#include <string_view>

#include "game/core/Quad.h"
#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Cobaltfern {

class CUiNumber : public platform::Component {
 public:
  // The suffix letters of thousands, millions, billions and trillions.
  static constexpr std::string_view units = "KMGT";
  // How long a count runs, in seconds of scaled time.
  static constexpr float CountDuration = 0.8f;

  // Takes the label and rectangle of this object, empties prefix and postfix, and forgets the
  // value shown (-1).
  void Init();

  // Shows prefix + the short form + postfix, unless the value is already shown as a number. A
  // running count goes on.
  void Set(const Quad& value);
  // Shows prefix + text + postfix in place of a number.
  void Set(std::string_view text);
  // For the next update; the label is not redrawn.
  void SetPrefix(std::string_view text);
  void SetPostfix(std::string_view text);
  void SetColor(const platform::Color& color);
  // Counts from the value last shown or counted to, over CountDuration, to `target` (stored at
  // once, so a later count starts from it). Nothing when the target is already stored.
  void Count(const Quad& target);

  static std::string ParseValue(const Quad& value);
  // The count's ease: p squared.
  static float Interpolate(float p) { return p * p; }

  platform::ui::RectTransform* RectTransform() const { return rectTransform.Get(); }
  platform::ui::Text* Label() const { return label.Get(); }
  const Quad& CurrentValue() const { return currentValue; }
  bool StringAssigned() const { return stringAssigned; }
  bool IsCounting() const { return static_cast<bool>(countRoutine); }

 protected:
  void OnDisabled() override;

 private:
  platform::Routine CountRoutine(Quad from, Quad to);
  void Show(const Quad& value);
  void Write(std::string_view text);

  platform::Ref<platform::ui::Text> label;
  platform::Ref<platform::ui::RectTransform> rectTransform;
  Quad currentValue = Quad(-1);
  bool stringAssigned = false;
  std::string prefix;
  std::string postfix;
  platform::RoutineHandle countRoutine;
  std::string scratch;
};

}  // namespace Cobaltfern
