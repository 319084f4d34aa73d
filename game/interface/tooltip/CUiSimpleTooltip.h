#pragma once
// The one-line toast of the game root: a short text that fades in, stays, fades out and rises a
// little, over everything and without taking presses. It runs in unscaled time, so a paused game
// still shows it; a second toast while one shows restarts it with the new text.

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/presentation/ui/CUiText.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class RectTransform;
class VerticalLayoutGroup;
}  // namespace platform::ui

namespace Cobaltfern {

class CUiSimpleTooltip : public platform::Component {
 public:
  static constexpr const char* ObjectName = "Tooltip";
  // Over every other canvas, the loading screen included: a toast may answer a press anywhere.
  static constexpr int SortingOrder = 3000;
  // How far the toast rises while it shows, in canvas units.
  static constexpr float RiseHeight = 50.0f;

  // Builds the toast's canvas, panel and label under `parent` (the game root).
  static void Build(platform::GameObject& parent);

  // The localised toast of the game root's tooltip; without a game root or tooltip (tests, a
  // broken template) the key is only logged.
  static void ShowOnGameRoot(std::string_view key);

  // stayDuration + 2 x fadeInOutDuration.
  float totalDuration = 0.0f;
  float fadeInOutDuration = 0.4f;
  float stayDuration = 2.0f;
  ZuvoEngine::CUiText tooltipText;
  // Set by the template builder; a tooltip without them still keeps its text and timing.
  platform::ui::RectTransform* holder = nullptr;
  platform::ui::CanvasGroup* holderCanvasGroup = nullptr;
  platform::ui::VerticalLayoutGroup* holderLayoutGroup = nullptr;
  platform::ui::ContentSizeFitter* holderSizeFitter = nullptr;

  void Init();
  // Recomputes totalDuration after the durations were changed.
  void SetTotalDuration() { totalDuration = stayDuration + 2.0f * fadeInOutDuration; }

  void Show(std::string_view text);
  // The localised text of `key`, formatted with `args` ({0}, {1} ...). A key the tables do not
  // hold is logged and shown as it stands.
  template <class... Args>
  void ShowLocalized(std::string_view key, const Args&... args) {
    ShowLocalizedFormatted(key, fmt::make_format_args(args...));
  }
  void ShowLocalizedFormatted(std::string_view key, fmt::format_args args);

  // The toast is on screen (fading in, staying or fading out).
  bool IsShowing() const { return showing; }
  const std::string& Text() const { return tooltipText.Text(); }
  platform::ui::Canvas* TooltipCanvas() const { return canvas; }

 protected:
  void OnFocus(bool hasFocus) override;

 private:
  void SetParts(bool state);
  void OnFadedIn();
  void OnFadedOut();
  platform::Routine RebuildLayoutLater();

  platform::ui::Canvas* canvas = nullptr;
  platform::TweenHandle fadeTween;
  platform::TweenHandle moveTween;
  platform::RoutineHandle rebuildRoutine;
  bool showing = false;
};

}  // namespace Cobaltfern
