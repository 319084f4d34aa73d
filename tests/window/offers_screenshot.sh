#!/usr/bin/env bash
# The offers in a window, from saved records past the tutorial: the extra-units offer after a
# paid purchase (a card for each of the three units it grants, and the green video button), the cross-promotion from the tray
# (the orange download button) and the rating request on entering level 11 (the orange rate
# button), each a navy panel over the dimmed arena.
#   offers_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "offers screenshot" "$@"

# run NAME COINS LEVEL FRAMES SCRIPT: a windowed run from a record at LEVEL, screenshot after FRAMES.
run() {
  save "$1" "$2" "$3"
  shot "$1" "$1" "$4" "$5" --dt 0.0166667
}
# check NAME WHAT X Y R G B: the screenshot shows that colour there.
check() {
  local seen
  seen="$(colour "$1" "$3" "$4")"
  echo "$1: $2 $seen"
  near "$seen" "$5" "$6" "$7" 40 || fail "$1: no $2 at ($3, $4): $seen"
}

run extra 1000 5 400 $'at 1 wait-for ui MenuArena/ButtonUnitTank 1200\nat +10 tap ui MenuArena/ButtonUnitTank'
grep -q 'Menu MenuEarnExtraUnits open' "$dir/extra/cobaltfern.log" || fail "extra: the offer did not open"
check extra "navy panel" 70 640 30 42 68
check extra "green video button" 540 350 60 195 106
# A card for each of the three units the offer grants, side by side.
for x in 168 360 552; do check extra "unit card" "$x" 640 45 60 92; done

run promo 0 10 700 $'at 1 wait-for ui TrayIcons/ButtonCrossPromo 1200\nat +10 tap ui TrayIcons/ButtonCrossPromo'
grep -q 'Menu MenuCrossPromo open' "$dir/promo/cobaltfern.log" || fail "promo: the menu did not open"
check promo "navy panel" 70 640 30 42 68
check promo "orange download button" 545 370 255 138 31

run rate 0 11 400 $'at 1 wait-for ui MenuRateUs/ButtonRateUs 1200'
grep -q 'Menu MenuRateUs open' "$dir/rate/cobaltfern.log" || fail "rate: the menu did not open"
check rate "navy panel" 70 640 30 42 68
check rate "orange rate button" 545 400 255 138 31
echo "offers screenshot: ok"
