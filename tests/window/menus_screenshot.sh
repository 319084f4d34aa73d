#!/usr/bin/env bash
# Menus in a window: the loading screen's bar shows during start-up; the back key opens the exit
# dialog over the arena, fading in (a screenshot mid-opening sits between the arena and the open
# dialog) until the dimmed arena and the navy panel show.
#   menus_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "menus screenshot" "$@"

# run NAME FRAMES SCRIPT: a windowed run from a new purse past the tutorial, screenshot after FRAMES.
run() {
  save "$1" 0
  shot "$1" "$1" "$2" "$3"
}
brightness() { read -r r g b <<<"$1"; echo $(( r + g + b )); }

# Start-up: the navy loading screen with the orange bar filling from the left.
run loading 20 "# no input"
back="$(colour loading 360 100)"
bar="$(colour loading 110 384)"
echo "loading screen $back, bar $bar"
near "$back" 30 42 68 12 || fail "the loading screen is not shown at frame 20 ($back)"
near "$bar" 255 138 31 40 || fail "the loading bar shows no fill ($bar)"

script=$'at 120 back'
run before 118 "$script"
run opening 126 "$script"
run open 170 "$script"
grep -q 'Menu MenuBasicDialog open' "$dir/open/cobaltfern.log" || fail "the exit dialog did not open"
b0="$(brightness "$(colour before 20 100)")"
b1="$(brightness "$(colour opening 20 100)")"
b2="$(brightness "$(colour open 20 100)")"
panel="$(colour open 70 640)"
echo "arena beside the dialog: before $b0, mid-opening $b1, open $b2; panel $panel"
[ "$b2" -lt $(( b0 * 6 / 10 )) ] || fail "the open dialog does not dim the arena"
[ "$b1" -lt "$b0" ] && [ "$b1" -gt "$b2" ] || fail "mid-opening is not between the arena and the open dialog"
near "$panel" 30 42 68 12 || fail "no navy panel in the middle of the open dialog ($panel)"
echo "menus screenshot: ok"
