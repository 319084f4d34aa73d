#!/usr/bin/env bash
# Ads in a window: with the remote "BannerAd" "1" the stand-in's banner is a light bar over the
# bottom of the screen and the camera frames the board above it (the board's front row sits
# higher than without the banner); a rewarded video covers the whole screen with its placeholder
# for its duration, while the game is paused underneath.
#   ads_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "ads screenshot" "$@"

size=(--window-size 450x800)
where=$'at 148 where cell 0 0\nat 148 where cell 3 0\nat 148 where cell 0 6'

# The board without and with the banner.
save plain 0
shot plain plain 150 "$where" "${size[@]}"
save banner 0
mkdir -p "$dir/banner/sdk"
echo '{"banner_available": true}' > "$dir/banner/sdk/ads.json"
echo '{"values": {"BannerAd": "1"}}' > "$dir/banner/sdk/remote_config.json"
shot banner banner 150 "$where" "${size[@]}"
no_failed_lines banner
grep -q '"display_banner":true' "$dir/banner/sdk/ads.jsonl" || fail "the banner was not displayed"

# The run ended at its --frames limit: the game first went to the background, as a phone's does.
[ "$(tail -n 2 "$dir/banner/sdk/ads.jsonl" | tr -d '\n')" = '{"on_application_pause":true}{"set_pause_game":true}' ] ||
  fail "the run's end did not pause the game first: $(tail -n 2 "$dir/banner/sdk/ads.jsonl")"

bar="$(colour banner 225 4)"
plain_bottom="$(colour plain 225 4)"
echo "bottom edge: with the banner $bar, without $plain_bottom"
near "$bar" 237 237 237 30 || fail "no banner bar over the bottom of the screen: $bar"
read -r _ plain_front <<<"$(point plain "cell 0 0")"
read -r _ banner_front <<<"$(point banner "cell 0 0")"
read -r _ banner_back <<<"$(point banner "cell 0 6")"
echo "front row at y $plain_front without the banner, $banner_front with it; back row at $banner_back"
[ "${banner_front%.*}" -gt "${plain_front%.*}" ] || fail "the board is not framed higher with the banner"
[ "${banner_back%.*}" -lt 800 ] || fail "the board's back row left the screen"
front_colour="$(colour banner $(point banner "cell 0 0"))"
distance_to_bar="$(distance "$front_colour" "$bar")"
[ "$distance_to_bar" -gt 30 ] || fail "the board's front row is under the banner: $front_colour"

# A rewarded video of a minute, asked for by the extra-units offer, covers the screen.
save video 1000 5
mkdir -p "$dir/video/sdk"
echo '{"rewarded_available": true, "show_outcome": "rewarded", "duration_seconds": 60}' > "$dir/video/sdk/ads.json"
shot video video 700 $'at 1 wait-for ui MenuArena/ButtonUnitTank 1200\nat +10 tap ui MenuArena/ButtonUnitTank\nat +1 wait-for ui MenuEarnExtraUnits/ButtonAd 600\nat +10 tap ui MenuEarnExtraUnits/ButtonAd' "${size[@]}"
no_failed_lines video
grep -q 'Covering activity started: Rewarded video (stand-in) for 60 s' "$(log video)" || fail "the video did not cover the game"
for p in "20 20" "225 120" "430 780"; do
  c="$(colour video $p)"
  near "$c" 20 20 26 24 || fail "the placeholder does not cover $p: $c"
done
# The game was paused under it, and sent to the background once more when the run ended.
grep -q '"on_application_pause":true' "$dir/video/sdk/ads.jsonl" || fail "the provider was not told of the pause"
echo "ads screenshot: ok"
