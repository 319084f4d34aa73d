#!/usr/bin/env bash
# The two blocking screens in a window. An application older than the remote minimum version
# stops start-up on the update screen, over the loading screen, and its green store button takes
# the press (the store page is handed to the opener). With the connection check switched on
# against a closed port on 127.0.0.1, three failed checks show the connection screen over the
# game, and its orange button shows the "Connecting…" toast.
#   network_screens_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "network screens screenshot" "$@"

# 1. The update screen.
mkdir -p "$dir/version/sdk"
echo '{"values": {"GameMinVersion": "99.0.0"}, "fetch_delay_ms": 0}' > "$dir/version/sdk/remote_config.json"
shot version version 200 $'at 1 wait-for ui VersionScreen/ButtonUpdate 150\nat +1 tap ui VersionScreen/ButtonUpdate\nat 199 ui-tree'
no_failed_lines version
grep -q 'Start-up stopped at the minimum-version gate' "$(log version)" || fail "start-up did not stop at the gate"
grep -q '^https\?://' "$dir/version/sdk/opened_urls.txt" 2>/dev/null || fail "the store button opened nothing"
read -r bx by <<<"$(at version VersionScreen/ButtonUpdate 0.5 0.75)"
near "$(colour version "$bx" "$by")" 60 195 106 60 || fail "the store button is not green at $bx $by: $(colour version "$bx" "$by")"

# 2. The connection screen.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')"
echo '{"connectionCheck": true, "connectionCheckInterval": 1, "webServers": ["http://127.0.0.1:'"$port"'/"]}' > "$dir/closed.json"
save connection 0
shot connection connection 400 $'at 1 wait-for ui ConnectionScreen/ButtonConnect 360\nat +1 tap ui ConnectionScreen/ButtonConnect\nat 399 ui-tree' \
  --network-config "$dir/closed.json"
no_failed_lines connection
grep -q 'Toast: Connecting' "$(log connection)" || fail "the button showed no toast"
read -r bx by <<<"$(at connection ConnectionScreen/ButtonConnect 0.5 0.75)"
near "$(colour connection "$bx" "$by")" 255 138 31 60 || fail "the connect button is not orange at $bx $by: $(colour connection "$bx" "$by")"
echo "network screens screenshot: ok"
