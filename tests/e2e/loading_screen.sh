#!/usr/bin/env bash
# The loading screen takes the presses while it shows: a press on the tank button under it buys
# nothing (the press fails as a press on a covered button does); once it is gone the same button
# takes its press.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" loading_screen "$@"
data="$dir/data"
log="$data/cobaltfern.log"
events="$data/sdk/analytics.jsonl"
"$rich_save" "$data" 1000 || fail "rich_save failed"

# Frame 30 is mid-load (the bar about half full) while the arena menu under it is already open.
cat > "$dir/press.txt" <<'SCRIPT'
at 30 tap ui MenuArena/ButtonUnitTank
at 31 ui-tree
at 32 wait-for ui MenuArena/ButtonUnitTank 600
at +1 tap ui MenuArena/ButtonUnitTank
at +30 quit
SCRIPT
code=0
"$game" --headless --frames 1000 --data-dir "$data" --script "$dir/press.txt" >"$dir/out" 2>&1 || code=$?
failed="$(grep 'Script line' "$log" || true)"
[ "$(wc -l <<<"$failed")" = 1 ] && grep -q "Script line 1: .*LoadingScreen/Background' covers its centre" <<<"$failed" ||
  fail "expected only the press under the loading screen to fail, got: $failed"
[ "$code" = 3 ] || fail "the run exited $code"
fill="$(grep -o 'ui-tree: _BaseGame/LoadingScreen/Bar/Fill \[[0-9]* [0-9]* [0-9]*' "$log" | awk '{print $5}')"
[ -n "$fill" ] && [ "$fill" -gt 0 ] && [ "$fill" -lt 520 ] || fail "the loading bar was not part way at the press: '$fill'"
[ "$(grep -c '"event":"CurrencyChanged"' "$events")" = 1 ] || fail "not exactly one purchase: $(grep -c CurrencyChanged "$events")"
echo "loading_screen: ok"
