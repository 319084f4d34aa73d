#!/usr/bin/env bash
# A new player plays three battles with nothing but the screen's buttons and the finger on the
# board, along the tutorial's steps: buys a tank, fights, claims the wheel's free spin, buys a
# second tank, merges the two by dragging and drags the result to the front row, fights again and
# closes the wheel, buys a helicopter (its button shows from that step on), fights a third time,
# closes the wheel and, the tutorial done, buys a tank. A buy press in the middle of the first
# battle fails as a press on a missing button does (the arena menu is closed then).
#   - Every "CurrencyChanged" follows from the one before; the buys cost more each time for the
#     same type; each battle's plain reward is paid once with the battle, the claim pays only its
#     multiplier's extra, and the closes pay nothing more.
#   - The next run starts at the level reached, with the same board and the coins kept.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" play_by_buttons "$@"
board() { grep -o 'Arena board: .*' "$1" | tail -n 1; }
first_board() { grep -o 'Arena board: .*' "$1" | head -n 1; }
player_units() { grep -o '[A-Za-z0-9_]* Player ([0-9], [0-9])' <<<"$1" | tr '\n' ';'; }

data="$dir/data"
log="$data/cobaltfern.log"
events="$data/sdk/analytics.jsonl"
cat > "$dir/play.txt" <<'SCRIPT'
at 60 wait-for ui MenuArena/ButtonUnitTank
at +1 tap ui MenuArena/ButtonUnitTank
at +1 wait-for ui MenuArena/ButtonFight
at +2 tap ui MenuArena/ButtonFight
at +30 tap ui MenuArena/ButtonUnitTank
at +1 wait-for ui MenuArenaWheel/ButtonClaim 7200
at +30 tap ui MenuArenaWheel/ButtonClaim
at +1 wait-for ui MenuArena/ButtonUnitTank 3600
at +2 tap ui MenuArena/ButtonUnitTank
SCRIPT
{
  drag 0 0 1 0 5
  press MenuUnlockedUnit/Content 600 10
  drag 1 0 1 2 40
  later_battles 2
  press MenuArena/ButtonUnitTank 3600 2
  printf '%s\n' "at +1 wait-for ui MenuArena/ButtonFight 3600" "at +5 quit"
} >> "$dir/play.txt"
code=0
"$game" --headless --frames 40000 --data-dir "$data" --seed 5 --script "$dir/play.txt" >"$dir/first.out" 2>&1 || code=$?

# Only the press in the middle of the battle failed, as a press on a missing element.
[ "$code" = 3 ] || fail "the run gave exit code $code, not 3 for the one failed press: $(grep 'Script line' "$log" || tail -3 "$dir/first.out")"
failures="$(grep 'Script line' "$log" || true)"
[ "$(wc -l <<<"$failures")" = 1 ] || fail "not exactly one failed line: $failures"
grep -q "Script line 5: tap ui MenuArena/ButtonUnitTank: no active UI element's path ends with 'MenuArena/ButtonUnitTank'" <<<"$failures" \
  || fail "the buy press mid-battle did not fail as a missing element: $failures"
grep -q '"event":"UnlockedUnit","params":{"Unit":"Tank_02_STRV"' "$events" || fail "the drag did not merge the tanks"

# Three battles, each paid once with the battle; the claim adds only its extra.
mapfile -t ended < <(grep -o 'Battle ended: [A-Za-z]* at level [0-9]*, completeness [0-9.]*, reward SoftCurrency [0-9]*' "$log")
[ "${#ended[@]}" = 3 ] || fail "not three battles: ${ended[*]}"
reward1="${ended[0]##* }"
reward2="${ended[1]##* }"
reward3="${ended[2]##* }"
claim="$(grep -o 'Arena wheel claim: .*' "$log" || true)"
[ "$(wc -l <<<"$claim")" = 1 ] && [ -n "$claim" ] || fail "not exactly one claim: '$claim'"
claimed="$(sed 's/.*, \([0-9]*\) in all/\1/' <<<"$claim")"
[ "$claimed" -ge "$reward1" ] || fail "the claim paid $claimed in all for a reward of $reward1"
extra=$((claimed - reward1))

