#!/usr/bin/env bash
# The arena in a window: a screenshot after buying units shows the grid cells and the units where
# the game camera puts them (the pixels there differ from the ground's colour), and dragging one
# tank onto the other with the pointer merges them on the screen.
#   arena_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
game="$1"
rich_save="$(dirname "$game")/rich_save"
probe="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

fail() { echo "arena screenshot: $*"; exit 1; }

# run NAME SCRIPT: a windowed run of 90 frames from a new purse past the tutorial, screenshot at the end.
run() {
  printf '%s\n' "$2" > "$dir/$1.txt"
  # Past the tutorial: a record written by the game's own save code. The rank-2 tank is owned
  # already, so the merge opens no unlocked-unit screen over the board.
  "$rich_save" --unlocked Tank_02_STRV "$dir/$1" 0 || fail "rich_save failed"
  bash "$here/with-display.sh" "$game" --frames 90 --seed 3 --data-dir "$dir/$1" \
    --screenshot "$dir/$1.png" --script "$dir/$1.txt" > "$dir/$1.out" 2>&1
  local code=$?
  [ "$code" -eq 77 ] && exit 77
  [ "$code" -eq 0 ] || { cat "$dir/$1.out"; fail "the $1 run exited $code"; }
  [ -f "$dir/$1.png" ] || fail "the $1 run wrote no screenshot"
}

# point NAME TARGET: the screen point the game logged for `where TARGET` in run NAME.
point() {
  local p
  p="$(grep -F "Script where $2: " "$dir/$1/cobaltfern.log" | tail -n 1 | sed 's/.*: //')"
  [ -n "$p" ] || fail "no screen point logged for '$2'"
  echo "$p"
}

# colour NAME X Y: "R G B" of the screenshot of run NAME at a screen point.
colour() { "$probe" "$dir/$1.png" $2 $3 | awk '{print $3, $4, $5}'; }

# distance "R G B" "R G B": the sum of the channel differences.
distance() {
  read -r r1 g1 b1 <<<"$1"
  read -r r2 g2 b2 <<<"$2"
  local d=$(( r1 - r2 )) e=$(( g1 - g2 )) f=$(( b1 - b2 ))
  echo $(( ${d#-} + ${e#-} + ${f#-} ))
}

where_lines=$'at 88 where cell 0 0\nat 88 where cell 1 0\nat 88 where cell 3 0\nat 88 where cell 2 2\nat 88 where world 0 0 0'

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
run merged $'at 20 wait-for ui MenuArena/ButtonUnitTank\nat +1 tap ui MenuArena/ButtonUnitTank\nat +2 tap ui MenuArena/ButtonUnitTank\nat 30 down cell 0 0\nat 34 move cell 1 0\nat 38 move cell 1 0\nat 40 up cell 1 0\n'"$where_lines"
grep -q 'Sound Merge ' "$dir/merged/cobaltfern.log" || fail "the drag did not merge the tanks"
now0="$(colour merged $(point merged "cell 0 0"))"
now1="$(colour merged $(point merged "cell 1 0"))"
empty_now="$(colour merged $(point merged "cell 3 0"))"
echo "after the merge: cell 0 0 $now0, cell 1 0 $now1, empty cell $empty_now"
[ "$(distance "$now0" "$empty_now")" -le 15 ] || fail "cell 0 0 still shows a unit after the merge"
[ "$(distance "$now1" "$empty_now")" -gt 30 ] || fail "no merged unit drawn at cell 1 0"
echo "arena screenshot: ok"
