#!/usr/bin/env bash
# The floating interface over the arena in a window, from a player past the tutorial (a record
# written by rich_save) who buys two tanks on
# level 1 (one enemy helicopter): before the fight a tier badge over each of the three units (the
# tanks' olive badge, the helicopter's blue one); mid-battle a green health bar over each tank, a
# red one over the enemy and white damage numbers rising over it. The places come from the game's
# own ui-tree, logged in the frame before each screenshot.
#   battle_hud_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "battle hud screenshot" "$@"

# run NAME FRAMES SCRIPT: a windowed run from a level-1 record with the tutorial done, the
# ui-tree logged before the last frame and the screenshot after it.
run() {
  save "$1" 0
  shot "$1" "$1" "$2" "$3"$'\n'"at $(( $2 - 1 )) ui-tree"
}

# count NAME R G B TOLERANCE: how many of the points on stdin show that colour.
count() {
  local n=0 x y rgb
  while read -r x y; do
    rgb="$(colour "$1" "$x" "$y")"
    near "$rgb" "$2" "$3" "$4" "$5" && n=$((n + 1))
  done
  echo "$n"
}

buy=$'at 150 tap ui MenuArena/ButtonUnitTank\nat 151 tap ui MenuArena/ButtonUnitTank'

# Before the fight: the badges. Free badges wait hidden, all in one place; only the three over
# the units are drawn.
run board 200 "$buy"
tiers="$(centres board Arena/ArenaRoot/FloatingTierManager/Tier)"
[ -n "$tiers" ] || fail "the ui-tree lists no tier badge"
tank_badges="$(count board 105 125 59 30 <<<"$tiers")"
heli_badges="$(count board 94 125 153 30 <<<"$tiers")"
echo "badges: $tank_badges over tanks, $heli_badges over helicopters"
[ "$tank_badges" -ge 2 ] || fail "no badge over each of the two tanks ($tank_badges)"
[ "$heli_badges" -ge 1 ] || fail "no badge over the enemy helicopter ($heli_badges)"

# Mid-battle, 4 s into the fight: the bars and the numbers.
run battle 420 "$buy"$'\nat 160 tap ui MenuArena/ButtonFight'
centres battle Arena/ArenaRoot/FloatingTierManager/Tier > "$dir/battle_tiers.txt"
[ "$(count battle 105 125 59 30 < "$dir/battle_tiers.txt")" -eq 0 ] || fail "a tier badge still shows in the battle"
player_bars="$(count battle 77 219 92 40 <<<"$(centres battle Arena/ArenaRoot/FloatingHealthManager/HealthPlayer/Fill)")"
enemy_bars="$(count battle 237 56 46 40 <<<"$(centres battle Arena/ArenaRoot/FloatingHealthManager/HealthEnemy/Fill)")"
echo "health bars: $player_bars green, $enemy_bars red"
[ "$player_bars" -ge 2 ] || fail "no green bar over each tank ($player_bars)"
[ "$enemy_bars" -ge 1 ] || fail "no red bar over the enemy ($enemy_bars)"

# A number is drawn where some label stands: near-white pixels in the middle of its rectangle
# (the walls are cream, the ground green, so only a glyph is that white).
numbers=0
while read -r x y; do
  [ -n "$x" ] || continue
  points=""
  for dx in $(seq -20 2 20); do
    for dy in -6 -3 0 3 6; do points="$points $((x + dx)) $((y + dy))"; done
  done
  # shellcheck disable=SC2086
  white="$("$probe" "$dir/battle.png" $points | awk '$3 >= 248 && $4 >= 248 && $5 >= 248' | wc -l)"
  [ "$white" -gt 0 ] && numbers=$((numbers + 1))
done <<<"$(centres battle Arena/ArenaRoot/FloatingNumberManager/NumberDamage)"
echo "damage numbers drawn: $numbers"
[ "$numbers" -ge 1 ] || fail "no damage number drawn"
echo "battle hud screenshot: ok"
