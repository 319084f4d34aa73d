/*
 * Keeps a label in step with the translation service while it is enabled. OnCreated fetches the
 * service that the later callbacks go through. Enabling subscribes and refreshes at once, and a
 * refresh looks the key up and hands a non-empty text to SetText.
 */
#include "engine/core/CTextMeshTranslationBase.h"

#include "engine/core/CDebug.h"
#include "platform/core/Object.h"

namespace ZuvoEngine {

void CTextMeshTranslationBase::OnCreated() { translation = CSingleton<CTranslation>::Instance(); }

void CTextMeshTranslationBase::OnStart() {
  if (CTranslation* service = translation.Get()) OnLanguageChanged(service);
}

void CTextMeshTranslationBase::OnEnabled() {
  CTranslation* service = translation.Get();
  if (service == nullptr) return;
  if (!CSingleton<CTranslation>::IsNull()) service->OnLanguageChanged.AddListener(Listener());
  // A language change raised while the label was disabled never reached it, so it catches up here.
  OnLanguageChanged(service);
}

void CTextMeshTranslationBase::OnDisabled() {
  CTranslation* service = translation.Get();
  if (service != nullptr && !CSingleton<CTranslation>::IsNull()) service->OnLanguageChanged.RemoveListener(Listener());
}

void CTextMeshTranslationBase::OnDestroyed() { translation.Reset(); }

void CTextMeshTranslationBase::OnLanguageChanged(CTranslation* service) {
  // Reset first, so a key without a text doesn't keep the former modifier.
  showModifier = {};
  if (service == nullptr) return;
  if (key.empty()) {
    CEngineDebug::LogError("Object " + gameObject().name() + " has empty localization key !!", gameObject().name());
  }
  const auto text = service->GetText(key);
  if (!text || text->empty()) return;
  // Set before SetText, so a subclass can read it there through GetShowModifier.
  if (const CTranslationData* table = service->TranslationData()) showModifier = table->GetTextShowModififer(key);
  SetText(*text);
}

}  // namespace ZuvoEngine
