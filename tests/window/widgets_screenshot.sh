#!/usr/bin/env bash
# The number and unit widgets drawn into a real OpenGL window: the coin counter, coins in flight,
# statistics and tier badges (the game tests' UiGlWidgets). Under a display the test may not skip.
#   widgets_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game_tests="$(dirname "$3")/game_tests"
[ -x "$game_tests" ] || { echo "no game_tests next to $3"; exit 1; }
out="$(bash "$here/with-display.sh" "$game_tests" --gtest_filter='UiGlWidgets*' 2>&1)"
code=$?
echo "$out" | tail -n 20
[ "$code" -eq 77 ] && exit 77
[ "$code" -ne 0 ] && exit "$code"
if grep -q "SKIPPED" <<<"$out"; then echo "a GL test skipped under a display"; exit 1; fi
grep -q "PASSED" <<<"$out" || { echo "no GL test ran"; exit 1; }
