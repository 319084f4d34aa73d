#!/usr/bin/env bash
# The reward wheel settles every battle's reward exactly once, however it ends:
#   1. a claim: the battle books the plain reward R, the claim adds (m - 1) x R for the multiplier
#      m under the arrow: the first claim is free, the second is paid by a rewarded video;
#   2. a game stopped (SIGTERM) with the wheel open keeps R, once, and the advanced level;
#   3. a close adds nothing to R.
# Every "CurrencyChanged" from the wheel follows, and the next run starts from the saved balance.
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
fail() { echo "wheel_reward: $*"; exit 1; }

# The part of a growing file written since `mark` lines (a run's share of the log or events).
since() { tail -n +"$(( $2 + 1 ))" "$1"; }
lines() { if [ -f "$1" ]; then wc -l < "$1"; else echo 0; fi; }
# Battle rewards, wheel claims, and the wheel's currency changes, in order.
rewards() { grep -o 'Battle ended: [A-Za-z]* at level [0-9]*, completeness [0-9.]*, reward SoftCurrency [0-9]*' | sed 's/.*reward SoftCurrency //'; }
wheel_deltas() { grep '"CurrencySource":"ArenaWheel"' | grep -o '"CurrencyDelta":"[0-9-]*"' | grep -o '[0-9-]*' || true; }
# The balance after the last currency change of some events.
last_balance() { grep '"event":"CurrencyChanged"' | tail -n 1 | grep -o '"CurrencyValue":"[0-9-]*"' | grep -o '[0-9-]*'; }
sum() { awk '{s += $1} END {print s + 0}'; }
run() {  # run DATA NAME FRAMES SCRIPT...: a headless run that must end with exit code 0
  local data="$1" name="$2" frames="$3"
  shift 3
  printf '%s\n' "$@" > "$dir/$name.txt"
  local code=0
  "$game" --headless --frames "$frames" --data-dir "$data" --seed 3 --script "$dir/$name.txt" >"$dir/$name.out" 2>&1 || code=$?
  [ "$code" = 0 ] || fail "$name: exit code $code: $(grep 'Script line' "$data/cobaltfern.log" || tail -5 "$dir/$name.out")"
}

# 1. Two battles, each claimed: the first claim free, the second by a video the ad network plays.
data="$dir/claims"
mkdir -p "$data/sdk"
# Past the tutorial: a record written by the game's own save code.
"$rich_save" "$data" 0 || fail "rich_save failed"
echo '{"rewarded_available": true, "show_outcome": "rewarded"}' > "$data/sdk/ads.json"
run "$data" claims 20000 \
  "at 150 tap ui MenuArena/ButtonUnitTank" "at 151 tap ui MenuArena/ButtonUnitTank" "at 160 tap ui MenuArena/ButtonFight" \
  "at +1 wait-for ui MenuArenaWheel/ButtonClaim 7200" "at +30 tap ui MenuArenaWheel/ButtonClaim" \
  "at +1 wait-for ui MenuArena/ButtonSettings 1200" "at +30 tap ui MenuArena/ButtonFight" \
  "at +1 wait-for ui MenuArenaWheel/ButtonClaim 7200" "at +30 tap ui MenuArenaWheel/ButtonClaim" \
  "at +1 wait-for ui MenuArena/ButtonSettings 1200" "at +10 quit"
log="$data/cobaltfern.log"
events="$data/sdk/analytics.jsonl"
mapfile -t paid < <(rewards < "$log")
[ "${#paid[@]}" = 2 ] || fail "claims: not two battle results: ${paid[*]}"
mapfile -t claims < <(grep -o 'Arena wheel claim: [0-9]*x[a-z ]*, [0-9]* in all' "$log")
[ "${#claims[@]}" = 2 ] || fail "claims: not two claims: ${claims[*]}"
m1="$(sed 's/.*claim: \([0-9]*\)x.*/\1/' <<<"${claims[0]}")"
m2="$(sed 's/.*claim: \([0-9]*\)x.*/\1/' <<<"${claims[1]}")"
grep -q 'by video' <<<"${claims[0]}" && fail "claims: the first claim asked for a video: ${claims[0]}"
grep -q 'by video' <<<"${claims[1]}" || fail "claims: the second claim was not paid by a video: ${claims[1]}"
[ "$(sed 's/.*, \([0-9]*\) in all/\1/' <<<"${claims[0]}")" = $(( m1 * paid[0] )) ] || fail "claims: ${claims[0]} for a reward of ${paid[0]}"
[ "$(sed 's/.*, \([0-9]*\) in all/\1/' <<<"${claims[1]}")" = $(( m2 * paid[1] )) ] || fail "claims: ${claims[1]} for a reward of ${paid[1]}"
[ "$(grep -o '"event":"ArenaWheel","params":{[^}]*}' "$events" | tr '\n' ' ')" = \
  "\"event\":\"ArenaWheel\",\"params\":{\"Multiplier\":$m1,\"Ad\":\"False\"} \"event\":\"ArenaWheel\",\"params\":{\"Multiplier\":$m2,\"Ad\":\"True\"} " ] \
  || fail "claims: the wheel's events: $(grep '"ArenaWheel"' "$events" | grep -v CurrencyChanged)"
grep -q '"event":"FinishRewardedAd","params":{"AdSource":"ArenaWheel"}' "$events" || fail "claims: no finished video for the wheel"
total="$(wheel_deltas < "$events" | sum)"
[ "$total" = $(( m1 * paid[0] + m2 * paid[1] )) ] \
  || fail "claims: the wheel paid $total in all for x$m1 of ${paid[0]} and x$m2 of ${paid[1]}: $(wheel_deltas < "$events" | tr '\n' ' ')"
