#!/usr/bin/env bash
# The airdrop, played by the finger from a record at the unlock level whose last crate is long
# past (a new record's last time is 0):
#   1. the crate drops at arena entry; a press on it opens the roulette, the claim plays a
#      rewarded video that the ad network plays to its end, the strip rolls and the player gets
#      the first claim's unit (the variant's Medium) on the board; "RandomUnitForFree" says Ad
#      True, and the crate is gone with the roulette;
#   2. the same with a video that fails: nothing is drawn, the claim button takes presses again,
#      the hint below the panel closes the roulette, and "RandomUnitForFree" says Ad False.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" airdrop "$@"
[ -x "$rich_save" ] || fail "no rich_save beside the game"

# The crate stands left of the board's cells on the player's half (its middle 0.55 up).
crate="world -4.8 0.55 -4"
run() { play "$1" "$2" 20000 7 "${@:3}"; }  # run DATA NAME SCRIPT...
# record DATA OUTCOME: a record at level 4 whose rewarded videos end OUTCOME.
record() {
  "$rich_save" "$1" 0 4 || fail "rich_save failed"
  ads "$1" "$2"
}
# The finger on the crate once the arena shows, then on the roulette's claim.
mapfile -t open_and_claim < <(printf '%s\n' "at 60 wait-for ui MenuArena/ButtonFight" "at +90 down $crate" "at +1 up $crate";
  press MenuUnitForFree/ButtonClaim 600 30)
player_units() { grep -o 'Arena board: .*' "$1" | tail -n 1 | grep -o 'Player ([0-9], [0-9])' | wc -l; }

# 1. A video that pays.
data="$dir/paid"
record "$data" rewarded
run "$data" paid "${open_and_claim[@]}" "at +1 wait-for ui MenuArena/ButtonFight 1800" "at +60 quit"
log="$data/cobaltfern.log"
events="$data/sdk/analytics.jsonl"
grep -q 'Airdrop: a crate dropped onto the arena' "$log" || fail "paid: no crate dropped"
grep -q 'Menu MenuUnitForFree open' "$log" || fail "paid: the press on the crate did not open the roulette"
grep -q '"event":"FinishRewardedAd","params":{"AdSource":"UnitForFree"}' "$events" || fail "paid: no finished video for the roulette"
drawn="$(grep -o 'Unit for free draws [A-Za-z]*' "$log" | sed 's/.* //')"
[ -n "$drawn" ] || fail "paid: nothing was drawn"
grep -q "Unit for free gives $drawn" "$log" || fail "paid: $drawn was drawn but not given"
# The first claim of a life is the variant's Medium (the content's two variants).
variant="$(grep -o 'Unit for free opens with variant [0-9]*' "$log" | head -n 1 | sed 's/.* //')"
medium=OfferSecondUnit
[ "$variant" = 1 ] && medium=HighestFourthUnit
[ "$drawn" = "$medium" ] || fail "paid: the first claim drew $drawn, not the Medium $medium of variant $variant"
grep -q '"event":"RandomUnitForFree","params":{"Ad":"True"}' "$events" \
  || fail "paid: no RandomUnitForFree with Ad True: $(grep RandomUnitForFree "$events" || true)"
[ "$(grep -c '"event":"RandomUnitForFree"' "$events")" = 1 ] || fail "paid: not one RandomUnitForFree"
grep -q 'Menu MenuUnitForFree closed' "$log" || fail "paid: the roulette did not close"
# The unit is on the board of the next arena entry, and the crate is not back.
run "$data" paid-next "at 60 wait-for ui MenuArena/ButtonFight" "at +120 quit"
[ "$(player_units "$data/cobaltfern.log")" -ge 1 ] || fail "paid-next: no player unit on the board: $(grep -o 'Arena board: .*' "$log" | tail -n 1)"
[ "$(grep -c 'Airdrop: a crate dropped onto the arena' "$log")" = 1 ] || fail "paid-next: a crate dropped again inside the wait"

# 2. A video that fails: nothing is given, the button is pressed again, the hint closes.
data="$dir/failed"
record "$data" failed
mapfile -t again_and_leave < <(press MenuUnitForFree/ButtonClaim 600 10; press MenuUnitForFree/TapToContinue 600 10)
run "$data" failed "${open_and_claim[@]}" "${again_and_leave[@]}" "at +1 wait-for ui MenuArena/ButtonFight 600" "at +30 quit"
log="$data/cobaltfern.log"
events="$data/sdk/analytics.jsonl"
[ "$(grep -c '"event":"FailedRewardedAd","params":{"AdSource":"UnitForFree"' "$events")" = 2 ] \
  || fail "failed: not two failed videos: $(grep RewardedAd "$events" || true)"
grep -q 'Unit for free draws' "$log" && fail "failed: a reward was drawn without a video"
grep -q 'Unit for free gives' "$log" && fail "failed: a unit was given without a video"
grep -q '"event":"RandomUnitForFree","params":{"Ad":"False"}' "$events" \
  || fail "failed: no RandomUnitForFree with Ad False: $(grep RandomUnitForFree "$events" || true)"
[ "$(player_units "$log")" = 0 ] || fail "failed: a player unit on the board"

echo "airdrop: ok (drew and gave $drawn by video; a failed video gave nothing)"