# The currency's story: every change follows from the one before.
changes="$(grep '"event":"CurrencyChanged"' "$events" \
  | sed 's/.*"CurrencyValue":"\([-0-9]*\)","CurrencyDelta":"\([-0-9]*\)","CurrencySource":"\([A-Za-z]*\)".*/\3 \1 \2/')"
echo "$changes" > "$dir/changes.txt"
summary="$(awk '
  NR == 1 { if ($1 != "NewPlayer" || $2 != $3) bad = "the first change is not the new player'"'"'s purse: " $0 }
  NR > 1 && $2 != prev + $3 { bad = "line " NR " does not follow: " prev " + " $3 " is not " $2 }
  $1 == "BuyUnit" && $3 >= 0 { bad = "a purchase that costs nothing: " $0 }
  { prev = $2 }
  $1 == "BuyUnit" { buys = buys " " (-$3) }
  $1 == "ArenaWheel" { wheel = wheel " " $3 }
  END { if (bad != "") print "BAD " bad; else print "buys" buys " wheel" wheel " last " prev }
' "$dir/changes.txt")"
case "$summary" in BAD*) fail "${summary#BAD }" ;; esac
# Purchases: tank, tank (dearer), helicopter, tank (dearer still).
read -r _ tank1 tank2 heli1 tank3 _ <<<"$summary"
[ "$tank2" -gt "$tank1" ] && [ "$tank3" -gt "$tank2" ] || fail "the tank prices did not rise: $summary"
[ "$heli1" -gt 0 ] || fail "the helicopter cost nothing: $summary"
expected_wheel="wheel $reward1"
[ "$extra" -gt 0 ] && expected_wheel="$expected_wheel $extra"
expected_wheel="$expected_wheel $reward2 $reward3"
grep -q -- "$expected_wheel last" <<<"$summary" \
  || fail "the wheel's payments are not the rewards and the claim's extra ($expected_wheel): $summary"
coins="${summary##* }"

# The next run: the level reached, the same board, the coins kept (a purchase starts from them).
victories="$(grep -c '^Battle ended: Victory' <(printf '%s\n' "${ended[@]}") || true)"
expected_level=$((1 + victories))
last_board="$(board "$log")"
cp "$log" "$dir/first.log"
printf 'at 60 wait-for ui MenuArena/ButtonUnitHelicopter\nat +1 tap ui MenuArena/ButtonUnitHelicopter\nat +5 quit\n' > "$dir/next.txt"
code=0
"$game" --headless --frames 2000 --data-dir "$data" --seed 6 --script "$dir/next.txt" >"$dir/second.out" 2>&1 || code=$?
[ "$code" = 0 ] || fail "the next run gave exit code $code: $(grep 'Script line' "$log" || tail -3 "$dir/second.out")"
lines_after "$dir/first.log" "$log" > "$dir/second.log"
grep -q "level $expected_level, session 1" "$dir/second.log" \
  || fail "the next run did not start at level $expected_level: $(grep -o 'Player .*session [0-9]*' "$dir/second.log")"
# The board as the last arena entry showed it, and the tank bought after it.
kept="$(player_units "$(first_board "$dir/second.log")" | tr ';' '\n' | sed '/^$/d' | sort)"
before="$( (player_units "$last_board" | tr ';' '\n' | sed '/^$/d'; echo "$kept" | grep '^Tank_01_Pershing' \
  | grep -vxF -f <(player_units "$last_board" | tr ';' '\n' | sed '/^$/d') | head -n 1) | sort)"
[ "$kept" = "$before" ] && [ "$(wc -l <<<"$kept")" = $(( $(player_units "$last_board" | tr -cd ';' | wc -c) + 1 )) ] \
  || fail "the board was not kept: '$(first_board "$dir/second.log")' after '$last_board' and a tank"

next="$(grep '"event":"CurrencyChanged"' "$events" | tail -n 1 \
  | sed 's/.*"CurrencyValue":"\([-0-9]*\)","CurrencyDelta":"\([-0-9]*\)","CurrencySource":"\([A-Za-z]*\)".*/\3 \1 \2/')"
read -r source value delta <<<"$next"
[ "$source" = BuyUnit ] && [ "$value" = $((coins + delta)) ] \
  || fail "the next run's purchase did not start from the $coins coins kept: $next"

echo "play_by_buttons: ok (${ended[0]%%,*}; ${ended[1]%%,*}; ${ended[2]%%,*}; claim $claimed; coins $coins)"
