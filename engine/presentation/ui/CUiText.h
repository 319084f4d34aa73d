#pragma once
// A text-mesh label behind a wrapper: SetValue writes only a text that differs from the one it
// last wrote, so counters and timers can call it every frame.

#include <optional>
#include <string>
#include <string_view>

#include "engine/presentation/ui/CUiGraphicBase.h"
#include "platform/ui/Text.h"

namespace ZuvoEngine {

class CUiText : public CUiGraphicBase {
 public:
  // The cached value that SetValue compares with; only the text takes part in comparisons.
  struct STextValue {
    std::string stringVal;
    int intVal = 0;
    float floatVal = 0.0f;
  };

  CUiText() = default;
  explicit CUiText(platform::ui::Text* label) : text(label) {}

  // The label to wrap, set by the owner before Init.
  void SetTextElement(platform::ui::Text* label) { text = label; }
  // Reads the label's text and colour; the cache holds the text when it is not empty.
  void Init();

  // False (nothing written) when the cache holds the same text; otherwise caches it, writes the
  // label and returns true.
  bool SetValue(std::string_view value);
  // Writes the label at once. The cache follows, so a later SetValue compares with what the
  // label really shows.
  void SetText(std::string_view value);

  platform::ui::Text* TextElement() const { return text.Get(); }
  const std::string& Text() const { return lastText; }
  const platform::Color& CurrentColor() const { return currentColor; }
  const platform::Color& DefaultColor() const { return defaultColor; }

 private:
  void Write(std::string_view value);

  platform::Ref<platform::ui::Text> text;
  platform::Color currentColor{1.0f};
  platform::Color defaultColor{1.0f};
  std::string lastText;
  std::optional<STextValue> value;
};

}  // namespace ZuvoEngine
