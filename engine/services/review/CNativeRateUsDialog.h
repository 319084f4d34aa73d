#pragma once
// The system review prompt as a scene component: runs the store's review flow as a routine on
// itself. Each call starts a flow of its own.

#include "engine/services/review/CGoogleInAppReview.h"
#include "platform/core/Component.h"

namespace ZuvoEngine {

class CNativeRateUsDialog : public platform::Component {
 public:
  // onComplete gets true when the flow was launched and ended without an error, false on any
  // error; nothing when this component goes before the flow ends.
  void TryShow(CGoogleInAppReview::OnComplete onComplete);

  CGoogleInAppReview& GoogleInAppReview() { return googleInAppReview; }

 private:
  CGoogleInAppReview googleInAppReview;
};

}  // namespace ZuvoEngine
