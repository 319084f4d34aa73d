#pragma once
// Another app's full-screen activity over the game, as an ad network shows its videos: while it
// is up the game has lost its focus and is paused, as on a phone whose game went to the
// background; when it ends the game resumes and gets its focus back. The ads stand-in uses it
// for a shown rewarded video or interstitial, and for the banner it displays at the bottom.
//
// The frame loop drives it (`Drive` once, `Advance` at the start of every frame, outside the
// frame's logic). Where nothing drives it (unit tests), an activity ends at once without a pause.
// Main thread only.

#include <functional>
#include <string>

namespace platform {
class IRenderer;
}

namespace platform::sdk::CoveringActivity {

// Covers the game with `label` for `seconds` (of the frame loop's time; 0 = one frame), then runs
// `onEnd` after the game resumed. An activity already up is replaced (its `onEnd` still runs).
void Begin(std::string label, double seconds, std::function<void()> onEnd);
bool IsActive();
const std::string& Label();

// The frame loop's side: from `Drive` on, Begin waits for Advance; Advance starts an activity
// asked for (focus lost, then paused), counts `seconds` of the one up and ends it (resumed, then
// focus back, then its onEnd).
void Drive(bool driven);
void Advance(double seconds);

// The banner an SDK shows over the bottom of the screen, `heightPx` high; 0 hides it.
void SetBanner(float heightPx);
float BannerHeight();

// The placeholders in the window: the activity over the whole screen, the banner at the bottom.
void Draw(IRenderer& renderer);

}  // namespace platform::sdk::CoveringActivity
