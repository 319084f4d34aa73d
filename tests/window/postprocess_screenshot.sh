#!/usr/bin/env bash
# The arena through the game camera's post-processing in a window: the same frame of the same
# board at the default quality (bloom and a colour grade over the world) and after the player
# turns the quality down to Low in the settings menu (no effects). The interface is drawn after
# the stack, so its pixels match; the world's differ where bloom and grading act.
#   postprocess_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "post-processing screenshot" "$@"

# run NAME FRAMES SCRIPT: a windowed run from a record past the tutorial, screenshot at the end.
run() {
  save "$1" 0
  shot "$1" "$1" "$2" "$3"
}

# Both runs open the settings and close them again, so their frames line up; the low run steps
# the quality down as far as it goes first.
settings=$'at 30 wait-for ui MenuArena/ButtonSettings\nat +1 tap ui MenuArena/ButtonSettings\nat +30 wait-for ui MenuSettings/ButtonClose'
close=$'at +2 tap ui MenuSettings/ButtonClose\nat +60 where world 0 0 0'
run default 200 "$settings"$'\n'"$close"
run low 200 "$settings"$'\nat +1 tap ui MenuSettings/QualityLeft\nat +1 tap ui MenuSettings/QualityLeft\nat +1 tap ui MenuSettings/QualityLeft\n'"$close"

# Sample a grid over the world (the middle of the screen).
read -r w h <<<"$(od -An -tu1 -j16 -N8 "$dir/default.png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')"
world_diff=0
world_points=0
for fy in 30 40 50 60 70; do
  for fx in 15 35 50 65 85; do
    x=$(( w * fx / 100 )) y=$(( h * fy / 100 ))
    d="$(distance "$(colour default "$x" "$y")" "$(colour low "$x" "$y")")"
    world_points=$(( world_points + 1 ))
    [ "$d" -gt 6 ] && world_diff=$(( world_diff + 1 ))
  done
done
echo "world points that differ between the default stack and Low: $world_diff of $world_points"
[ "$world_diff" -ge 12 ] || fail "the default stack and Low look alike over the world ($world_diff of $world_points)"