balance="$(last_balance < "$events")"

# The next run starts from that balance: its first purchase spends from it.
mark="$(lines "$events")"
run "$data" claims-next 600 "at 120 wait-for ui MenuArena/ButtonSettings" "at +1 tap ui MenuArena/ButtonUnitTank" "at +5 quit"
bought="$(since "$events" "$mark" | grep '"CurrencySource":"BuyUnit"' | head -n 1)"
[ -n "$bought" ] || fail "claims-next: the purchase was not made"
after="$(grep -o '"CurrencyValue":"[0-9-]*"' <<<"$bought" | grep -o '[0-9-]*')"
spent="$(grep -o '"CurrencyDelta":"[0-9-]*"' <<<"$bought" | grep -o '[0-9-]*')"
[ $(( after - spent )) = "$balance" ] || fail "claims-next: the next run had $(( after - spent )) coins, not $balance"

# 2. Stopped with the wheel open: the plain reward and the level are kept, once.
data="$dir/stopped"
mkdir -p "$data"
"$rich_save" "$data" 0 || fail "rich_save failed"
printf '%s\n' "at 150 tap ui MenuArena/ButtonUnitTank" "at 151 tap ui MenuArena/ButtonUnitTank" "at 160 tap ui MenuArena/ButtonFight" \
  "at +1 wait-for ui MenuArenaWheel/ButtonClaim 7200" "at +1 where ui MenuArenaWheel/ButtonClaim" > "$dir/stopped.txt"
"$game" --headless --frames 100000000 --data-dir "$data" --seed 3 --script "$dir/stopped.txt" >"$dir/stopped.out" 2>&1 &
pid=$!
waited=0
until grep -q "Script where" "$data/cobaltfern.log" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || fail "stopped: the game ended before the wheel opened"
  sleep 0.05
  waited=$((waited + 1))
  [ "$waited" -lt 2400 ] || fail "stopped: no wheel after 120 s"
done
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
pid=""
[ "$code" = 0 ] || fail "stopped: SIGTERM gave exit code $code"
log="$data/cobaltfern.log"
events="$data/sdk/analytics.jsonl"
grep -q "Cobaltfern stopped" "$log" || fail "stopped: the run did not end through the quit path"
ended="$(grep -o 'Battle ended: [A-Za-z]* at level [0-9]*' "$log")"
reward="$(rewards < "$log")"
[ "$(wheel_deltas < "$events" | tr '\n' ' ')" = "$reward " ] || fail "stopped: the wheel paid $(wheel_deltas < "$events" | tr '\n' ' ') for a reward of $reward"
grep -q '"event":"ArenaWheel","params"' "$events" && fail "stopped: the wheel reported a settlement"
balance="$(last_balance < "$events")"
level=1
grep -q Victory <<<"$ended" && level=2

mark="$(lines "$events")"
logmark="$(lines "$log")"
run "$data" stopped-next 600 "at 120 wait-for ui MenuArena/ButtonSettings" "at +1 tap ui MenuArena/ButtonUnitTank" "at +5 quit"
since "$log" "$logmark" | grep -q "level $level, session 1" || fail "stopped-next: not at level $level: $(since "$log" "$logmark" | grep -o 'level [0-9]*, session [0-9]*')"
since "$log" "$logmark" | grep -q "Arena wheel opens" && fail "stopped-next: the wheel opened again"
bought="$(since "$events" "$mark" | grep '"CurrencySource":"BuyUnit"' | head -n 1)"
after="$(grep -o '"CurrencyValue":"[0-9-]*"' <<<"$bought" | grep -o '[0-9-]*')"
spent="$(grep -o '"CurrencyDelta":"[0-9-]*"' <<<"$bought" | grep -o '[0-9-]*')"
[ $(( after - spent )) = "$balance" ] || fail "stopped-next: the next run had $(( after - spent )) coins, not $balance"
[ -z "$(since "$events" "$mark" | wheel_deltas)" ] || fail "stopped-next: the wheel paid again"

# 3. The same player fights again and closes the wheel: the plain reward only.
mark="$(lines "$events")"
logmark="$(lines "$log")"
run "$data" closed 20000 "at 120 wait-for ui MenuArena/ButtonSettings" "at +1 tap ui MenuArena/ButtonFight" \
  "at +1 wait-for ui MenuArenaWheel/ButtonClose 7200" "at +30 tap ui MenuArenaWheel/ButtonClose" \
  "at +1 wait-for ui MenuArena/ButtonSettings 1200" "at +10 quit"
reward="$(since "$log" "$logmark" | rewards)"
[ -n "$reward" ] || fail "closed: no battle result"
[ "$(since "$events" "$mark" | wheel_deltas | tr '\n' ' ')" = "$reward " ] \
  || fail "closed: the wheel paid $(since "$events" "$mark" | wheel_deltas | tr '\n' ' ') for a reward of $reward"
[ "$(since "$events" "$mark" | grep -o '"event":"ArenaWheel","params":{[^}]*}')" = '"event":"ArenaWheel","params":{"Multiplier":1,"Ad":"False"}' ] \
  || fail "closed: the wheel's event: $(since "$events" "$mark" | grep '"event":"ArenaWheel"')"
since "$log" "$logmark" | grep -q "Arena wheel claim" && fail "closed: a close paid a claim"

echo "wheel_reward: ok (claims x$m1 of ${paid[0]} and x$m2 of ${paid[1]} by video; stopped and closed with $reward)"
