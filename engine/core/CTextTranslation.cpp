#include "engine/core/CTextTranslation.h"

#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace ZuvoEngine {

void CTextTranslation::SetText(const std::string& text) {
  if (label == nullptr) label = gameObject().GetComponent<platform::ui::Text>();
  if (label == nullptr) {
    platform::Log::Error("CTextTranslation on '{}' has no text label", gameObject().name());
    return;
  }
  label->SetText(text);
}

}  // namespace ZuvoEngine
