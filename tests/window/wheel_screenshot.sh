#!/usr/bin/env bash
# The reward wheel in a window after a battle: the result ribbon in its result's colour, the gold
# rim round the segments, the orange claim button and the grey close button below it, over the
# dimmed board; the arrow's pointer moves round the rim between two frames.
#   wheel_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "wheel screenshot" "$@"

# run NAME FRAMES: a windowed run from a new purse past the tutorial that buys two tanks and fights; the screenshot
# after FRAMES (a run with a frame limit steps at a fixed 1/60 s, so the battle and the wheel come
# at the same frames every time: here the wheel takes presses from frame 1601 on).
run() {
  save "$1" 0
  shot "$1" "$1" "$2" "$(printf '%s\n' "at 150 tap ui MenuArena/ButtonUnitTank" "at 151 tap ui MenuArena/ButtonUnitTank" \
    "at 160 tap ui MenuArena/ButtonFight" "at +1 wait-for ui MenuArenaWheel/ButtonClaim 7200" \
    "at +1 where ui MenuArenaWheel/ButtonClaim")"
  grep -q 'Script where ui MenuArenaWheel/ButtonClaim' "$(log "$1")" || fail "the wheel was not open in the $1 run"
}

run open 1700
run later 1712

claim="$(colour open 150 268)"
close="$(colour open 236 134)"
rim="$(colour open 114 584)"
ribbon="$(colour open 130 1120)"
corner="$(colour open 20 20)"
echo "claim button $claim, close button $close, rim $rim, ribbon $ribbon, corner $corner"
near "$claim" 255 138 31 40 || fail "no orange claim button ($claim)"
near "$close" 138 148 166 40 || fail "no grey close button ($close)"
near "$rim" 255 200 61 50 || fail "no gold rim round the wheel ($rim)"
near "$ribbon" 60 195 106 40 || near "$ribbon" 217 71 59 40 || near "$ribbon" 242 194 48 40 \
  || fail "the ribbon has no result's colour ($ribbon)"
read -r r g b <<<"$corner"
[ $(( r + g + b )) -lt 200 ] || fail "the board behind the wheel is not dimmed ($corner)"

# The pointer rides the rim: 12 frames later (72 degrees at one turn a second) the rim looks
# different somewhere along it.
moved=0
for angle in $(seq 0 5 355); do
  x="$(awk -v a="$angle" 'BEGIN { printf "%d", 360 + 266 * sin(a * 3.14159265 / 180) }')"
  y="$(awk -v a="$angle" 'BEGIN { printf "%d", 650 + 266 * cos(a * 3.14159265 / 180) }')"
  [ "$(colour open "$x" "$y")" = "$(colour later "$x" "$y")" ] || moved=$((moved + 1))
done
echo "rim points that changed between the frames: $moved"
[ "$moved" -ge 2 ] || fail "the arrow did not move round the rim"
echo "wheel screenshot: ok"
