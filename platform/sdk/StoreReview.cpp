/*
 * Imitates a store review in two steps, a request that may bring a ticket and a launch that spends
 * it. The outcome of both steps is chosen when the request reads the store file, and a shared
 * ticket table carries it to the launch. Each call decides its result and records it at once, then
 * returns an operation whose fields are filled by a later main-thread callback, so callers poll
 * IsDone before reading the rest.
 */
#include "platform/sdk/StoreReview.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/sdk/SdkSupport.h"
#include "platform/sdk/StoreUpdate.h"

namespace platform::sdk::StoreReview {
namespace {

enum class Answer { NoStore, Done, RequestError, LaunchError };

Answer ReadAnswer() {
  const std::string path = StoreUpdate::ServiceFilePath();
  std::string error;
  const std::optional<nlohmann::json> file = detail::ReadServiceFile(path, error);
  if (!file) {
    if (!error.empty()) Log::Error("Store review service: {} {}; answering as on the desktop", path, error);
    return Answer::NoStore;
  }
  auto it = file->find("review");
  // Silent, because the store file is shared with the update service and may hold only that
  // service's settings.
  if (it == file->end()) return Answer::NoStore;
  const std::string name = it->is_string() ? it->get<std::string>() : it->dump();
  if (name == "done") return Answer::Done;
  if (name == "request_error") return Answer::RequestError;
  if (name == "launch_error") return Answer::LaunchError;
  Log::Warning("Store review service: unknown \"review\" answer \"{}\" in {}; answering as on the desktop", name, path);
  return Answer::NoStore;
}

// The tickets handed out and not yet launched, with what their launch answers.
struct Tickets {
  std::mutex mutex;
  // Numbering starts at 1, which leaves 0 free to mean that no ticket was brought.
  std::uint64_t next = 1;
  // An outstanding ticket is in exactly one of the two sets, and the set it is in decides how its
  // launch ends.
  std::set<std::uint64_t> launchFails;
  std::set<std::uint64_t> launchWorks;
};
Tickets& T() {
  static Tickets tickets;
  return tickets;
}

void Record(const char* key, nlohmann::ordered_json value) {
  nlohmann::ordered_json line;
  line[key] = std::move(value);
  detail::AppendJsonLine(StoreUpdate::RecordsFilePath(), line);
}

void FinishLater(std::function<void()> finish) {
  // The callable is moved into the queue on the service thread. That is possible by reference
  // because the parameter lives until RunOnServiceThread has joined.
  detail::RunOnServiceThread([&finish] { MainThread::Post(std::move(finish)); });
}

}  // namespace

const char* ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::NoStore: return "NoStore";
    case ReviewErrorCode::RequestFailed: return "RequestFailed";
    case ReviewErrorCode::LaunchFailed: return "LaunchFailed";
    case ReviewErrorCode::InvalidTicket: return "InvalidTicket";
  }
  return "RequestFailed";
}

ReviewInfo ReviewRequestOperation::GetResult() const {
  // This check comes first because an unfinished request also has ticket 0 and NoError, which
  // would make the second message misleading.
  if (!done) throw std::logic_error("the review flow request has not finished");
  if (ticket == 0) throw std::logic_error(std::string("the review flow request brought no ticket: ") +
                                          ReviewErrorCodeName(error));
  return ReviewInfo{ticket};
}

std::shared_ptr<const ReviewRequestOperation> ReviewManager::RequestReviewFlow() {
  auto operation = std::make_shared<ReviewRequestOperation>();
  const Answer answer = ReadAnswer();
  ReviewErrorCode error = ReviewErrorCode::NoError;
  std::uint64_t ticket = 0;
  if (answer == Answer::NoStore) {
    error = ReviewErrorCode::NoStore;
  } else if (answer == Answer::RequestError) {
    error = ReviewErrorCode::RequestFailed;
  } else {
    // One lock spans taking the number and filing it, so no ticket is ever issued without an
    // outcome.
    std::lock_guard lock(T().mutex);
    ticket = T().next++;
    (answer == Answer::LaunchError ? T().launchFails : T().launchWorks).insert(ticket);
  }
  nlohmann::ordered_json record;
  record["error"] = ReviewErrorCodeName(error);
  Record("request_review_flow", record);
  // The callback shares ownership, so the operation can still be completed after the caller has
  // dropped its pointer. It sets all fields in one main-thread run, so a poller there never finds
  // it done with the result missing.
  FinishLater([operation, error, ticket] {
    operation->error = error;
    operation->ticket = ticket;
    operation->done = true;
  });
  return operation;
}

std::shared_ptr<const ReviewLaunchOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
  auto operation = std::make_shared<ReviewLaunchOperation>();
  // Stays in place when neither set holds the ticket: it is 0, was never issued or has been
  // launched before.
  ReviewErrorCode error = ReviewErrorCode::InvalidTicket;
  {
    // A ticket serves one launch.
    std::lock_guard lock(T().mutex);
    // erase reports how many entries it removed, so the lookup and the spending are one step. With
    // ticket 1 in this set, the first launch gives NoError and the second InvalidTicket.
    if (T().launchWorks.erase(info.ticket) > 0) {
      error = ReviewErrorCode::NoError;
    } else if (T().launchFails.erase(info.ticket) > 0) {
      error = ReviewErrorCode::LaunchFailed;
    }
  }
  nlohmann::ordered_json record;
  record["error"] = ReviewErrorCodeName(error);
  record["shown"] = error == ReviewErrorCode::NoError;
  Record("launch_review_flow", record);
  FinishLater([operation, error] {
    operation->error = error;
    operation->done = true;
  });
  return operation;
}

}  // namespace platform::sdk::StoreReview
