#!/usr/bin/env bash
# The board's effects and the ranks' looks in a window.
# - A merge: screenshots 1, 3 and 10 frames after two tanks merge differ from each other around
#   the merged tank, and the first ones glow (bright pixels) where a screenshot taken once the
#   effect is over has none.
# - A purchase: 3 frames after a tank is bought its puff covers the cell in light pixels that are
#   gone a second later.
# - Ranks 1, 2 and 3 of the tank side by side on the board (bought and merged by a level-3 player
#   with a full purse): each rank covers clearly more of its cell than the one below it.
#   effects_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "effects screenshot" "$@"

# run NAME DATA FRAMES SCRIPT: a windowed run on data folder DATA, screenshot after frame FRAMES;
# every script line must have done what it said.
run() {
  shot "$1" "$2" "$3" "$4"
  no_failed_lines "$2"
}

# grid X Y HALF_W HALF_H STEP: the points of a grid around (X, Y), as "x y" pairs on one line.
grid() {
  awk -v cx="$1" -v cy="$2" -v hw="$3" -v hh="$4" -v s="$5" 'BEGIN {
    for (y = cy - hh; y <= cy + hh; y += s) for (x = cx - hw; x <= cx + hw; x += s) printf "%d %d ", x, y }'
}

# sample NAME POINTS: "x y r g b" lines of screenshot NAME at the points.
sample() { "$probe" "$dir/$1.png" $2; }

# differing A B POINTS: how many of the points differ by more than 60 (sum of channels) between
# screenshots A and B.
differing() {
  paste -d' ' <(sample "$1" "$3") <(sample "$2" "$3") |
    awk '{ d = ($3 > $8 ? $3 - $8 : $8 - $3) + ($4 > $9 ? $4 - $9 : $9 - $4) + ($5 > $10 ? $5 - $10 : $10 - $5);
           if (d > 60) n++ } END { print n + 0 }'
}

# count NAME POINTS TEST: how many points of screenshot NAME pass the awk test on r, g, b.
count() { sample "$1" "$2" | awk "{ r = \$3; g = \$4; b = \$5; if ($3) n++ } END { print n + 0 }"; }

# The game loads on the wall clock, so each script waits for the buy button first and acts at
# frames well after it; a run whose wait held an event past its frame says so and fails, since
# its screenshot would not be taken when it should.
start=150
on_time() {
  if grep -q "a wait held it" "$dir/$1/cobaltfern.log"; then
    fail "the game took too long to load for the $2 run: $(grep 'a wait held it' "$dir/$1/cobaltfern.log" | head -n 1)"
  fi
}

# --- The merge: the tank on 0 0 dragged onto the one on 1 0, let go before frame $up. --------
up=$(( start + 20 ))
merge="at 20 wait-for ui MenuArena/ButtonUnitTank 3000
at $start tap ui MenuArena/ButtonUnitTank
at +2 tap ui MenuArena/ButtonUnitTank
at $(( start + 10 )) down cell 0 0
at +4 move cell 1 0
at +4 move cell 1 0
at $up up cell 1 0
at +0 where cell 1 0"
for after in 1 3 10 90; do
  rm -rf "$dir/merge"
  # The rank-2 tank is owned already: the merge opens no unlocked-unit screen over its effect.
  save merge --unlocked Tank_02_STRV 0
  run "merge$after" merge $(( up - 1 + after )) "$merge"
  on_time merge "merge$after"
  grep -q 'Sound Merge ' "$dir/merge/cobaltfern.log" || fail "the drag did not merge the tanks"
done
read -r mx my <<<"$(point merge "cell 1 0")"
around="$(grid "${mx%.*}" "$(( ${my%.*} + 40 ))" 110 130 8)"
d13="$(differing merge1 merge3 "$around")"
d310="$(differing merge3 merge10 "$around")"
d110="$(differing merge1 merge10 "$around")"
# Against the screenshot once the effect is over (the tank alone), for the glow to be there.
over3="$(differing merge3 merge90 "$around")"
echo "merge: points differing 1-3 $d13, 3-10 $d310, 1-10 $d110; 3 frames after against once over $over3"
[ "$d13" -ge 20 ] || fail "the screenshots 1 and 3 frames after the merge hardly differ ($d13 points)"
[ "$d310" -ge 20 ] || fail "the screenshots 3 and 10 frames after the merge hardly differ ($d310 points)"
[ "$d110" -ge 20 ] || fail "the screenshots 1 and 10 frames after the merge hardly differ ($d110 points)"
[ "$over3" -ge 60 ] || fail "the merge effect hardly shows 3 frames after the merge ($over3 points)"

# --- A purchase: the puff over cell 0 0 three frames after the tap, gone a second later. ----
buy="at 20 wait-for ui MenuArena/ButtonUnitTank 3000
at $start tap ui MenuArena/ButtonUnitTank
at +0 where cell 0 0"
for after in 3 60; do
  rm -rf "$dir/buy"
  save buy 0
  run "buy$after" buy $(( start + after )) "$buy"
  on_time buy "buy$after"
