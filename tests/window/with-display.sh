#!/usr/bin/env bash
# Runs a command where a window can open: on the current display, or under Xvfb with Mesa's
# software renderer. Without either, the test is skipped (exit 77).
set -uo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "no display and no xvfb-run: skipped"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x1280x24" env LIBGL_ALWAYS_SOFTWARE=1 "$@"
