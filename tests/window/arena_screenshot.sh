#!/usr/bin/env bash
# The arena in a window: a screenshot after buying units shows the grid cells and the units where
# the game camera puts them (the pixels there differ from the ground's colour), and dragging one
# tank onto the other with the pointer merges them on the screen.
#   arena_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "arena screenshot" "$@"

# run NAME SCRIPT: a windowed run of 130 frames from a new purse past the tutorial, screenshot at the end.
run() {
  # The rank-2 tank is owned already, so the merge opens no unlocked-unit screen over the board.
  save "$1" --unlocked Tank_02_STRV 0
  shot "$1" "$1" 130 "$2"
}

where_lines=$'at 128 where cell 0 0\nat 128 where cell 1 0\nat 128 where cell 3 0\nat 128 where cell 2 2\nat 128 where world 0 0 0'

run bought $'at 20 wait-for ui MenuArena/ButtonUnitTank\nat +1 tap ui MenuArena/ButtonUnitTank\nat +2 tap ui MenuArena/ButtonUnitTank\n'"$where_lines"
ground="$(colour bought $(point bought "world 0 0 0"))"
tank0="$(colour bought $(point bought "cell 0 0"))"
tank1="$(colour bought $(point bought "cell 1 0"))"
empty="$(colour bought $(point bought "cell 3 0"))"
far_empty="$(colour bought $(point bought "cell 2 2"))"
echo "ground $ground; tanks $tank0 / $tank1; empty cells $empty / $far_empty"
[ "$(distance "$tank0" "$ground")" -gt 30 ] || fail "no unit drawn at cell 0 0"
[ "$(distance "$tank1" "$ground")" -gt 30 ] || fail "no unit drawn at cell 1 0"
[ "$(distance "$empty" "$ground")" -gt 15 ] || fail "no grid cell drawn at cell 3 0"
[ "$(distance "$far_empty" "$ground")" -gt 15 ] || fail "no grid cell drawn at cell 2 2"
[ "$(distance "$tank0" "$empty")" -gt 30 ] || fail "cell 0 0 looks empty"

# The same two tanks, then the pointer drags the one at 0 0 onto the one at 1 0.
run merged $'at 20 wait-for ui MenuArena/ButtonUnitTank\nat +1 tap ui MenuArena/ButtonUnitTank\nat +2 tap ui MenuArena/ButtonUnitTank\nat +2 down cell 0 0\nat +4 move cell 1 0\nat +4 move cell 1 0\nat +2 up cell 1 0\n'"$where_lines"
grep -q 'Sound Merge ' "$dir/merged/cobaltfern.log" || fail "the drag did not merge the tanks"
now0="$(colour merged $(point merged "cell 0 0"))"
now1="$(colour merged $(point merged "cell 1 0"))"
empty_now="$(colour merged $(point merged "cell 3 0"))"
echo "after the merge: cell 0 0 $now0, cell 1 0 $now1, empty cell $empty_now"
[ "$(distance "$now0" "$empty_now")" -le 15 ] || fail "cell 0 0 still shows a unit after the merge"
[ "$(distance "$now1" "$empty_now")" -gt 30 ] || fail "no merged unit drawn at cell 1 0"
echo "arena screenshot: ok"
