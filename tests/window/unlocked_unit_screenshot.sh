#!/usr/bin/env bash
# The unlocked-unit screen in a window, from a player past the tutorial (a record written by
# rich_save) who buys two tanks and drags one onto the other: the merge makes a rank-2 tank, a
# kind the player never owned, and the screen opens over the board with the new tank's 3D model
# in its preview (pixels there that are not the panel's navy), its tier and statistics. A tap on
# the panel closes it and the arena menu's fight button takes presses again.
#   unlocked_unit_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "unlocked unit screenshot" "$@"

# The drag waits for the buy button, which takes presses once loading is over.
merge=$'at 1 wait-for ui MenuArena/ButtonUnitTank 600\nat +1 tap ui MenuArena/ButtonUnitTank\nat +2 tap ui MenuArena/ButtonUnitTank\nat +10 down cell 0 0\nat +4 move cell 1 0\nat +4 move cell 1 0\nat +2 up cell 1 0\nat +1 wait-for ui MenuUnlockedUnit/Content 120'

# run NAME FRAMES SCRIPT: a windowed run, the ui-tree logged before the last frame, the
# screenshot after it.
run() {
  save "$1" 0
  shot "$1" "$1" "$2" "$3"$'\n'"at $(( $2 - 1 )) ui-tree"
}

# The merge's result stands in the preview some 2 s after the screen opened.
run shown 360 "$merge"
grep -q "Menu MenuUnlockedUnit open" "$dir/shown/cobaltfern.log" || fail "the screen did not open after the merge"
read -r px py pw ph <<<"$(rect shown MenuUnlockedUnit/Content/Preview)"
[ -n "${ph:-}" ] || fail "the ui-tree lists no preview"
navy="$("$probe" "$dir/shown.png" $(( px + 8 )) $(( py + 8 )) | awk '{print $3, $4, $5}')"
read -r nr ng nb <<<"$navy"
# The model: pixels in the middle half of the preview that are not the panel's colour.
model=0
for i in 1 2 3 4 5 6 7; do
  for j in 1 2 3 4 5 6 7; do
    x=$(( px + pw / 4 + pw * i / 16 )); y=$(( py + ph / 4 + ph * j / 16 ))
    read -r r g b <<<"$("$probe" "$dir/shown.png" "$x" "$y" | awk '{print $3, $4, $5}')"
    d=$(( r - nr )); e=$(( g - ng )); f=$(( b - nb ))
    [ $(( ${d#-} + ${e#-} + ${f#-} )) -gt 40 ] && model=$((model + 1))
  done
done
echo "preview [$px $py $pw $ph], panel $navy: $model of 49 points show the model"
[ "$model" -ge 6 ] || fail "the preview shows no model ($model points)"

# A tap on the panel closes the screen and the arena menu comes back.
run closed 460 "$merge"$'\nat +200 tap ui MenuUnlockedUnit/Content\nat +1 wait-for ui MenuArena/ButtonFight 200'
grep -q "Menu MenuUnlockedUnit closed" "$dir/closed/cobaltfern.log" || fail "the tap did not close the screen"
exit 0
