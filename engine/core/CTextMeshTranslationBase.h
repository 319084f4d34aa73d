#pragma once
// Base of localised labels: shows the text of its key and follows language changes. A subclass
// writes the text to its label in SetText.

#include <string>

#include "engine/core/CTranslation.h"
#include "platform/core/Component.h"

namespace ZuvoEngine {

class CTextMeshTranslationBase : public platform::Component {
 public:
  const std::string& Key() const { return key; }
  void SetKey(std::string value) { key = std::move(value); }
  bool Capitalize() const { return capitalize; }
  void SetCapitalize(bool value) { capitalize = value; }
  const CTranslationShowModifier& GetShowModifier() const { return showModifier; }

  // Refreshes the label from the service: an empty key is logged; a key without a text leaves
  // the label as it is.
  virtual void OnLanguageChanged(CTranslation* service);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  virtual void SetText(const std::string& text) = 0;

  std::string key;
  bool capitalize = false;
  platform::Ref<CTranslation> translation;
  CTranslationShowModifier showModifier;

 private:
  CListener<CTranslation*> Listener() { return {this, &CTextMeshTranslationBase::OnLanguageChanged}; }
};

}  // namespace ZuvoEngine
