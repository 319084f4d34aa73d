#pragma once
// Asks the consent service for the player's privacy consent, showing its form when the service
// says one is required. Started first by the start-up sequence; nothing waits for it.
//
// consentGiven means that the consent flow completed (form dismissed, or no form needed), not
// what the player answered; the consent service keeps the answer (the ad provider reads it there).

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Cobaltfern {

class CConsentRequest : public platform::Component {
 public:
  // The consent sequence; the start-up component runs it on itself. It ends once the flow has
  // completed; after a failed information update it keeps waiting for the life of its runner.
  platform::Routine RequestConsent();

  bool ConsentGiven() const { return consentGiven; }

 private:
  void OnInfoUpdated(bool hadError);

  bool consentGiven = false;
};

}  // namespace Cobaltfern
