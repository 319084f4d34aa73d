#!/usr/bin/env bash
# The network against a local server: the connection check's GETs (three without a body, then
# one that answers), the server client's two documents and the connectivity watcher; then three
# failed checks against a closed port show the connection screen, whose button shows its toast.
# Every address is 127.0.0.1.
set -euo pipefail
game="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "network: $*"; exit 1; }
connection_states() {
  grep -o '"event":"NetworkConnection","params":{"Info":"[A-Za-z]*"' "$1" | sed 's/.*"Info":"//; s/"$//' | tr '\n' ' ' || true
}

# The content address's documents and the check page.
mkdir -p "$dir/www/Data"
echo '{"data": [{"MinVersion": "0.0.9", "Approval": false}, {"MinVersion": "1.0.0", "Approval": true}]}' \
  > "$dir/www/Data/VersionServerConfig.json"
echo '{"status": true}' > "$dir/www/Data/ServerStatus.json"
echo 'success' > "$dir/www/check.txt"
echo 'success' > "$dir/www/authority.txt"

python3 "$here/local_server.py" --dir "$dir/www" --port-file "$dir/port" --log "$dir/server.log" \
  --lifetime 120 --empty-first /check.txt 3 &
server_pid=$!
for _ in $(seq 100); do [ -s "$dir/port" ] && break; sleep 0.05; done
[ -s "$dir/port" ] || fail "the local server did not start"
port="$(cat "$dir/port")"
base="http://127.0.0.1:$port"

# 1. Against the server: the first three checks get no byte (Error), the fourth answers
#    (Connected); the server client finds the game server of its version and reads the status.
cat > "$dir/online.json" <<JSON
{"connectionCheck": true, "connectionCheckInterval": 1, "webServers": ["$base/check.txt"],
 "serverClient": true, "networkAuthorityUrl": "$base/authority.txt", "serverType": "Master",
 "developHostNameOrAddress": "localhost", "masterHostNameOrAddress": "127.0.0.1",
 "masterPort": 7000, "masterApprovalPort": 7002, "cdnUrl": "$base"}
JSON
data="$dir/online"
"$game" --headless --frames 900 --data-dir "$data" --seed 5 --network-config "$dir/online.json" 2>"$dir/online.log" \
  || fail "the online run failed: $(tail -n 5 "$dir/online.log")"
[ "$(grep -c '^GET /check.txt$' "$dir/server.log")" -ge 4 ] || fail "fewer than four connection checks reached the server"
grep -q '^GET /Data/VersionServerConfig.json$' "$dir/server.log" || fail "the version table was not read"
grep -q '^GET /Data/ServerStatus.json$' "$dir/server.log" || fail "the server status was not read"
grep -q '^GET /authority.txt$' "$dir/server.log" || fail "the connectivity watcher did not fetch its page"
[ "$(connection_states "$data/sdk/analytics.jsonl")" = "Error Connected " ] \
  || fail "connection states sent: $(connection_states "$data/sdk/analytics.jsonl")"
log="$data/cobaltfern.log"
grep -q 'Server config: Ok, Ip: 127.0.0.1, Host: 127.0.0.1, Port: 7002, ServerDb: MasterApproval, SubType: Approval' "$log" \
  || fail "no server config: $(grep 'Server config' "$log" || true)"
grep -q 'Server status: request succeeded, status true' "$log" || fail "no server status: $(grep 'Server status' "$log" || true)"

# 2. A closed port (the server's, once it has stopped): three failed checks show the
#    connection screen and send Error; its button shows the "Connecting" toast.
kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""
cat > "$dir/offline.json" <<JSON
{"connectionCheck": true, "connectionCheckInterval": 1, "webServers": ["$base/check.txt"]}
JSON
cat > "$dir/offline.script" <<'SCRIPT'
at 1 wait-for ui ConnectionScreen/ButtonConnect 1200
at +1 tap ui ConnectionScreen/ButtonConnect
at +30 quit
SCRIPT
data="$dir/offline"
"$game" --headless --frames 2000 --data-dir "$data" --seed 5 --network-config "$dir/offline.json" \
  --script "$dir/offline.script" 2>"$dir/offline.log" || fail "the offline run failed: $(tail -n 5 "$dir/offline.log")"
[ "$(connection_states "$data/sdk/analytics.jsonl")" = "Error " ] \
  || fail "connection states sent: $(connection_states "$data/sdk/analytics.jsonl")"
[ "$(grep -c 'Connection check of .* failed' "$data/cobaltfern.log")" -ge 3 ] || fail "fewer than three failed checks logged"
grep -q 'Toast: Connecting' "$data/cobaltfern.log" || fail "the screen's button showed no toast"

# 3. A settings file that is not one: bad options, nothing runs.
echo '{"webServers": ["ftp://127.0.0.1/"]}' > "$dir/bad.json"
set +e
"$game" --headless --frames 10 --data-dir "$dir/bad" --network-config "$dir/bad.json" 2>"$dir/bad.log"
code=$?
set -e
[ "$code" = 2 ] || fail "a bad settings file exited $code, not 2"
echo "network: ok"
