#!/usr/bin/env bash
# The tutorial's overlay in a window: a new player at the step that buys the first tank sees the
# screen dimmed to about 60 % black with a lit hole over the tank button; beside a player past
# the tutorial at the same moment, the fight button is about 0.4 times as bright and the tank
# button's face is as bright as ever.
#   tutorial_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
game="$1"
rich_save="$(dirname "$game")/rich_save"
probe="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT

fail() { echo "tutorial screenshot: $*"; exit 1; }

# run NAME STATE: a windowed run of 240 frames from a record at tutorial STATE, screenshot at the
# end; the UI tree is logged just before.
run() {
  printf 'at 30 wait-for ui MenuArena/ButtonUnitTank\nat 236 ui-tree\n' > "$dir/$1.txt"
  "$rich_save" --tutorial "$2" "$dir/$1" 0 || fail "rich_save failed"
  bash "$here/with-display.sh" "$game" --frames 240 --seed 3 --data-dir "$dir/$1" \
    --screenshot "$dir/$1.png" --script "$dir/$1.txt" > "$dir/$1.out" 2>&1
  local code=$?
  [ "$code" -eq 77 ] && exit 77
  [ "$code" -eq 0 ] || { cat "$dir/$1.out"; fail "the $1 run exited $code"; }
  [ -f "$dir/$1.png" ] || fail "the $1 run wrote no screenshot"
}
rect() {
  local r
  r="$(grep -F "ui-tree: " "$dir/$1/cobaltfern.log" | grep -F "/$2 [" | tail -n 1 | sed 's/.*\[\([-0-9. ]*\)\].*/\1/')"
  [ -n "$r" ] || fail "$2 is not on the screen in the $1 run"
  echo "$r"
}
at() {
  read -r x y w h <<<"$(rect "$1" "$2")"
  awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v fx="$3" -v fy="$4" 'BEGIN { printf "%d %d", x + w * fx, y + h * fy }'
}
colour() { "$probe" "$dir/$1.png" "$2" "$3" | awk '{print $3, $4, $5}'; }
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
