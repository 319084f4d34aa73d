#!/usr/bin/env bash
# The cost of single full-screen passes at 720 x 1280 on this machine's OpenGL driver (a clear,
# the lit surface shader over every pixel once, the compose pass copying or grading, a swap):
# the floor under the window's frame (see bench/gl_pass_floor_bench.cpp). Runs with the software
# renderer held to each of THREADS renderer threads (default "1 2"), on the current display or
# under Xvfb with Mesa's software renderer.
#   bench/window_pass_floor.sh [BUILD_DIR]   (default build/ci)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/ci}"
for threads in ${THREADS:-1 2}; do
  echo "$threads renderer thread(s):"
  LP_NUM_THREADS="$threads" bash "$root/tests/window/with-display.sh" "$build/gl_pass_floor_bench" \
    --benchmark_format=console 2>/dev/null | grep '^BM_' | sed 's/^/  /'
done
