#pragma once
// Stand-in for the consent-form SDK: the consent information update and the form that is loaded
// and shown only where the law of the user's region needs one.
//
// The desktop is in no region that needs a form: the information update answers "not required"
// and no form is shown, so the user has given no consent. For tests and scripted runs the
// service can be told otherwise in <data>/sdk/consent.json, read when a request goes out:
//   {"info_update_error": "TEXT", "form_required": true, "user_consents": true, "form_error": "TEXT"}
// A file that is no JSON object, or is over the limits of platform/io/Json.h, is logged and the
// service answers as with no file.
// Every request and answer goes to <data>/sdk/consent.jsonl, one JSON object a line:
//   {"info_update": {"tag_for_under_age_of_consent": false}}
//   {"info_update_answer": {"consent_status": "NotRequired"}}   or {"info_update_answer": {"error": TEXT}}
//   {"load_and_show_if_required": {"form_shown": false, "consent_status": "NotRequired"}}
//                                                                  or {... "error": TEXT}
// Answers come on a service thread and reach the caller on the main thread in a later frame,
// never inside the call that asked.

#include <functional>
#include <optional>
#include <string>

namespace platform::sdk {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ConsentStatusName(ConsentStatus status);

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

struct FormError {
  int errorCode = 0;
  std::string message;
  std::string ToString() const;
};

using ConsentCallback = std::function<void(const std::optional<FormError>& error)>;

namespace ConsentInformation {

std::string RecordsFilePath();  // <data>/sdk/consent.jsonl
std::string ServiceFilePath();  // <data>/sdk/consent.json

// Asks the service for the user's consent situation; the callback gets an error or none.
void Update(const ConsentRequestParameters& parameters, ConsentCallback onUpdated);
ConsentStatus Status();
// The user's own answer on a form: true only after a form was shown and the user agreed.
bool HasUserConsent();

}  // namespace ConsentInformation

namespace ConsentForm {

// Loads and shows the form when the status says one is required; the callback gets an error or
// none once the form was dismissed, or at once (a later frame) when no form was required.
void LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed);

}  // namespace ConsentForm

}  // namespace platform::sdk
