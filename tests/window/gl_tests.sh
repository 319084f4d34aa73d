#!/usr/bin/env bash
# The renderer and UI tests that draw into a real OpenGL context. Under a display none of them
# may skip: a skip there means no context could be made.
#   gl_tests.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$(bash "$here/with-display.sh" "$3" --gtest_filter='Gl*:UiGl*' 2>&1)"
code=$?
echo "$out" | tail -n 20
[ "$code" -eq 77 ] && exit 77
[ "$code" -ne 0 ] && exit "$code"
if grep -q "SKIPPED" <<<"$out"; then echo "a GL test skipped under a display"; exit 1; fi
grep -q "PASSED" <<<"$out" || { echo "no GL test ran"; exit 1; }
