#!/usr/bin/env bash
# A player past the tutorial with a new purse buys two tanks, drags the one on cell 0 0 onto cell 1 0 and so merges them; the
# rank-2 tank is a new kind, so "UnlockedUnit" goes out once. After quitting, the next run's
# board holds that one tank; a drag onto an empty cell moves it, and the run after that finds it
# there.
set -euo pipefail
game="$1"
rich_save="$(dirname "$game")/rich_save"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "arena_merge: $*"; exit 1; }
board() { grep -o 'Arena board: .*' "$1" | tail -n 1; }
player_units() { board "$1" | grep -o '[A-Za-z0-9_]* Player ([0-9], [0-9])' | tr '\n' ';'; }

data="$dir/data"
# Past the tutorial: a record written by the game's own save code.
"$rich_save" "$data" 0 || fail "rich_save failed"
cat > "$dir/merge.txt" <<'SCRIPT'
at 120 tap ui MenuArena/ButtonUnitTank
at 122 tap ui MenuArena/ButtonUnitTank
at 140 down cell 0 0
at 145 move cell 1 0
at 150 move cell 1 0
at 160 up cell 1 0
at 200 quit
SCRIPT
"$game" --headless --frames 400 --data-dir "$data" --seed 5 --script "$dir/merge.txt" 2>"$dir/first.log"
log="$data/cobaltfern.log"
grep -q "Script line" "$log" && fail "a script line failed: $(grep 'Script line' "$log")"
events="$data/sdk/analytics.jsonl"
[ "$(grep -c '"event":"UnlockedUnit"' "$events")" = 1 ] || fail "UnlockedUnit not sent once"
grep -q '"event":"UnlockedUnit","params":{"Unit":"Tank_02_STRV"' "$events" || fail "UnlockedUnit does not name the rank-2 tank"

cp "$log" "$dir/first-run.log"
cat > "$dir/move.txt" <<'SCRIPT'
at 120 down cell 1 0
at 125 move cell 3 2
at 130 move cell 3 2
at 140 up cell 3 2
at 180 quit
SCRIPT
"$game" --headless --frames 400 --data-dir "$data" --seed 6 --script "$dir/move.txt" 2>"$dir/second.log"
second="$(tail -n +"$(( $(wc -l < "$dir/first-run.log") + 1 ))" "$log")"
echo "$second" > "$dir/second-run.log"
[ "$(player_units "$dir/second-run.log")" = "Tank_02_STRV Player (1, 0);" ] \
  || fail "second run board: $(board "$dir/second-run.log")"
[ "$(grep -c '"event":"UnlockedUnit"' "$events")" = 1 ] || fail "UnlockedUnit sent again"

cp "$log" "$dir/second-whole.log"
"$game" --headless --frames 150 --data-dir "$data" --seed 7 2>"$dir/third.log"
tail -n +"$(( $(wc -l < "$dir/second-whole.log") + 1 ))" "$log" > "$dir/third-run.log"
[ "$(player_units "$dir/third-run.log")" = "Tank_02_STRV Player (3, 2);" ] \
  || fail "third run board: $(board "$dir/third-run.log")"

# 4. Paused and quit in the middle of a drag: the held tank is saved at the cell it came from.
cp "$log" "$dir/third-whole.log"
cat > "$dir/held.txt" <<'SCRIPT'
at 120 down cell 3 2
at 125 move cell 0 1
at 130 pause
at 131 quit
SCRIPT
"$game" --headless --frames 400 --data-dir "$data" --seed 8 --script "$dir/held.txt" 2>"$dir/held.log"
cp "$log" "$dir/held-whole.log"
"$game" --headless --frames 150 --data-dir "$data" --seed 9 2>>"$dir/held.log"
tail -n +"$(( $(wc -l < "$dir/held-whole.log") + 1 ))" "$log" > "$dir/after-held.log"
[ "$(player_units "$dir/after-held.log")" = "Tank_02_STRV Player (3, 2);" ] \
  || fail "after a save mid-drag: $(board "$dir/after-held.log")"

# 5. A tank dragged onto a helicopter swaps places with it, and the next run keeps the swap.
swap="$dir/swap"
"$rich_save" "$swap" 0 || fail "rich_save failed"
cat > "$dir/swap.txt" <<'SCRIPT'
at 120 tap ui MenuArena/ButtonUnitTank
at 122 tap ui MenuArena/ButtonUnitHelicopter
at 140 down cell 0 0
at 145 move cell 1 0
at 150 move cell 1 0
at 160 up cell 1 0
at 200 quit
SCRIPT
"$game" --headless --frames 400 --data-dir "$swap" --seed 10 --script "$dir/swap.txt" 2>"$dir/swap.log"
grep -q "Script line" "$swap/cobaltfern.log" && fail "a swap script line failed: $(grep 'Script line' "$swap/cobaltfern.log")"
cp "$swap/cobaltfern.log" "$dir/swap-first.log"
"$game" --headless --frames 150 --data-dir "$swap" --seed 11 2>>"$dir/swap.log"
tail -n +"$(( $(wc -l < "$dir/swap-first.log") + 1 ))" "$swap/cobaltfern.log" > "$dir/swap-second.log"
swapped="$(player_units "$dir/swap-second.log")"
case "$swapped" in
  *"Tank_01_Pershing Player (1, 0);"*) ;;
  *) fail "after the swap: $(board "$dir/swap-second.log")" ;;
esac
case "$swapped" in
  *"Helicopter_01_Hornet Player (0, 0);"*) ;;
  *) fail "after the swap: $(board "$dir/swap-second.log")" ;;
esac

echo "arena_merge: ok"
