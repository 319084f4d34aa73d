#!/usr/bin/env bash
# The menu background blur in a window, from a player past the tutorial (a record written by
# rich_save) with two tanks bought: the settings menu opens over a frozen, blurred picture of the
# board. Down the strips of the board beside the menu's panel (where the walls' corners stand),
# neighbouring pixels differ far less than in the same frame without the menu (the dim alone
# would keep 40 % of the differences).
#   menu_blur_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
game="$1"
probe="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rich_save="$(dirname "$game")/rich_save"
dir="$(mktemp -d)"
trap '[ -n "${KEEP_SHOTS:-}" ] && cp "$dir"/*.png "$KEEP_SHOTS"/; rm -rf "$dir"' EXIT

fail() { echo "menu blur screenshot: $*"; exit 1; }

buy=$'at 20 wait-for ui MenuArena/ButtonUnitTank\nat +1 tap ui MenuArena/ButtonUnitTank\nat +2 tap ui MenuArena/ButtonUnitTank'

# run NAME SCRIPT: 160 windowed frames, the screenshot after the last.
run() {
  "$rich_save" "$dir/$1" 0 || fail "rich_save failed"
  printf '%s\n' "$2" > "$dir/$1.txt"
  bash "$here/with-display.sh" "$game" --frames 160 --seed 3 --data-dir "$dir/$1" \
    --screenshot "$dir/$1.png" --script "$dir/$1.txt" > "$dir/$1.out" 2>&1
  local code=$?
  [ "$code" -eq 77 ] && exit 77
  [ "$code" -eq 0 ] || { tail -5 "$dir/$1.out"; fail "the $1 run exited $code"; }
  [ -f "$dir/$1.png" ] || fail "the $1 run wrote no screenshot"
}

# detail NAME X: the summed differences of neighbouring pixels (every 2nd) down column X, over
# the walls' near corners.
detail() {
  local sum=0 y pr=-1 pg=0 pb=0 r g b
  for y in $(seq 200 2 460); do
    read -r r g b <<<"$("$probe" "$dir/$1.png" "$2" "$y" | awk '{print $3, $4, $5}')"
    if [ "$pr" -ge 0 ]; then
      local d=$(( r - pr )) e=$(( g - pg )) f=$(( b - pb ))
      sum=$(( sum + ${d#-} + ${e#-} + ${f#-} ))
    fi
    pr=$r; pg=$g; pb=$b
  done
  echo "$sum"
}

run board "$buy"
run settings "$buy"$'\nat 100 tap ui MenuArena/ButtonSettings'
grep -q "Menu MenuSettings open" "$dir/settings/cobaltfern.log" || fail "the settings menu did not open"
total_board=0; total_menu=0
for x in 6 14 706 714; do
  total_board=$(( total_board + $(detail board "$x") ))
  total_menu=$(( total_menu + $(detail settings "$x") ))
done
echo "detail beside the panel: $total_board without the menu, $total_menu under it"
[ "$total_board" -gt 0 ] || fail "the board shows no detail to blur"
[ $(( total_menu * 10 )) -lt $(( total_board * 3 )) ] || fail "the board under the menu is not blurred ($total_menu of $total_board)"
exit 0
