#include "engine/presentation/ui/CUiText.h"

namespace ZuvoEngine {

void CUiText::Init() {
  platform::ui::Text* label = text.Get();
  BaseInit(label);
  if (label == nullptr) return;
  lastText = label->text();
  currentColor = label->color();
  defaultColor = currentColor;
  if (lastText.empty()) {
    value.reset();
  } else {
    value = STextValue{lastText};
  }
}

bool CUiText::SetValue(std::string_view newValue) {
  if (value && value->stringVal == newValue) return false;
  if (!value) value.emplace();
  value->stringVal.assign(newValue);
  Write(newValue);
  return true;
}

void CUiText::SetText(std::string_view newValue) {
  // Without this a SetValue after SetText would compare with a text the label no longer shows
  // and leave it stale.
  if (!value) value.emplace();
  value->stringVal.assign(newValue);
  Write(newValue);
}

void CUiText::Write(std::string_view newValue) {
  lastText.assign(newValue);
  if (platform::ui::Text* label = text.Get()) label->SetText(newValue);
}

}  // namespace ZuvoEngine
