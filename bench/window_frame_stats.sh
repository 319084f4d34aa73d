#!/usr/bin/env bash
# Frame times of the game in a 720 x 1280 window with a full board in a running battle, the
# interface on: a player at level 19 with a large purse buys ten tanks and two helicopters with
# the arena menu's buttons and fights 16 enemies of the same first rank (ten tanks and six
# helicopters waiting on the enemy side). Each quality (Low, Medium, Epic: its own post-processing
# stack) runs with the software renderer held to 2 threads and to 1 (LP_NUM_THREADS), so the
# figures say something about the game rather than about the number of cores of the machine.
# Each case runs RUNS times (machine timings are noisy): the medians over the runs of each run's
# median and 99th percentile are given, then every run's figures.
# Runs on the current display, or under Xvfb with Mesa's software renderer.
#   bench/window_frame_stats.sh [BUILD_DIR] [FRAMES]   (default build/ci, 900 frames)
# Environment: QUALITIES (default "Low Medium Epic"), THREADS (default "2 1"), RUNS (default 3).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/ci}"
frames="${2:-900}"
qualities="${QUALITIES:-Low Medium Epic}"
thread_counts="${THREADS:-2 1}"
runs="${RUNS:-3}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
{
  echo "at 100 wait-for ui MenuArena/ButtonUnitTank"
  # The first paid purchase opens the extra-units offer: closed, it comes back only after its
  # cooldown.
  echo "at +2 tap ui MenuArena/ButtonUnitTank"
  echo "at +1 wait-for ui MenuEarnExtraUnits/ButtonClose 600"
  echo "at +1 tap ui MenuEarnExtraUnits/ButtonClose"
  echo "at +1 wait-for ui MenuArena/ButtonUnitTank 600"
  for i in $(seq 2 10); do echo "at +2 tap ui MenuArena/ButtonUnitTank"; done
  echo "at +2 tap ui MenuArena/ButtonUnitHelicopter"
  echo "at +2 tap ui MenuArena/ButtonUnitHelicopter"
  echo "at +4 tap ui MenuArena/ButtonFight"
} > "$dir/script.txt"
for threads in $thread_counts; do
  for quality in $qualities; do
    : > "$dir/figures"
    : > "$dir/held"
    for run in $(seq 1 "$runs"); do
      data="$dir/data-$quality-$threads-$run"
      "$build/rich_save" --quality "$quality" --enemies Tank_01_Pershing 10 --enemies Helicopter_01_Hornet 6 \
        "$data" 1e12 19 2> "$dir/rich_save.err" || { cat "$dir/rich_save.err"; exit 1; }
      LP_NUM_THREADS="$threads" bash "$root/tests/window/with-display.sh" "$build/cobaltfern" \
        --window-size 720x1280 --frames "$frames" --frame-stats --no-vsync --seed 3 --data-dir "$data" \
        --script "$dir/script.txt" > "$dir/run.out" 2> "$dir/run.err" || { tail -n 20 "$dir/run.err"; exit 1; }
      grep frame-stats "$dir/run.out" | sed 's/.*median \([0-9.]*\) ms, p99 \([0-9.]*\) ms.*/\1 \2/' >> "$dir/figures"
      grep -h render-textures "$dir/run.out" >> "$dir/held" || true
    done
    middle() { sort -n | sed -n "$(( (runs + 1) / 2 ))p"; }
    echo "$quality, $threads renderer thread(s): median $(cut -d' ' -f1 "$dir/figures" | middle) ms," \
      "p99 $(cut -d' ' -f2 "$dir/figures" | middle) ms (runs: $(tr '\n' ' ' < "$dir/figures" | sed 's/ $//; s/\([0-9.][0-9.]*\) \([0-9.][0-9.]*\)/\1\/\2/g; s/ /, /g'))"
    # What the runs kept from frame to frame (a menu's frozen background while one is open).
    sort -u "$dir/held" | sed 's/^/  /'
  done
done
