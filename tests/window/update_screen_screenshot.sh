#!/usr/bin/env bash
# A store update downloading in the background, in a window: the strip at the top of the screen
# shows the green bar filled to the download's share and the sizes under it, while the arena
# goes on below.
#   update_screen_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "update screen screenshot" "$@"

save upd 0
mkdir -p "$dir/upd/sdk"
echo '{"availability": "UpdateAvailable", "download": {"total_bytes": 10485760, "frames": 2000, "end_state": "Downloaded"}}' \
  > "$dir/upd/sdk/store.json"
shot upd upd 400 $'at 1 wait-for ui MenuArena/ButtonUnitTank 1200' --dt 0.0166667
no_failed_lines upd
grep -q '"start_update":{"type":"Flexible"' "$dir/upd/sdk/store.jsonl" || fail "no flexible update was started"
# The download started some frames in and takes 2000: the bar is filled at its left end and
# empty at its right end, on the dark strip under the header.
check() {
  local seen
  seen="$(colour upd "$2" "$3")"
  echo "upd: $1 $seen"
  near "$seen" "$4" "$5" "$6" 60 || fail "no $1 at ($2, $3): $seen"
}
check "filled bar" 130 1097 51 191 89
check "empty bar" 560 1097 24 33 48
check "dark strip" 80 1075 27 41 43
echo "update screen screenshot: ok"
