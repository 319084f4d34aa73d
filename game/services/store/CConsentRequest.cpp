#include "game/services/store/CConsentRequest.h"

#include "platform/core/Log.h"
#include "platform/sdk/Consent.h"

namespace Cobaltfern {

using platform::sdk::ConsentForm::LoadAndShowConsentFormIfRequired;
using platform::sdk::ConsentInformation::Update;
using platform::sdk::ConsentRequestParameters;
using platform::sdk::FormError;

platform::Routine CConsentRequest::RequestConsent() {
  ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  // The answers come in later frames; a handle, not `this`, so an answer after this component
  // went away changes nothing.
  platform::Ref<CConsentRequest> self(this);
  Update(parameters, [self](const std::optional<FormError>& error) {
    if (error) platform::Log::Error("{}", error->ToString());
    if (CConsentRequest* request = self.Get()) request->OnInfoUpdated(error.has_value());
  });
  // The routine may run on another component (the starter's), so it reads the flag through the handle.
  while (self && !self->consentGiven) co_await platform::NextFrame{};
}

void CConsentRequest::OnInfoUpdated(bool hadError) {
  if (hadError) return;
  platform::Ref<CConsentRequest> self(this);
  LoadAndShowConsentFormIfRequired([self](const std::optional<FormError>& error) {
    if (error) {
      platform::Log::Error("{}", error->ToString());
      return;
    }
    if (CConsentRequest* request = self.Get()) request->consentGiven = true;
  });
}

}  // namespace Cobaltfern
