#!/usr/bin/env bash
# Start-up from an empty data folder, a second start, the minimum-version gate and a damaged save.
set -euo pipefail
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "startup: $*"; exit 1; }
marks() { grep -o '"FirstTechnicalFlow","params":{"Info":"[A-Za-z]*_[0-9]*"' "$1" | sed 's/.*"Info":"//; s/"$//' | tr '\n' ' '; }
count() { grep -c "$1" "$2" || true; }

# 1. A new installation: every funnel mark once and in order, the first-start events, a new
#    player written on quit.
data="$dir/first"
"$game" --headless --frames 300 --data-dir "$data" --seed 3 2>"$dir/first.log"
events="$data/sdk/analytics.jsonl"
expected="Start_1 BaseGame_2 Firebase_3 InAppUpdate_5 RemoteConfig_6 NewVersion_7 GameController_8 Singular_9 AdsManager_10 Done_100 "
[ "$(marks "$events")" = "$expected" ] || fail "first start marks: $(marks "$events")"
[ "$(count '"event":"FirstStart"' "$events")" = 1 ] || fail "FirstStart not sent once"
[ "$(count '"event":"Installation"' "$events")" = 1 ] || fail "Installation not sent once"
test -f "$data/GameSave/PlayerData.bin" || fail "no save file after quit"
grep -q "Arena game system active" "$data/cobaltfern.log" || fail "the Arena system did not become active"

# 2. The same installation again: no funnel mark, no first-start event; the record is loaded.
cp "$events" "$dir/after-first.jsonl"
"$game" --headless --frames 300 --data-dir "$data" 2>"$dir/second.log"
new_lines="$(tail -n +"$(( $(wc -l < "$dir/after-first.jsonl") + 1 ))" "$events")"
if grep -q 'FirstTechnicalFlow\|"FirstStart"\|"Installation"' <<<"$new_lines"; then fail "second start sent first-start events again"; fi
player="$(grep -o 'Player [0-9a-f-]*: level 1, session 0' "$dir/first.log" | head -n 1 | cut -d: -f1)"
[ -n "$player" ] || fail "the first start made no new player"
grep -q "$player: level 1, session 1" "$dir/second.log" || fail "the second start did not load the record with one more session"

# 3. A minimum version above the game's, served at once: start-up stops after the fetch, no
#    player record is loaded or written, and the run still ends through the quit path.
data="$dir/gate"
mkdir -p "$data/sdk"
echo '{"values": {"GameMinVersion": "99.0.0"}, "fetch_delay_ms": 0}' > "$data/sdk/remote_config.json"
"$game" --headless --frames 300 --data-dir "$data" 2>"$dir/gate.log"
[ "$(marks "$data/sdk/analytics.jsonl")" = "Start_1 BaseGame_2 Firebase_3 InAppUpdate_5 RemoteConfig_6 " ] \
  || fail "gate marks: $(marks "$data/sdk/analytics.jsonl")"
test ! -e "$data/GameSave/PlayerData.bin" || fail "a record was written behind the version gate"
grep -q "Cobaltfern stopped" "$data/cobaltfern.log" || fail "the gated run did not end through the quit path"
# Once the gate passes, the marks go on from 7.
echo '{"values": {}, "fetch_delay_ms": 0}' > "$data/sdk/remote_config.json"
"$game" --headless --frames 300 --data-dir "$data" 2>>"$dir/gate.log"
[ "$(marks "$data/sdk/analytics.jsonl")" = "Start_1 BaseGame_2 Firebase_3 InAppUpdate_5 RemoteConfig_6 NewVersion_7 GameController_8 Singular_9 AdsManager_10 Done_100 " ] \
  || fail "marks after the gate passed: $(marks "$data/sdk/analytics.jsonl")"

# 4. The same value served after 2,000 ms is not activated: the game starts normally.
data="$dir/late"
mkdir -p "$data/sdk"
echo '{"values": {"GameMinVersion": "99.0.0"}, "fetch_delay_ms": 2000}' > "$data/sdk/remote_config.json"
"$game" --headless --frames 400 --data-dir "$data" 2>"$dir/late.log"
grep -q 'Done_100' "$data/sdk/analytics.jsonl" || fail "a late fetch blocked start-up"
test -f "$data/GameSave/PlayerData.bin" || fail "no save file after a late fetch"

# 5. A damaged save file: a new player, the "SaveHandler" event with the reason, the file kept.
data="$dir/damaged"
mkdir -p "$data/GameSave"
head -c 300 /dev/urandom > "$data/GameSave/PlayerData.bin"
cp "$data/GameSave/PlayerData.bin" "$dir/damaged.bin"
"$game" --headless --frames 300 --data-dir "$data" 2>"$dir/damaged.log"
grep -q '"event":"SaveHandler"' "$data/sdk/analytics.jsonl" || fail "no SaveHandler event for a damaged save"
kept="$(ls "$data/GameSave" | grep unreadable | head -n 1)"
[ -n "$kept" ] || fail "the damaged save was not kept"
cmp -s "$data/GameSave/$kept" "$dir/damaged.bin" || fail "the kept copy differs from the damaged file"
test -f "$data/GameSave/PlayerData.bin" || fail "no new save file"

echo "startup: ok"
