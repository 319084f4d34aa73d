#!/usr/bin/env bash
# Frame times of the game in its 720 x 1280 window with a full board in a running battle:
# a player at level 19 with a large purse buys ten tanks and two helicopters with the arena
# menu's buttons and fights.
# Runs on the current display, or under Xvfb with Mesa's software renderer.
#   bench/window_frame_stats.sh [BUILD_DIR]   (default build/ci)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/ci}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$build/rich_save" "$dir/data" 1e12 19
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
bash "$root/tests/window/with-display.sh" "$build/cobaltfern" --frames 900 --frame-stats --no-vsync \
  --seed 3 --data-dir "$dir/data" --script "$dir/script.txt" | grep frame-stats
