#!/usr/bin/env bash
# The airdrop in a window, from a record at the unlock level (4) whose last crate is long past:
# the wooden crate stands on the board left of the player's cells after its drop; a press on it
# opens the roulette, whose strip of light cards runs across the screen in its dark band under
# the gold marker, above the orange claim button.
#   airdrop_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "airdrop screenshot" "$@"

# The crate's middle, as tests/e2e/airdrop.sh presses it.
crate="world -4.8 0.55 -4"

# brown_near SHOT "X Y": how many pixels in a 41 x 41 square round the point are the crate's
# wood (lit or shaded: red well over blue, green between).
brown_near() {
  local x y points="" dx dy
  read -r x y <<<"$(awk '{ printf "%d %d", $1, $2 }' <<<"$2")"
  for dx in $(seq -20 4 20); do
    for dy in $(seq -20 4 20); do points="$points $((x + dx)) $((y + dy))"; done
  done
  # shellcheck disable=SC2086
  "$probe" "$dir/$1.png" $points | awk '$3 > $5 + 50 && $4 > $5 + 15 && $3 > $4 + 15 && $3 >= 70' | wc -l
}

# 1. The crate on the board, landed (its fall and bounce are over 3 s after the arena shows).
save crate 0 4
shot crate crate 330 "at 1 wait-for ui MenuArena/ButtonFight 600"$'\n'"at 320 where $crate"
no_failed_lines crate
grep -q 'Airdrop: a crate dropped onto the arena' "$(log crate)" || fail "no crate dropped"
spot="$(point crate "$crate")"
wood="$(brown_near crate "$spot")"
echo "crate at $spot: $wood wooden pixels of 121"
[ "$wood" -ge 12 ] || fail "no crate drawn at $spot ($wood wooden pixels)"

# 2. The press on the crate opens the roulette; its cards show in the band.
save roulette 0 4
shot roulette roulette 700 "$(printf '%s\n' "at 1 wait-for ui MenuArena/ButtonFight 600" "at +90 down $crate" \
  "at +1 up $crate" "at +1 wait-for ui MenuUnitForFree/ButtonClaim 600" "at 699 ui-tree")"
no_failed_lines roulette
grep -q 'Menu MenuUnitForFree open' "$(log roulette)" || fail "the press on the crate did not open the roulette"
# Every card face the band shows is the light card colour: a point 20 px inside its left edge,
# or its right edge for a card cut by the screen's left side.
faces="$(grep -F 'ui-tree: ' "$(log roulette)" | grep -E 'MenuUnitForFree/Band/Strip/[^/ ]+/Face \[' |
  sed 's/.*\[\([^]]*\)\].*/\1/' | awk '{ x = $1 >= 0 ? $1 + 20 : $1 + $3 - 20 }
    x >= 0 && x < 720 { printf "%d %d\n", x, $2 + $4 / 2 }')"
[ -n "$faces" ] || fail "the ui-tree lists no card on the screen"
shown=0
total=0
while read -r x y; do
  total=$((total + 1))
  near "$(colour roulette "$x" "$y")" 237 242 250 45 && shown=$((shown + 1))
done <<<"$faces"
echo "roulette: $shown of $total cards on the screen drawn"
[ "$shown" -ge 3 ] || fail "not three cards drawn in the band ($shown of $total)"
read -r cx cy <<<"$(at roulette MenuUnitForFree/ButtonClaim 0.93 0.3)"
claim="$(colour roulette "$cx" "$cy")"
echo "claim button $claim"
near "$claim" 255 138 31 60 || fail "no orange claim button at ($cx, $cy): $claim"
echo "airdrop screenshot: ok"
