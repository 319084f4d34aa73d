#!/usr/bin/env bash
# Progress is saved as it is made: a game killed with SIGKILL (no pause, no quit save) keeps
#   1. two purchases and the merge of the two tanks;
#   2. a won battle: the next level, and the reward paid with the result.
# Neither run ends through the quit path, so the session count stays 0.
set -euo pipefail
game="$1"
rich_save="$(dirname "$game")/rich_save"
dir="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "save_progress: $*"; exit 1; }
board() { grep -o 'Arena board: .*' "$1" | tail -n 1; }
player_units() { board "$1" | grep -o '[A-Za-z0-9_]* Player ([0-9], [0-9])' | tr '\n' ';'; }

# Runs the game on a script with no frame limit that matters, waits for the script's marker
# ("Script where" at its last frame) in the log and kills it there.
run_and_kill() {
  local data="$1" script="$2" name="$3"
  mkdir -p "$data"
  # Past the tutorial: a record written by the game's own save code.
  "$rich_save" "$data" 0 || fail "$name: rich_save failed"
  "$game" --headless --frames 100000000 --data-dir "$data" --seed 5 --script "$script" 2>"$dir/$name.log" &
  pid=$!
  local waited=0
  until grep -q "Script where" "$data/cobaltfern.log" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || fail "$name: the game ended before its marker"
    sleep 0.05
    waited=$((waited + 1))
    [ "$waited" -lt 2400 ] || fail "$name: no marker after 120 s"
  done
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  if grep -q "Cobaltfern stopped" "$data/cobaltfern.log"; then fail "$name: the run ended through the quit path"; fi
  if grep -q "Script line" "$data/cobaltfern.log"; then fail "$name: a script line failed: $(grep 'Script line' "$data/cobaltfern.log")"; fi
}

# The next run's log only.
next_run() {
  local data="$1" name="$2"
  cp "$data/cobaltfern.log" "$dir/$name.before"
  "$game" --headless --frames 150 --data-dir "$data" --seed 6 2>"$dir/$name.log"
  tail -n +"$(( $(wc -l < "$dir/$name.before") + 1 ))" "$data/cobaltfern.log" > "$dir/$name.run"
}

# 1. Two purchases and a merge, then a kill.
data="$dir/merge"
cat > "$dir/merge.txt" <<'SCRIPT'
at 120 tap ui MenuArena/ButtonUnitTank
at 122 tap ui MenuArena/ButtonUnitTank
at 140 down cell 0 0
at 145 move cell 1 0
at 150 move cell 1 0
at 160 up cell 1 0
at 200 where cell 0 0
SCRIPT
run_and_kill "$data" "$dir/merge.txt" merge
next_run "$data" after-merge
[ "$(player_units "$dir/after-merge.run")" = "Tank_02_STRV Player (1, 0);" ] \
  || fail "after a kill the merged tank is not on the board: $(board "$dir/after-merge.run")"
grep -q "level 1, session 0" "$dir/after-merge.run" || fail "after the merge: $(grep -o 'Player .*session [0-9]*' "$dir/after-merge.run")"

# A kill right after a single purchase keeps that unit too.
data="$dir/buy"
printf 'at 120 tap ui MenuArena/ButtonUnitTank\nat 130 where cell 0 0\n' > "$dir/buy.txt"
run_and_kill "$data" "$dir/buy.txt" buy
next_run "$data" after-buy
[ "$(player_units "$dir/after-buy.run")" = "Tank_01_Pershing Player (0, 0);" ] \
  || fail "after a kill the bought tank is lost: $(board "$dir/after-buy.run")"

# 2. A won battle (a merged tank and a helicopter beat level 1), killed while the reward wheel
#    is open.
data="$dir/battle"
cat > "$dir/battle.txt" <<'SCRIPT'
at 120 tap ui MenuArena/ButtonUnitTank
at 122 tap ui MenuArena/ButtonUnitTank
at 140 down cell 0 0
at 145 move cell 1 0
at 150 move cell 1 0
at 160 up cell 1 0
# the merge made a new kind: its screen shows until a tap on it
at 161 wait-for ui MenuUnlockedUnit/Content 600
at +10 tap ui MenuUnlockedUnit/Content
at +1 wait-for ui MenuArena/ButtonUnitHelicopter 600
at +1 tap ui MenuArena/ButtonUnitHelicopter
at +30 tap ui MenuArena/ButtonFight
at 2900 where cell 0 0
SCRIPT
run_and_kill "$data" "$dir/battle.txt" battle
ended="$(grep -o 'Battle ended: [A-Za-z]* at level [0-9]*.*reward SoftCurrency [0-9]*' "$data/cobaltfern.log" || true)"
grep -q "Battle ended: Victory at level 1," <<<"$ended" || fail "the battle was not won at level 1: '$ended'"
reward="$(sed 's/.*reward SoftCurrency //' <<<"$ended")"
next_run "$data" after-battle
grep -q "level 2, session 0" "$dir/after-battle.run" \
  || fail "after a kill the won level is lost: $(grep -o 'Player .*session [0-9]*' "$dir/after-battle.run")"
case "$(player_units "$dir/after-battle.run")" in
  *"Tank_02_STRV Player (1, 0);"*"Helicopter_01_Hornet Player"*|*"Helicopter_01_Hornet Player"*"Tank_02_STRV Player (1, 0);"*) ;;
  *) fail "after a kill the units are not back: $(board "$dir/after-battle.run")" ;;
esac
[ "$reward" -gt 0 ] || fail "no reward in '$ended'"

echo "save_progress: ok (reward $reward)"
