/*
 * Delivers the text its base class looked up, trying the two label types in turn and logging an
 * error when the object has neither.
 */
#include "engine/core/CTextTranslation.h"

#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace ZuvoEngine {

void CTextTranslation::SetText(const std::string& text) {
  if (text.empty()) return;
  if (tmpro.Get() == nullptr) tmpro = gameObject().GetComponent<platform::ui::Text>();
  if (platform::ui::Text* rich = tmpro.Get()) {
    rich->SetText(capitalize ? platform::ui::ToUpperUtf8(text) : text);
    return;
  }
  // Reached only without a rich label, so an object carrying both has just the rich one written.
  if (textComponent.Get() == nullptr) textComponent = gameObject().GetComponent<platform::ui::PlainText>();
  if (platform::ui::PlainText* plain = textComponent.Get()) {
    plain->SetText(capitalize ? platform::ui::ToUpperUtf8(text) : text);
    return;
  }
  platform::Log::Error("CTextTranslation on '{}' has no text label", gameObject().name());
}

}  // namespace ZuvoEngine
