#!/usr/bin/env bash
# Files from outside that the services read at start: each stand-in's file nested 100,000 levels
# deep, a deep or out-of-range pending-notifications file, and a remote minimum version that is
# no version. Every run starts normally, reaches the Arena, quits with exit 0 and logs what it
# refused.
set -euo pipefail
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "service_files: $*"; exit 1; }
repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }
deep_array() { repeat '[' 100000; repeat ']' 100000; }
# Runs the game on a data folder; fails unless it exits 0 having made the Arena active and saved.
run() {
  local data="$1" code=0
  shift
  "$game" --headless --frames 300 --data-dir "$data" --seed 5 "$@" 2>"$data.stderr" || code=$?
  [ "$code" = 0 ] || fail "$(basename "$data"): exit $code: $(tail -n 3 "$data.stderr")"
  grep -q "Arena game system active" "$data/cobaltfern.log" || fail "$(basename "$data"): the Arena was not reached"
  grep -q '"FirstTechnicalFlow","params":{"Info":"Done_100"' "$data/sdk/analytics.jsonl" \
    || fail "$(basename "$data"): start-up did not finish"
  test -f "$data/GameSave/PlayerData.bin" || fail "$(basename "$data"): no save file after quit"
}
logged() { grep -qF -- "$2" "$1/cobaltfern.log" || fail "$(basename "$1"): not logged: $2"; }

# 1. Every stand-in's file and the pending notifications nested 100,000 levels deep. The deep
#    value stands where the stand-in takes a value that is no text as its JSON text, which once
#    walked it recursively and overflowed the stack at every start.
data="$dir/deep"
mkdir -p "$data/sdk"
{ printf '{"values": {"GameMinVersion": '; deep_array; printf '}}'; } > "$data/sdk/remote_config.json"
{ printf '{"permission": '; deep_array; printf '}'; } > "$data/sdk/notifications.json"
{ printf '{"info_update_error": '; deep_array; printf '}'; } > "$data/sdk/consent.json"
{ printf '{"availability": '; deep_array; printf '}'; } > "$data/sdk/store.json"
for _ in $(seq 1 20000); do printf '{"a":'; done > "$data/sdk/ads.json"
{ printf '{"notifications": '; deep_array; printf '}'; } > "$data/notifications_data.txt"
run "$data"
for service in "Remote config service: $data/sdk/remote_config.json" \
               "Notification service: $data/sdk/notifications.json" \
               "Consent service: $data/sdk/consent.json" \
               "Store update service: $data/sdk/store.json" \
               "Ad mediation service: $data/sdk/ads.json"; do
  logged "$data" "$service is refused: nested deeper than 64 levels"
done
logged "$data" "Notifications: reading $data/notifications_data.txt failed: the file is nested deeper than 64 levels"
# The refused notification service answers as on the desktop.
logged "$data" "Notification permission Denied"

# 2. Pending notifications with an id of 1e20 and a time of 1e300: those two are dropped and
#    logged; the one beside them stays pending after the start's three reminders, as the file
#    written at a focus loss shows.
data="$dir/numbers"
mkdir -p "$data"
entry() { printf '{"Id":%s,"Title":"T","Body":"B","SmallIconName":"s","LargeIconName":"l","TriggerEpochTime":%s}' "$1" "$2"; }
printf '{"notifications":[%s,%s,%s]}' "$(entry 1e20 3000000000)" "$(entry 3 1e300)" "$(entry 9 3000000000)" \
  > "$data/notifications_data.txt"
echo "at 250 focus-lost" > "$dir/focus.script"
run "$data" --script "$dir/focus.script"
logged "$data" 'pending notification 0 in '"$data"'/notifications_data.txt is dropped: "Id" 1e+20 is not a whole number'
logged "$data" 'pending notification 1 in '"$data"'/notifications_data.txt is dropped: "TriggerEpochTime" 1e+300 is not a whole number'
ids="$(grep -o '"Id":[^,]*' "$data/notifications_data.txt" | tr '\n' ' ')"
[ "$ids" = '"Id":2 "Id":3 "Id":4 "Id":9 ' ] || fail "numbers: pending notifications after the run: $ids"

# 3. A remote minimum version that is no version is logged and ignored: start-up goes on.
n=0
for value in '"abc"' '""' '"-1"' '"99999999999.0"' '-1'; do
  n=$((n + 1))
  data="$dir/min$n"
  mkdir -p "$data/sdk"
  echo '{"values": {"GameMinVersion": '"$value"'}, "fetch_delay_ms": 0}' > "$data/sdk/remote_config.json"
  run "$data"
  logged "$data" "is no version"
  logged "$data" "the version check is skipped"
done

echo "service_files: ok"
