#!/usr/bin/env bash
# What the ad network's answers do to a run, from records past the tutorial:
#   1. level 6 (the interstitial start level), an interstitial loaded: a fight's end shows it
#      ("show_interstitial"), with "ShowInterestAd" and "FinishInterestAd" from EveryRound and the
#      impression events; it covers the game for its duration, which pauses and resumes meanwhile;
#   2. a rewarded video that never reports back, with a pause and a resume after it: the play ends
#      as "FailedRewardedAd" with "Ads.NoCallbackFired", and the player sees the failure's toast;
#   3. "BannerAd" "1": the banner loads and is displayed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" ads_outcomes "$@"
[ -x "$rich_save" ] || fail "no rich_save beside the game"
count() { grep -c -F -- "$1" "$2" || true; }

# 1. The interstitial after a fight.
data="$dir/interstitial"
"$rich_save" "$data" 100000 6 || fail "interstitial: rich_save failed"
mkdir -p "$data/sdk"
echo '{"interstitial_available": true, "show_outcome": "rewarded", "revenue": 0.015, "duration_seconds": 2}' > "$data/sdk/ads.json"
# The paid purchase opens the extra-units offer, which is closed.
play "$data" interstitial 12000 3 \
  "$(press MenuArena/ButtonUnitTank 1200 10; press MenuEarnExtraUnits/ButtonClose 600 10; press MenuArena/ButtonFight 600 10)" \
  "at +1 wait-for ui MenuArenaWheel/ButtonClose 7200" "at +30 tap ui MenuArenaWheel/ButtonClose" \
  "at +1 wait-for ui MenuArena/ButtonFight 1200" "at +10 quit"
log="$data/cobaltfern.log"
events="$data/sdk/analytics.jsonl"
records="$data/sdk/ads.jsonl"
grep -q 'at level 6,' "$log" || fail "interstitial: the battle was not fought at level 6"
[ "$(count '"show_interstitial":{"ready":true,"outcome":"shown"}' "$records")" = 1 ] ||
  fail "interstitial: not one interstitial shown: $(grep show_interstitial "$records" || true)"
[ "$(count '"event":"ShowInterestAd","params":{"AdSource":"EveryRound"}' "$events")" = 1 ] ||
  fail "interstitial: not one ShowInterestAd from EveryRound"
[ "$(count '"event":"FinishInterestAd","params":{"AdSource":"EveryRound"}' "$events")" = 1 ] ||
  fail "interstitial: not one FinishInterestAd from EveryRound"
grep -q '"FailedInterestAd"' "$events" && fail "interstitial: a FailedInterestAd was sent"
for name in custom_ad_impression custom_ad_impression_ag1 custom_ad_impression_ag2; do
  impression="$(grep "\"event\":\"$name\"" "$events" || true)"
  [ "$(wc -l <<<"$impression")" = 1 ] && [ -n "$impression" ] || fail "interstitial: not one $name"
  grep -q '"value":0.015' <<<"$impression" || fail "interstitial: $name without the revenue: $impression"
done
grep -q '"event":"ad_impression"' "$events" && fail "interstitial: the game's provider sent ad_impression"
# The show covered the game for 2 s: focus lost and paused, then resumed with the focus back.
grep -q 'Covering activity started: Interstitial (stand-in) for 2 s' "$log" || fail "interstitial: the show covered nothing"
grep -q 'Covering activity ended: Interstitial (stand-in)' "$log" || fail "interstitial: the cover never ended"
pauses="$(grep -o '"on_application_pause":[a-z]*' "$records" | sed 's/.*://' | tr '\n' ' ')"
[ "$pauses" = "true false " ] || fail "interstitial: the provider's pause hooks were '$pauses', not 'true false '"

# 2. A rewarded video with no answer, a pause and a resume.
data="$dir/no_answer"
"$rich_save" "$data" 1000 5 || fail "no_answer: rich_save failed"
mkdir -p "$data/sdk"
echo '{"rewarded_available": true, "show_outcome": "no_answer"}' > "$data/sdk/ads.json"
play "$data" no_answer 3000 5 "$(press MenuArena/ButtonUnitTank 1200 10; press MenuEarnExtraUnits/ButtonAd 600 10)" \
  "at +10 pause" "at +90 resume" "at +240 quit"
log="$data/cobaltfern.log"
events="$data/sdk/analytics.jsonl"
[ "$(count '"show_rewarded":{"available":true,"outcome":"no_answer"}' "$data/sdk/ads.jsonl")" = 1 ] ||
  fail "no_answer: the video was not shown once"
[ "$(count '"event":"FailedRewardedAd","params":{"AdSource":"EarnExtraUnits","Info":"Ads.NoCallbackFired"}' "$events")" = 1 ] ||
  fail "no_answer: not one FailedRewardedAd with Ads.NoCallbackFired: $(grep FailedRewardedAd "$events" || true)"
grep -q '"FinishRewardedAd"' "$events" && fail "no_answer: a video with no answer paid"
[ "$(count "Toast: The video couldn't be played." "$log")" = 1 ] || fail "no_answer: the failure's toast was not shown once"
grep -q 'Earn extra units: taken by video' "$log" && fail "no_answer: the offer's units came without a video"

# 3. The banner by its remote value.
data="$dir/banner"
"$rich_save" "$data" 0 || fail "banner: rich_save failed"
mkdir -p "$data/sdk"
echo '{"banner_available": true}' > "$data/sdk/ads.json"
echo '{"values": {"BannerAd": "1"}}' > "$data/sdk/remote_config.json"
play "$data" banner 600 3 "at 500 quit"
records="$data/sdk/ads.jsonl"
[ "$(count '"load_banner":{"position":"Bottom","size":"SMART","answer":"loaded"}' "$records")" = 1 ] ||
  fail "banner: not one bottom banner loaded: $(grep load_banner "$records" || true)"
[ "$(count '"display_banner":true' "$records")" = 1 ] || fail "banner: the banner was not displayed once"

echo "ads_outcomes: ok"
