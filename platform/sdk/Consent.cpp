/*
 * Plays the consent service: an information update sets the consent status, and the form step
 * moves a status of Required on to Obtained. Both read the service file afresh, change the shared
 * state under its mutex, record what they answered and then send the callback through a service
 * thread to the main thread. The update has to come first, since the form step does nothing to a
 * status other than Required.
 */
#include "platform/sdk/Consent.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkSupport.h"

namespace platform::sdk {
namespace {

// The mutex guards both fields, because the user's answer counts just together with the status.
struct State {
  std::mutex mutex;
  ConsentStatus status = ConsentStatus::Unknown;
  bool userConsents = false;
};

State& S() {
  static State* state = [] {
    World::AddResetHook([] {
      std::lock_guard lock(S().mutex);
      S().status = ConsentStatus::Unknown;
      S().userConsents = false;
    });
    return new State();  // lives for the process
  }();
  return *state;
}

// What the service would answer; the desktop's answer unless the service file says otherwise.
struct ServiceAnswer {
  std::optional<std::string> infoUpdateError;
  bool formRequired = false;
  bool userConsents = false;
  std::optional<std::string> formError;
};

// An absent key or null means no error. A value of another type still counts as one and is given
// as its JSON text, so "form_error": 42 yields "42" and false yields "false".
std::optional<std::string> OptionalText(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// An absent key is quietly false. Anything but a JSON boolean, such as 1, "true" or null, is
// logged and read as false, so a mistyped file cannot grant consent.
bool Flag(const nlohmann::json& doc, const char* key, const std::string& path) {
  auto it = doc.find(key);
  if (it == doc.end()) return false;
  if (!it->is_boolean()) {
    Log::Warning("Consent service: \"{}\" in {} is not true or false; reading false", key, path);
    return false;
  }
  return it->get<bool>();
}

ServiceAnswer ReadServiceFile() {
  ServiceAnswer answer;
  const std::string path = ConsentInformation::ServiceFilePath();
  std::string error;
  const std::optional<nlohmann::json> file = detail::ReadServiceFile(path, error);
  if (!file) {
    // An empty error text with no document is the ordinary case of no file, so it is not logged.
    if (!error.empty()) Log::Error("Consent service: {} {}; answering as on the desktop", path, error);
    return answer;
  }
  const nlohmann::json& doc = *file;
  answer.infoUpdateError = OptionalText(doc, "info_update_error");
  answer.formRequired = Flag(doc, "form_required", path);
  answer.userConsents = Flag(doc, "user_consents", path);
  answer.formError = OptionalText(doc, "form_error");
  return answer;
}

void Record(const char* key, nlohmann::ordered_json value) {
  nlohmann::ordered_json line;
  line[key] = std::move(value);
  detail::AppendJsonLine(ConsentInformation::RecordsFilePath(), line);
}

// Answers from a service thread; the callback runs on the main thread in the next frame.
void Answer(ConsentCallback callback, std::optional<FormError> error) {
  detail::RunOnServiceThread([&callback, &error] {
    // The callback and the error are moved into the posted closure, which must own them because it
    // runs after this call has returned.
    MainThread::Post([callback = std::move(callback), error = std::move(error)] {
      if (callback) callback(error);
    });
  });
}

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

std::string FormError::ToString() const { return "FormError " + std::to_string(errorCode) + ": " + message; }

namespace ConsentInformation {

std::string RecordsFilePath() { return detail::SdkFilePath("consent.jsonl"); }
std::string ServiceFilePath() { return detail::SdkFilePath("consent.json"); }

void Update(const ConsentRequestParameters& parameters, ConsentCallback onUpdated) {
  nlohmann::ordered_json request;
  request["tag_for_under_age_of_consent"] = parameters.tagForUnderAgeOfConsent;
  Record("info_update", request);

  const ServiceAnswer answer = ReadServiceFile();
  nlohmann::ordered_json reply;
  std::optional<FormError> error;
  if (answer.infoUpdateError) {
    // A failed update leaves the status as it was, so a consent obtained earlier still stands.
    // Code 1 marks an update error, code 2 a form error.
    error = FormError{1, *answer.infoUpdateError};
    reply["error"] = error->ToString();
  } else {
    std::lock_guard lock(S().mutex);
    // A successful update replaces even Obtained: with form_required true the status returns to
    // Required, and HasUserConsent() is false until the form step succeeds again.
    S().status = answer.formRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
    reply["consent_status"] = ConsentStatusName(S().status);
  }
  Record("info_update_answer", reply);
  Answer(std::move(onUpdated), std::move(error));
}

ConsentStatus Status() {
  std::lock_guard lock(S().mutex);
  return S().status;
}

bool HasUserConsent() {
  std::lock_guard lock(S().mutex);
  // Both tests are needed: Update() changes the status but does not clear userConsents, so an old
  // true may remain beside NotRequired or Required.
  return S().status == ConsentStatus::Obtained && S().userConsents;
}

}  // namespace ConsentInformation

namespace ConsentForm {

void LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) {
  const ServiceAnswer answer = ReadServiceFile();
  nlohmann::ordered_json reply;
  std::optional<FormError> error;
  {
    std::lock_guard lock(S().mutex);
    // Taken before the status changes below, since the reply has to tell whether a form was needed
    // at the time of the call.
    const bool required = S().status == ConsentStatus::Required;
    // A form error matters just when a form is required; with NotRequired the file's form_error is
    // ignored. After the error the status stays Required, so a later call tries again.
    if (required && answer.formError) {
      error = FormError{2, *answer.formError};
    } else if (required) {
      // Dismissing the form gives Obtained whether the user agreed or not; the answer itself is in
      // userConsents. A second call then reports form_shown false.
      S().status = ConsentStatus::Obtained;
      S().userConsents = answer.userConsents;
    }
    reply["form_shown"] = required && !error;
    if (error) {
      reply["error"] = error->ToString();
    } else {
      reply["consent_status"] = ConsentStatusName(S().status);
      if (required) reply["user_consents"] = S().userConsents;
    }
  }
  Record("load_and_show_if_required", reply);
  Answer(std::move(onDismissed), std::move(error));
}

}  // namespace ConsentForm

}  // namespace platform::sdk
