/*
 * Previous, Next and UpdateComponent all go through Show, which wraps the index, stores it, and
 * then refreshes the label and the subclass's part. A language change redoes only the label, as
 * the chosen option stays the same. The option count is taken at creation, from the text keys or,
 * for the image version, from the sprites, so before that every move is refused.
 */
#include "engine/presentation/ui/CSwitchButtonBase.h"

#include <string>

#include "engine/core/CDebug.h"
#include "engine/core/CTranslation.h"

namespace ZuvoEngine {

void CSwitchButtonBase::OnCreated() {
  if (platform::ui::Button* previous = previousButton.Get()) {
    // The listener captures this, so its id is kept for OnDestroyed to remove it.
    previousListener = previous->onClick.AddListener([this] { Previous(); });
  }
  if (platform::ui::Button* next = nextButton.Get()) {
    nextListener = next->onClick.AddListener([this] { Next(); });
  }
  if (CTranslation* translation = CTranslation::Instance()) {
    translation->OnLanguageChanged.AddListener({this, &CSwitchButtonBase::OnLanguageChanged});
  }
  optionsCount = static_cast<int>(componentTextKeys.size());
}

void CSwitchButtonBase::OnDestroyed() {
  if (!CTranslation::IsNull()) {
    CTranslation::Instance()->OnLanguageChanged.RemoveListener({this, &CSwitchButtonBase::OnLanguageChanged});
  }
  if (platform::ui::Button* previous = previousButton.Get()) previous->onClick.RemoveListener(previousListener);
  if (platform::ui::Button* next = nextButton.Get()) next->onClick.RemoveListener(nextListener);
}

void CSwitchButtonBase::OnLanguageChanged(CTranslation* /*translation*/) { RefreshComponentText(); }

bool CSwitchButtonBase::Show(int index, const char* action) {
  // Also keeps the modulo below from dividing by zero.
  if (optionsCount <= 0) {
    CEngineDebug::LogError("Switch button " + gameObject().name() + " has no options; " + action + " is ignored",
                           gameObject().name());
    currentComponentIndex = 0;
    return false;
  }
  // The remainder of a negative number is negative in C++, so the count is added before the second
  // modulo. With 4 options, -1 gives -1, then 3, the last option; 4 gives 0, then 4, then 0, the
  // first.
  currentComponentIndex = (index % optionsCount + optionsCount) % optionsCount;
  RefreshComponentText();
  RefreshComponent();
  return true;
}

void CSwitchButtonBase::Previous() { Show(currentComponentIndex - 1, "previous"); }
void CSwitchButtonBase::Next() { Show(currentComponentIndex + 1, "next"); }
void CSwitchButtonBase::UpdateComponent(int index) { Show(index, "UpdateComponent"); }

void CSwitchButtonBase::RefreshComponentText() {
  platform::ui::PlainText* label = currentComponentText.Get();
  if (label == nullptr || componentTextKeys.empty()) return;
  const auto i = static_cast<std::size_t>(currentComponentIndex);
  // Possible when the count comes from the sprites: with 5 sprites and 3 keys, options 3 and 4
  // have no key. The option is still selected and its sprite shown.
  if (i >= componentTextKeys.size()) {
    CEngineDebug::LogError("Switch button " + gameObject().name() + " has no text key for option " +
                               std::to_string(currentComponentIndex) + "; the label stays as it is",
                           gameObject().name());
    return;
  }
  CTranslation* translation = CTranslation::Instance();
  if (translation == nullptr) return;
  // A key without a text empties the label.
  label->SetText(translation->GetText(componentTextKeys[i]).value_or(std::string()));
}

void CSwitchButtonImage::OnCreated() {
  CSwitchButtonBase::OnCreated();
  // Must follow the base call, which sets the count from the text keys; here the sprites decide
  // it.
  optionsCount = static_cast<int>(sprites.size());
}

void CSwitchButtonImage::RefreshComponent() {
  platform::ui::Image* image = currentImage.Get();
  const auto i = static_cast<std::size_t>(currentComponentIndex);
  if (image == nullptr || i >= sprites.size()) return;
  image->SetSprite(sprites[i]);
}

}  // namespace ZuvoEngine
