#!/usr/bin/env bash
# The arena menu in a window, as a player past the tutorial sees it with a new purse: the coin counter and the level label in
# the top bar, the two buy buttons with their prices (coin icon) and the orange fight button at
# the bottom. After three purchases the player cannot pay for the next units: the buttons show
# the free-by-video look (the red video icon in place of the coin).
#   arena_menu_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "arena menu screenshot" "$@"

# run NAME SCRIPT: a windowed run of 150 frames from a new purse past the tutorial, screenshot at the end; the
# script's last line logs the UI tree.
run() {
  save "$1" 0
  shot "$1" "$1" 150 "$2"$'\n'"at 148 ui-tree"
}
# text NAME PATH: how many points along the middle line of the element are near white: a label
# drawn there has some, an empty one none.
text() {
  read -r x y w h <<<"$(rect "$1" "$2")"
  local points
  points="$(awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" \
    'BEGIN { for (i = 1; i < 48; ++i) printf "%d %d ", x + w * i / 48, y + h / 2 }')"
  # shellcheck disable=SC2086
  "$probe" "$dir/$1.png" $points | awk '$3 > 215 && $4 > 215 && $5 > 215 { n++ } END { print n + 0 }'
}

run menu 'at 60 wait-for ui MenuArena/ButtonFight'
grep -q 'Menu MenuArena open' "$dir/menu/cobaltfern.log" || fail "the arena menu did not open"
tank="$(colour menu $(at menu ButtonUnitTank/Face 0.94 0.5))"
heli="$(colour menu $(at menu ButtonUnitHelicopter/Face 0.06 0.5))"
fight="$(colour menu $(at menu ButtonFight/Face 0.1 0.5))"
coin="$(colour menu $(at menu Currency/Icon 0.5 0.5))"
price_icon="$(colour menu $(at menu ButtonUnitTank/Face/Price/Icon 0.5 0.5))"
echo "buy buttons $tank / $heli, fight $fight, counter coin $coin, price icon $price_icon"
near "$tank" 56 112 189 45 || fail "no blue tank button ($tank)"
near "$heli" 56 112 189 45 || fail "no blue helicopter button ($heli)"
near "$fight" 255 138 31 45 || fail "no orange fight button ($fight)"
near "$coin" 255 200 61 90 || fail "no coin on the counter ($coin)"
near "$price_icon" 255 200 61 90 || fail "no coin beside the tank's price ($price_icon)"
for label in Currency/Amount LabelLevel ButtonUnitTank/Face/Price/Amount ButtonUnitHelicopter/Face/Price/Amount; do
  n="$(text menu "$label")"
  echo "$label: $n white points"
  [ "$n" -ge 3 ] || fail "nothing written at $label"
done

# Three purchases leave 10 coins: both next units are offered for a video.
run poor $'at 60 wait-for ui MenuArena/ButtonUnitTank\nat +1 tap ui MenuArena/ButtonUnitTank\nat +2 tap ui MenuArena/ButtonUnitTank\nat +2 tap ui MenuArena/ButtonUnitHelicopter'
grep -q 'Script line' "$dir/poor/cobaltfern.log" && fail "a purchase failed: $(grep 'Script line' "$dir/poor/cobaltfern.log")"
video_tank="$(colour poor $(at poor ButtonUnitTank/Face/Price/Icon 0.25 0.6))"
video_heli="$(colour poor $(at poor ButtonUnitHelicopter/Face/Price/Icon 0.25 0.6))"
echo "price icons after the purchases: $video_tank / $video_heli"
near "$video_tank" 230 71 77 60 || fail "the tank button does not show the video icon ($video_tank)"
near "$video_heli" 230 71 77 60 || fail "the helicopter button does not show the video icon ($video_heli)"
echo "arena menu screenshot: ok"
