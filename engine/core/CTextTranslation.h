#pragma once
// The localised label: shows its key's text in the text label on the same object.

#include "engine/core/CTextMeshTranslationBase.h"

namespace platform::ui {
class Text;
}

namespace ZuvoEngine {

class CTextTranslation : public CTextMeshTranslationBase {
 protected:
  void SetText(const std::string& text) override;

 private:
  platform::ui::Text* label = nullptr;
};

}  // namespace ZuvoEngine
