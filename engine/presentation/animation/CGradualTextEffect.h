#pragma once
// A typewriter for text-mesh labels: SetText lays the text out and empties the label, DoPlayAnim
// types it line by line, a few characters a tick. Rich-text tags are kept: every tag that starts
// before the end of the typed part is in the label, so partial text keeps its formatting.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Font.h"

namespace platform::ui {
class Text;
}

namespace ZuvoEngine {

class CGradualTextEffect : public platform::Component {
 public:
  platform::Ref<platform::ui::Text> textLabel;
  int charactersPerTick = 2;
  float delayBetweenTicks = 0.035f;  // seconds of game time
  bool parseRichText = false;        // kept for the editor; tags are always kept
  platform::RoutineHandle gradualTextAnimation;
  // The label's line layout of the text to type (none until SetText laid one out).
  std::optional<std::vector<platform::TextLine>> targetTextBlock;
  std::string targetText;
  std::string outputStringBuilder;
  std::string richTextStringBuilder;

  platform::ui::Text* Text() const { return textLabel.Get(); }
  bool IsRunning() const { return static_cast<bool>(gradualTextAnimation); }

  // Shows `text`; unless `forceInitialText`, lays it out and empties the label, ready to type.
  void SetText(std::string_view text, bool forceInitialText = false);
  // Types the text set last (only on an active object, after a layout).
  void DoPlayAnim(std::function<void()> onComplete = {});
  // Stops the typing; with resetText the label is emptied.
  void ResetAnimation(bool resetText);

 protected:
  virtual platform::Routine PlayAnim(std::function<void()> onComplete);

 private:
  struct STag {
    std::size_t plainPosition = 0;  // where it stands in the text without tags
    std::string text;
  };
  // The typed characters' places in the text without tags (one per byte of the output).
  std::vector<std::uint32_t> outputOrigins;
  int runCount = 0;     // typing runs started
  int finishedRun = 0;  // the last run that typed to its end
  void ShowTyped(const std::vector<STag>& tags, std::size_t consumed);
};

// The text without the tags matching "<[^>]*>".
std::string StripRichTextTags(std::string_view text);

}  // namespace ZuvoEngine
