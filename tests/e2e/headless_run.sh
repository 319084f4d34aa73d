#!/usr/bin/env bash
# A headless run steps its frames, keeps its data in the given folder and ends through the quit path.
set -euo pipefail
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

stats="$("$game" --headless --frames 600 --data-dir "$dir/data" --seed 1 --frame-stats)"
test -f "$dir/data/cobaltfern.log"
# Frame times are counted for every frame, and printed only when asked for.
grep -q "^frame-stats: frames 600, median [0-9.]* ms, p99 [0-9.]* ms, max [0-9.]* ms" <<<"$stats"
# A frame gives back every temporary render texture it takes (no menu keeps a frozen picture here).
grep -q "^render-textures: held at a frame's end: at most 0, 0 after the last$" <<<"$stats"
[ -z "$("$game" --headless --frames 10 --data-dir "$dir/data" 2>/dev/null)" ]
test -f "$dir/data/prefs.json"
grep -q "Cobaltfern stopped" "$dir/data/cobaltfern.log"

# --seconds counts fixed-step game time; a script can end the run early.
cat > "$dir/quit.txt" <<'SCRIPT'
# press, drag and release, then leave
at 1 down 100 200
at 2 move 120 220
at 3 up 120 220
at 4 where 120 220
at 5 back
at 6 pause
at 7 resume
at 10 quit
SCRIPT
"$game" --headless --seconds 100 --script "$dir/quit.txt" --data-dir "$dir/data"
grep -q "Script where 120 220: 120.0 220.0" "$dir/data/cobaltfern.log"

echo "headless run: ok"