done
read -r bx by <<<"$(point buy "cell 0 0")"
cell="$(grid "${bx%.*}" "$(( ${by%.*} + 30 ))" 90 100 8)"
light='r > 200 && g > 200 && b > 190'
puff="$(count buy3 "$cell" "$light")"
later="$(count buy60 "$cell" "$light")"
echo "purchase: light points over the cell 3 frames after $puff, a second later $later"
[ "$puff" -ge $(( later + 15 )) ] || fail "no puff over the bought tank ($puff light points, $later later)"

# --- Ranks 1 to 3 side by side. -----------------------------------------------------------------
save ranks --unlocked Tank_02_STRV,Tank_03_Challenger 1000000 3
# Seven tanks fill 0 0 .. 3 0 and 0 1 .. 2 1. Merges: 1 0 onto 0 0 and 3 0 onto 2 0 (two rank 2),
# 2 0 onto 0 0 (rank 3), 2 1 onto 1 1 (rank 2); then the rank 1 on 0 1 moves to 1 0 and the
# rank 2 on 1 1 to 2 0, so row 0 holds ranks 3, 1 and 2.
arrange="at 20 wait-for ui MenuArena/ButtonUnitTank 3000"
for i in 1 2 3 4 5 6 7; do arrange+=$'\nat +2 tap ui MenuArena/ButtonUnitTank'; done
frame=$start
drag() {
  arrange+=$'\n'"at $frame down cell $1"$'\n'"at $(( frame + 4 )) move cell $2"$'\n'"at $(( frame + 8 )) move cell $2"$'\n'"at $(( frame + 10 )) up cell $2"
  frame=$(( frame + 40 ))
}
drag "1 0" "0 0"
drag "3 0" "2 0"
drag "2 0" "0 0"
drag "2 1" "1 1"
drag "0 1" "1 0"
drag "1 1" "2 0"
run arrange ranks $(( frame + 60 )) "$arrange"
on_time ranks arrange
run ranks ranks $start "at 20 wait-for ui MenuArena/ButtonUnitTank 3000
at $(( start - 2 )) where cell 0 0
at +0 where cell 1 0
at +0 where cell 2 0
at +0 where cell 3 0"
board="$(grep -o 'Arena board: .*' "$dir/ranks/cobaltfern.log" | tail -n 1)"
echo "$board"
# The same board with no units on it: the same seed lays the same tiles, whose kinds differ in
# colour (paths, stones, darker ground), so a unit's pixels are told from the ground here.
"$rich_save" "$dir/ground" 1000000 3 || fail "rich_save failed"
run ground ground $start "at 20 wait-for ui MenuArena/ButtonUnitTank 3000"
# A unit's pixels: the olive-to-khaki body and the dark tracks and barrels (green not well over
# red, not white), where the empty board shows something else. A unit's shadow on the ground is
# not the unit: the ground's own colour darkened evenly in every channel.
unit_points() {
  paste -d' ' <(sample ranks "$1") <(sample ground "$1") |
    awk '{ d = ($3 > $8 ? $3 - $8 : $8 - $3) + ($4 > $9 ? $4 - $9 : $9 - $4) + ($5 > $10 ? $5 - $10 : $10 - $5);
           shadow = 0
           if ($3 < $8 && $4 < $9 && $5 < $10 && $8 > 0 && $9 > 0 && $10 > 0) {
             kr = $3 / $8; kg = $4 / $9; kb = $5 / $10
             lo = kr; if (kg < lo) lo = kg; if (kb < lo) lo = kb
             hi = kr; if (kg > hi) hi = kg; if (kb > hi) hi = kb
             shadow = (hi - lo < 0.12)
           }
           if (d > 24 && !shadow && $4 - $3 < 30 && $3 + $4 + $5 < 600) n++ } END { print n + 0 }'
}
cells=()
for x in 0 1 2 3; do
  read -r cx cy <<<"$(point ranks "cell $x 0")"
  pts="$(grid "${cx%.*}" "$(( ${cy%.*} + 25 ))" 46 70 4)"
  cells+=("$(unit_points "$pts")")
done
empty="${cells[3]}"
rank3="$(( cells[0] - empty ))"
rank1="$(( cells[1] - empty ))"
rank2="$(( cells[2] - empty ))"
echo "ranks: unit points over the ground in cells of rank 1 $rank1, rank 2 $rank2, rank 3 $rank3"
[ "$rank1" -gt 20 ] || fail "no rank 1 tank drawn on cell 1 0"
[ "$rank2" -ge $(( rank1 * 115 / 100 )) ] || fail "rank 2 ($rank2 points) is not clearly bigger than rank 1 ($rank1)"
[ "$rank3" -ge $(( rank2 * 115 / 100 )) ] || fail "rank 3 ($rank3 points) is not clearly bigger than rank 2 ($rank2)"
echo "effects screenshot: ok"
