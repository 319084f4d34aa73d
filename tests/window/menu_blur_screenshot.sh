#!/usr/bin/env bash
# The menu background blur in a window, from a player past the tutorial (a record written by
# rich_save) with two tanks bought: the settings menu opens over a frozen, blurred picture of the
# board. Down the strips of the board beside the menu's panel (where the walls' corners stand),
# neighbouring pixels differ far less than in the same frame without the menu (the dim alone
# would keep 40 % of the differences).
#   menu_blur_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "menu blur screenshot" "$@"

buy=$'at 20 wait-for ui MenuArena/ButtonUnitTank\nat +1 tap ui MenuArena/ButtonUnitTank\nat +2 tap ui MenuArena/ButtonUnitTank'

# run NAME SCRIPT: 160 windowed frames, the screenshot after the last.
run() {
  save "$1" 0
  shot "$1" "$1" 160 "$2"
}

# detail NAME X: the summed differences of neighbouring pixels (every 2nd) down column X, over
# the walls' near corners.
detail() {
  local sum=0 y previous="" here
  for y in $(seq 200 2 460); do
    here="$(colour "$1" "$2" "$y")"
    [ -z "$previous" ] || sum=$(( sum + $(distance "$here" "$previous") ))
    previous="$here"
  done
  echo "$sum"
}

run board "$buy"
run settings "$buy"$'\nat 100 tap ui MenuArena/ButtonSettings'
grep -q "Menu MenuSettings open" "$(log settings)" || fail "the settings menu did not open"
total_board=0; total_menu=0
for x in 6 14 706 714; do
  total_board=$(( total_board + $(detail board "$x") ))
  total_menu=$(( total_menu + $(detail settings "$x") ))
done
echo "detail beside the panel: $total_board without the menu, $total_menu under it"
[ "$total_board" -gt 0 ] || fail "the board shows no detail to blur"
[ $(( total_menu * 10 )) -lt $(( total_board * 3 )) ] || fail "the board under the menu is not blurred ($total_menu of $total_board)"
exit 0
