/*
 * Starts the review flow on this component and returns without awaiting its end.
 */
#include "engine/services/review/CNativeRateUsDialog.h"

#include <utility>

namespace ZuvoEngine {

void CNativeRateUsDialog::TryShow(CGoogleInAppReview::OnComplete onComplete) {
  StartRoutine(googleInAppReview.TryShow(std::move(onComplete)));
}

}  // namespace ZuvoEngine
