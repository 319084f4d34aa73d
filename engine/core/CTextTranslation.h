#pragma once
// The localised label: shows its key's text in the label on the same object, the text-mesh
// (rich text) label when there is one and the plain UI text otherwise, upper-cased first when
// `capitalize` is set.

#include "engine/core/CTextMeshTranslationBase.h"
#include "platform/core/Object.h"

namespace platform::ui {
class Text;
class PlainText;
}  // namespace platform::ui

namespace ZuvoEngine {

class CTextTranslation : public CTextMeshTranslationBase {
 protected:
  void SetText(const std::string& text) override;

 private:
  // Looked up on the object at first use (and again while missing).
  platform::Ref<platform::ui::PlainText> textComponent;
  platform::Ref<platform::ui::Text> tmpro;
};

}  // namespace ZuvoEngine
