#!/usr/bin/env bash
# The offers in a window, from saved records past the tutorial: the extra-units offer after a
# paid purchase (two unit cards and the green video button), the cross-promotion from the tray
# (the orange download button) and the rating request on entering level 11 (the orange rate
# button), each a navy panel over the dimmed arena.
#   offers_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
game="$1"
probe="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rich_save="$(dirname "$game")/rich_save"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

fail() { echo "offers screenshot: $*"; exit 1; }
[ -x "$rich_save" ] || fail "no rich_save beside the game"

# run NAME COINS LEVEL FRAMES SCRIPT: a windowed run from a record at LEVEL, screenshot after FRAMES.
run() {
  "$rich_save" "$dir/$1" "$2" "$3" || fail "$1: rich_save failed"
  printf '%s\n' "$5" > "$dir/$1.txt"
  bash "$here/with-display.sh" "$game" --frames "$4" --dt 0.0166667 --seed 3 --data-dir "$dir/$1" \
    --screenshot "$dir/$1.png" --script "$dir/$1.txt" > "$dir/$1.out" 2>&1
  local code=$?
  [ "$code" -eq 77 ] && exit 77
  [ "$code" -eq 0 ] || { cat "$dir/$1.out"; fail "the $1 run exited $code"; }
  [ -f "$dir/$1.png" ] || fail "the $1 run wrote no screenshot"
  [ -z "${OFFERS_SCREENSHOTS:-}" ] || cp "$dir/$1.png" "$OFFERS_SCREENSHOTS/$1.png"
}
colour() { "$probe" "$dir/$1.png" "$2" "$3" | awk '{print $3, $4, $5}'; }
near() {  # near "R G B" R G B TOLERANCE
  read -r r g b <<<"$1"
  local d=$(( r - $2 )) e=$(( g - $3 )) f=$(( b - $4 ))
  [ $(( ${d#-} + ${e#-} + ${f#-} )) -le "$5" ]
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

run promo 0 10 700 $'at 1 wait-for ui TrayIcons/ButtonCrossPromo 1200\nat +10 tap ui TrayIcons/ButtonCrossPromo'
grep -q 'Menu MenuCrossPromo open' "$dir/promo/cobaltfern.log" || fail "promo: the menu did not open"
check promo "navy panel" 70 640 30 42 68
check promo "orange download button" 545 370 255 138 31

run rate 0 11 400 $'at 1 wait-for ui MenuRateUs/ButtonRateUs 1200'
grep -q 'Menu MenuRateUs open' "$dir/rate/cobaltfern.log" || fail "rate: the menu did not open"
check rate "navy panel" 70 640 30 42 68
check rate "orange rate button" 545 400 255 138 31
echo "offers screenshot: ok"
