#!/usr/bin/env bash
# The tutorial's overlay in a window: a new player at the step that buys the first tank sees the
# screen dimmed to about 60 % black with a lit hole over the tank button; beside a player past
# the tutorial at the same moment, the fight button is about 0.4 times as bright and the tank
# button's face is as bright as ever.
#   tutorial_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "tutorial screenshot" "$@"

# run NAME STATE: a windowed run of 240 frames from a record at tutorial STATE, screenshot at the
# end; the UI tree is logged just before.
run() {
  save "$1" --tutorial "$2" 0
  shot "$1" "$1" 240 $'at 30 wait-for ui MenuArena/ButtonUnitTank\nat 236 ui-tree'
}
sum() { awk '{print $1 + $2 + $3}' <<<"$1"; }

run tutorial Opening
run done Done
grep -q "Tutorial step BuyFirstUnit" "$dir/tutorial/cobaltfern.log" || fail "the tutorial is not at the tank's step"
grep -qF "TutorialHighlight/Blocker [" "$dir/tutorial/cobaltfern.log" || fail "the overlay is not on screen"

# Covered: the fight button, dimmed to about 40 %.
# shellcheck disable=SC2046
lit="$(sum "$(colour done $(at done ButtonFight 0.5 0.3))")"
# shellcheck disable=SC2046
dim="$(sum "$(colour tutorial $(at tutorial ButtonFight 0.5 0.3))")"
awk -v d="$dim" -v l="$lit" 'BEGIN { exit !(l > 150 && d > 0.3 * l && d < 0.5 * l) }' \
  || fail "the fight button is not dimmed to about 40 %: $dim against $lit"
# In the hole: the tank button as bright as without the tutorial.
# shellcheck disable=SC2046
tank_lit="$(sum "$(colour done $(at done ButtonUnitTank 0.5 0.15))")"
# shellcheck disable=SC2046
tank="$(sum "$(colour tutorial $(at tutorial ButtonUnitTank 0.5 0.15))")"
awk -v d="$tank" -v l="$tank_lit" 'BEGIN { exit !(d > 0.9 * l) }' \
  || fail "the tank button is dimmed: $tank against $tank_lit"
echo "tutorial screenshot: ok (fight $dim of $lit, tank $tank of $tank_lit)"
