#include "engine/presentation/animation/CGradualTextEffect.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace ZuvoEngine {
namespace {

struct SFoundTag {
  std::size_t position;
  std::size_t length;
};

// Every match of "<[^>]*>" in order: a '<', anything but '>', then '>'.
template <class Fn>
void ForEachTag(std::string_view text, Fn&& fn) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('<', i);
    if (open == std::string_view::npos) return;
    const std::size_t close = text.find('>', open + 1);
    if (close == std::string_view::npos) return;  // no later '<' has a '>' either
    fn(SFoundTag{open, close - open + 1});
    i = close + 1;
  }
}

std::size_t CodepointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string StripRichTextTags(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  std::size_t from = 0;
  ForEachTag(text, [&](const SFoundTag& tag) {
    plain.append(text.substr(from, tag.position - from));
    from = tag.position + tag.length;
  });
  plain.append(text.substr(from));
  return plain;
}

void CGradualTextEffect::SetText(std::string_view text, bool forceInitialText) {
  targetText.assign(text);
  platform::ui::Text* label = textLabel.Get();
  if (label == nullptr) {
    platform::Log::Error("CGradualTextEffect on '{}' has no label", gameObject().name());
    return;
  }
  label->SetText(text);
  if (forceInitialText) return;
  // The line records must count the characters of the text without its tags. A label that keeps
  // a tag as text (one it cannot read) is laid out once more without the tags.
  const std::string plain = StripRichTextTags(text);
  if (label->displayedText().size() != plain.size()) label->SetText(plain);
  targetTextBlock = label->lines();
  label->SetText("");
}

void CGradualTextEffect::DoPlayAnim(std::function<void()> onComplete) {
  if (!gameObject().activeInHierarchy() || !targetTextBlock) return;
  if (gradualTextAnimation) StopRoutine(gradualTextAnimation);
  gradualTextAnimation = {};
  const int run = ++runCount;
  const platform::RoutineHandle handle = StartRoutine(PlayAnim(std::move(onComplete)));
  // A text with nothing to type ends within its first step: nothing stays stored then.
  if (finishedRun != run) gradualTextAnimation = handle;
}

void CGradualTextEffect::ResetAnimation(bool resetText) {
  if (gradualTextAnimation) {
    StopRoutine(gradualTextAnimation);
    gradualTextAnimation = {};
  }
  if (resetText) SetText("");
}

void CGradualTextEffect::ShowTyped(const std::vector<STag>& tags, std::size_t consumed) {
  richTextStringBuilder.clear();
  std::size_t next = 0;
  for (std::size_t i = 0; i < outputStringBuilder.size(); ++i) {
    while (next < tags.size() && tags[next].plainPosition <= outputOrigins[i] && tags[next].plainPosition < consumed) {
      richTextStringBuilder += tags[next++].text;
    }
    richTextStringBuilder += outputStringBuilder[i];
  }
  // Tags after the last typed character but before the end of the typed part.
  while (next < tags.size() && tags[next].plainPosition < consumed) richTextStringBuilder += tags[next++].text;
  if (platform::ui::Text* label = textLabel.Get()) label->SetText(richTextStringBuilder);
}

platform::Routine CGradualTextEffect::PlayAnim(std::function<void()> onComplete) {
  const int run = runCount;
  outputStringBuilder.clear();
  outputOrigins.clear();
  const std::string plain = StripRichTextTags(targetText);
  std::vector<STag> tags;
  std::size_t earlier = 0;
  ForEachTag(targetText, [&](const SFoundTag& tag) {
    tags.push_back({tag.position - earlier, targetText.substr(tag.position, tag.length)});
    earlier += tag.length;
  });
  int step = charactersPerTick;
  if (step < 1) {
    platform::Log::Error("CGradualTextEffect on '{}': {} characters a tick never ends; 1 is used",
                         gameObject().name(), charactersPerTick);
    step = 1;
  }
  // A copy: SetText may lay out a new text while this one types.
  const std::vector<platform::TextLine> lines = targetTextBlock ? *targetTextBlock : std::vector<platform::TextLine>{};
  for (std::size_t line = 0; line < lines.size(); ++line) {
    // Records from an older layout may reach past this text.
    const std::size_t begin = std::min<std::size_t>(lines[line].start, plain.size());
    const std::size_t end = std::clamp<std::size_t>(lines[line].end, begin, plain.size());
    if (line > 0) {
      outputStringBuilder += '\n';
      outputOrigins.push_back(static_cast<std::uint32_t>(begin == 0 ? 0 : begin - 1));
    }
    bool first = true;
    std::size_t pos = begin;
    while (pos < end) {
      std::size_t stop = pos;
      for (int n = 0; n < step && stop < end; ++n) {
        stop = std::min(end, stop + CodepointLength(static_cast<unsigned char>(plain[stop])));
      }
      std::size_t from = pos;
      if (first) {
        while (from < stop && IsWhiteSpace(plain[from])) ++from;
        first = false;
      }
      for (std::size_t i = from; i < stop; ++i) {
        outputStringBuilder += plain[i];
        outputOrigins.push_back(static_cast<std::uint32_t>(i));
      }
      pos = stop;
      ShowTyped(tags, pos);
      co_await platform::WaitSeconds{delayBetweenTicks};
    }
  }
  outputStringBuilder.clear();
  outputOrigins.clear();
  gradualTextAnimation = {};
  finishedRun = run;
  if (onComplete) onComplete();
}

}  // namespace ZuvoEngine
