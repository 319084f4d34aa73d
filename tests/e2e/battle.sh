#!/usr/bin/env bash
# A player past the tutorial with a new purse buys two tanks and fights level 1. The battle plays to its result, which goes out
# as "CompleteLevelWin" or "CompleteLevelFail" for level 1; the plain reward is paid through the
# economy ("CurrencyChanged" from the arena wheel); closing the wheel enters the arena again with
# the next line-up after a win (the same one after a loss). The next run loads the advanced level.
set -euo pipefail
game="$1"
rich_save="$(dirname "$game")/rich_save"
dir="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
fail() { echo "battle: $*"; exit 1; }

data="$dir/data"
# Past the tutorial: a record written by the game's own save code.
"$rich_save" "$data" 0 || fail "rich_save failed"
cat > "$dir/battle.txt" <<'SCRIPT'
at 150 tap ui MenuArena/ButtonUnitTank
at 152 tap ui MenuArena/ButtonUnitTank
at 160 tap ui MenuArena/ButtonFight
at +1 wait-for ui MenuArenaWheel/ButtonClose 7200
at +30 tap ui MenuArenaWheel/ButtonClose
at +100 quit
SCRIPT
"$game" --headless --frames 9000 --data-dir "$data" --seed 3 --script "$dir/battle.txt" 2>"$dir/first.log"
log="$data/cobaltfern.log"
events="$data/sdk/analytics.jsonl"
grep -q "Script line" "$log" && fail "a script line failed: $(grep 'Script line' "$log")"

ended="$(grep -o 'Battle ended: [A-Za-z]* at level [0-9]*, completeness [0-9.]*, reward SoftCurrency [0-9]*' "$log" || true)"
[ "$(wc -l <<<"$ended")" = 1 ] && [ -n "$ended" ] || fail "not exactly one battle result: '$ended'"
result="$(sed 's/Battle ended: \([A-Za-z]*\) .*/\1/' <<<"$ended")"
reward="$(sed 's/.*reward SoftCurrency //' <<<"$ended")"
grep -q "at level 1," <<<"$ended" || fail "the battle was not fought at level 1: $ended"

wins="$(grep -c '"event":"CompleteLevelWin","params":{"Info":"1"}' "$events" || true)"
fails="$(grep -c '"event":"CompleteLevelFail","params":{"Info":"1"}' "$events" || true)"
case "$result" in
  Victory) [ "$wins" = 1 ] && [ "$fails" = 0 ] || fail "a victory sent $wins wins and $fails fails" ;;
  Defeat|Draw) [ "$wins" = 0 ] && [ "$fails" = 1 ] || fail "a $result sent $wins wins and $fails fails" ;;
  *) fail "unknown result $result" ;;
esac

[ "$reward" -gt 0 ] || fail "no reward"
grep -q "\"CurrencyDelta\":\"$reward\",\"CurrencySource\":\"ArenaWheel\"" "$events" \
  || fail "the reward $reward was not paid from the arena wheel"
[ "$(grep -c '"CurrencySource":"ArenaWheel"' "$events")" = 1 ] || fail "the reward was paid more than once"

# The wheel closed and the arena was entered again: a second board, with the player's tanks.
grep -q "Arena wheel closes" "$log" || fail "the wheel did not close"
[ "$(grep -c 'Arena board:' "$log")" = 2 ] || fail "the arena was not entered again"
second_board="$(grep 'Arena board:' "$log" | tail -n 1)"
[ "$(grep -o 'Tank_01_Pershing Player' <<<"$second_board" | wc -l)" = 2 ] || fail "the player's tanks are not back: $second_board"

# The saved record: the level after the battle, read by the next run.
expected_level=1
[ "$result" = Victory ] && expected_level=2
"$game" --headless --frames 200 --data-dir "$data" --seed 3 2>"$dir/second.log"
grep -q "level $expected_level, session 1" "$dir/second.log" || fail "the next run did not load level $expected_level"

echo "battle: ok ($result, reward $reward)"
