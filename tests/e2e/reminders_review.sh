#!/usr/bin/env bash
# The return reminders posted when the game leaves the screen and quits, and the store's review
# flow, from records past the tutorial:
#   1. with the permission to post granted, a run that loses focus and quits posts the three
#      reminders (1, 3 and 7 days) and saves them, keeps the permission, and saves the record;
#      the crash reporter has the player's id;
#   2. the next run is not asked for the permission again; its start moves the three reminders
#      on, keeps another pending reminder, and drops one dated beyond any schedule with a log line;
#   3. a player who wins level 4 by the arena's buttons enters level 5, where the store's review
#      flow is asked for: a launched flow reports "RateUs" (Native, Rated), a failed request
#      (Native, SkippedRating) and launches nothing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" reminders_review "$@"
[ -x "$rich_save" ] || fail "no rich_save beside the game"

posts() { grep -o '"post":{"channel":"channel_id","id":[0-9]*' "$1" | sed 's/.*"id"://' | tr '\n' ' '; }
fire_time() { grep -o "\"id\":$2,[^}]*\"fire_time_unix\":[0-9]*" "$1" | tail -n 1 | sed 's/.*"fire_time_unix"://'; }

# 1. Posted at the focus loss before quitting.
data="$dir/remind"
"$rich_save" "$data" 100 || fail "rich_save failed"
mkdir -p "$data/sdk"
echo '{"permission": "Allowed"}' > "$data/sdk/notifications.json"
start="$(date +%s)"
play "$data" first 3000 5 "at +1 wait-for ui MenuArena/ButtonUnitTank 1200" "at +10 focus-lost" "at +1 quit"
records="$data/sdk/notifications.jsonl"
grep -q '"permission_request":{"status":"Allowed"}' "$records" || fail "first: the permission was not asked for"
[ "$(posts "$records")" = "2 3 4 " ] || fail "first: posted $(posts "$records"), not the three reminders"
for pair in 2:86400 3:259200 4:604800; do
  at="$(fire_time "$records" "${pair%%:*}")"
  [ "$at" -ge $((start + ${pair##*:})) ] && [ "$at" -le $(($(date +%s) + ${pair##*:})) ] ||
    fail "first: reminder ${pair%%:*} fires at $at, not ${pair##*:} s after the start"
done
[ "$(grep -o '"Id":[0-9]*' "$data/notifications_data.txt" | tr '\n' ' ')" = '"Id":2 "Id":3 "Id":4 ' ] ||
  fail "first: the pending file holds $(cat "$data/notifications_data.txt")"
grep -q '"permission":"Allowed"' "$data/sdk/notifications_permission.json" || fail "first: the permission was not kept"
test -f "$data/GameSave/PlayerData.bin" || fail "first: the record was not saved"
player="$(grep -o '"user_id":"[^"]*"' "$data/sdk/analytics.jsonl" | tail -n 1 | sed 's/.*:"//; s/"$//')"
[ -n "$player" ] || fail "first: no analytics user id"
grep -qF "{\"set_user_id\":\"$player\"}" "$data/sdk/crashlytics.jsonl" || fail "first: the crash reporter lacks the id $player"

# 2. The next run: the device kept the permission (the service would now refuse a request).
rm "$data/sdk/notifications.json" "$records"
before="$(grep -o '"Id":2,[^}]*"TriggerEpochTime":[0-9]*' "$data/notifications_data.txt" | sed 's/.*://')"
soon=$(($(date +%s) + 3600))
entry() { printf '{"Id":%s,"Title":"T","Body":"B","SmallIconName":"s","LargeIconName":"l","TriggerEpochTime":%s}' "$1" "$2"; }
sed -i "s/\]}\$/,$(entry 9 "$soon"),$(entry 7 7258118400)]}/" "$data/notifications_data.txt"
sleep 1
play "$data" second 3000 5 "at +1 wait-for ui MenuArena/ButtonUnitTank 1200" "at +10 focus-lost" "at +1 quit"
grep -q '"permission_request"' "$records" && fail "second: the kept permission was asked for again"
[ "$(posts "$records")" = "9 2 3 4 " ] || fail "second: posted $(posts "$records"), not 9 and the three reminders"
grep -qF '"TriggerEpochTime" 7258118400 is more than 2147483647 s from now' "$data/cobaltfern.log" ||
  fail "second: the reminder dated 2200 was not dropped with a log line"
grep -q '"Id":7' "$data/notifications_data.txt" && fail "second: the reminder dated 2200 was saved again"
after="$(grep -o '"Id":2,[^}]*"TriggerEpochTime":[0-9]*' "$data/notifications_data.txt" | sed 's/.*://')"
[ "$after" -gt "$before" ] || fail "second: the start did not move the one-day reminder on ($before, then $after)"

# 3. The review flow on entering level 5 after a battle won by the buttons.
review() {
  local name="$1" answer="$2"
  local data="$dir/$name"
  "$rich_save" --enemies Tank_01_Pershing 1 "$data" 100000 4 || fail "$name: rich_save failed"
  mkdir -p "$data/sdk"
  echo "{\"review\": \"$answer\"}" > "$data/sdk/store.json"
  local buys=() i
  for i in 1 2 3 4 5 6; do buys+=("$(press MenuArena/ButtonUnitTank 1200 5)"); done
  play "$data" "$name" 12000 5 "${buys[@]}" "$(press MenuArena/ButtonFight 1200 10)" \
    "$(press MenuArenaWheel/ButtonClose 7200 30)" "at +1 wait-for ui MenuArena/ButtonFight 1200" "at +60 quit"
  grep -q 'Battle ended: Victory at level 4' "$data/cobaltfern.log" || fail "$name: level 4 was not won: $(grep 'Battle ended' "$data/cobaltfern.log")"
}
review rated done
grep -q '"launch_review_flow":{"error":"NoError","shown":true}' "$dir/rated/sdk/store.jsonl" || fail "rated: the flow was not launched"
[ "$(grep -c '"event":"RateUs","params":{"Info":"Native","OfferTaken":"Rated"}' "$dir/rated/sdk/analytics.jsonl")" = 1 ] ||
  fail "rated: not one RateUs Native Rated: $(grep '"RateUs"' "$dir/rated/sdk/analytics.jsonl")"
review refused request_error
grep -q '"launch_review_flow"' "$dir/refused/sdk/store.jsonl" && fail "refused: a failed request launched the flow"
grep -q '"request_review_flow":{"error":"RequestFailed"}' "$dir/refused/sdk/store.jsonl" || fail "refused: no failed request"
[ "$(grep -c '"event":"RateUs","params":{"Info":"Native","OfferTaken":"SkippedRating"}' "$dir/refused/sdk/analytics.jsonl")" = 1 ] ||
  fail "refused: not one RateUs Native SkippedRating: $(grep '"RateUs"' "$dir/refused/sdk/analytics.jsonl")"
grep -q '"OfferTaken":"Rated"' "$dir/refused/sdk/analytics.jsonl" && fail "refused: a failed request counted as rated"

echo "reminders_review: ok"
