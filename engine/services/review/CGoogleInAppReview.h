#pragma once
// The store's in-app review flow: request a flow (a review ticket), then launch it. The store
// does not tell whether the player rated; a true answer only means the flow was launched and
// ended without an error.

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Routine.h"
#include "platform/sdk/StoreReview.h"

namespace ZuvoEngine {

class CGoogleInAppReview {
 public:
  using OnComplete = std::function<void(std::optional<bool>)>;

  // The flow as a routine. onComplete (may be empty) gets true once the launched flow ended
  // without an error, false on any error; it is called once, never with an empty answer.
  platform::Routine TryShow(OnComplete onComplete);

  // Created on first use and kept.
  platform::sdk::StoreReview::ReviewManager& ReviewManager();
  bool HasReviewInfo() const { return playReviewInfo.has_value(); }

 private:
  std::unique_ptr<platform::sdk::StoreReview::ReviewManager> reviewManager;
  std::optional<platform::sdk::StoreReview::ReviewInfo> playReviewInfo;
};

}  // namespace ZuvoEngine
