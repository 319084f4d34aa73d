#pragma once
// A previous / next selector of options with localised labels; CSwitchButtonImage shows one
// sprite per option.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace ZuvoEngine {

class CTranslation;

class CSwitchButtonBase : public platform::Component {
 public:
  // Set in the editor.
  platform::Ref<platform::ui::Button> previousButton;
  platform::Ref<platform::ui::Button> nextButton;
  platform::Ref<platform::ui::PlainText> currentComponentText;  // may be none
  std::vector<std::string> componentTextKeys;                   // one per option

  void Previous();
  void Next();
  // Shows option `index`, wrapped into the options.
  void UpdateComponent(int index);
  // The label shows the localised text of the current option's key.
  void RefreshComponentText();

  int OptionsCount() const { return optionsCount; }
  int CurrentComponentIndex() const { return currentComponentIndex; }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  virtual void RefreshComponent() = 0;

  int optionsCount = 0;
  int currentComponentIndex = 0;

 private:
  // Moves to `index` wrapped into the options and refreshes; false (logged) without options.
  bool Show(int index, const char* action);
  void OnLanguageChanged(CTranslation* translation);

  platform::ui::ListenerId previousListener = 0;
  platform::ui::ListenerId nextListener = 0;
};

class CSwitchButtonImage : public CSwitchButtonBase {
 public:
  platform::Ref<platform::ui::Image> currentImage;
  std::vector<platform::Sprite> sprites;  // one per option

 protected:
  void OnCreated() override;
  void RefreshComponent() override;
};

}  // namespace ZuvoEngine
