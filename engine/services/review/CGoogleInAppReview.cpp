/*
 * Runs two store operations one after the other, checking each once a frame until it is done.
 * Failures are logged and fall through to a shared ending, which drops the ticket and gives the
 * answer. The routine works on members, so this object must live until it ends.
 */
#include "engine/services/review/CGoogleInAppReview.h"

#include <exception>
#include <utility>

#include "platform/core/Log.h"

namespace ZuvoEngine {

namespace StoreReview = platform::sdk::StoreReview;

StoreReview::ReviewManager& CGoogleInAppReview::ReviewManager() {
  if (!reviewManager) reviewManager = std::make_unique<StoreReview::ReviewManager>();
  return *reviewManager;
}

platform::Routine CGoogleInAppReview::TryShow(OnComplete onComplete) {
  auto request = ReviewManager().RequestReviewFlow();
  while (!request->IsDone()) co_await platform::NextFrame{};

  bool launched = false;
  if (request->Error() != StoreReview::ReviewErrorCode::NoError) {
    platform::Log::Error("{}", StoreReview::ReviewErrorCodeName(request->Error()));
  } else {
    bool haveTicket = false;
    // The try block covers only the reading of the result; the flag carries its outcome out, so
    // the launch waits outside it.
    try {
      playReviewInfo = request->GetResult();
      haveTicket = true;
    } catch (const std::exception& e) {
      platform::Log::Error("requestFlowOperation.GetResult() : {}", e.what());
    }
    if (haveTicket) {
      auto launch = ReviewManager().LaunchReviewFlow(*playReviewInfo);
      while (!launch->IsDone()) co_await platform::NextFrame{};
      if (launch->Error() == StoreReview::ReviewErrorCode::NoError) {
        launched = true;
      } else {
        platform::Log::Error("reviewManager.LaunchReviewFlow : {}", StoreReview::ReviewErrorCodeName(launch->Error()));
      }
    }
  }
  // Cleared before the callback, which therefore sees HasReviewInfo() as false.
  playReviewInfo.reset();
  if (onComplete) onComplete(launched);
}

}  // namespace ZuvoEngine
