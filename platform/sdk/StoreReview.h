#pragma once
// Stand-in for the store's in-app review service: a review flow is requested (bringing a review
// ticket), then launched with that ticket. The store never tells whether the player rated.
//
// The desktop build is not installed from a store, so a request answers NoStore. For tests and
// scripted runs the answer is set in the store file <data>/sdk/store.json (shared with the
// update service, StoreUpdate.h), read at each request:
//   {"review": "done"}             the request brings a ticket and the launched flow ends well
//   {"review": "request_error"}    the request answers RequestFailed
//   {"review": "launch_error"}     the request brings a ticket; the launch answers LaunchFailed
// Any other value is logged and read as with no file. Every call goes to <data>/sdk/store.jsonl:
//   {"request_review_flow": {"error": "NoError"}}
//   {"launch_review_flow": {"error": "NoError", "shown": true}}
// Operations finish in a later frame (answered on a service thread, completed on the main
// thread); callers poll them once per frame. Main thread only.

#include <cstdint>
#include <memory>

namespace platform::sdk::StoreReview {

enum class ReviewErrorCode { NoError, NoStore, RequestFailed, LaunchFailed, InvalidTicket };
const char* ReviewErrorCodeName(ReviewErrorCode code);

// The ticket a successful request brings; a launch takes it.
struct ReviewInfo {
  std::uint64_t ticket = 0;
};

class ReviewRequestOperation {
 public:
  bool IsDone() const { return done; }
  ReviewErrorCode Error() const { return error; }
  // The ticket; throws std::logic_error when the operation is not done or brought none.
  ReviewInfo GetResult() const;

 private:
  friend class ReviewManager;
  bool done = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
  std::uint64_t ticket = 0;
};

class ReviewLaunchOperation {
 public:
  bool IsDone() const { return done; }
  ReviewErrorCode Error() const { return error; }

 private:
  friend class ReviewManager;
  bool done = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
};

class ReviewManager {
 public:
  std::shared_ptr<const ReviewRequestOperation> RequestReviewFlow();
  std::shared_ptr<const ReviewLaunchOperation> LaunchReviewFlow(const ReviewInfo& info);
};

}  // namespace platform::sdk::StoreReview
