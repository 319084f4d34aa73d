#!/usr/bin/env bash
# The window's size: on a 1366 x 768 laptop screen it opens at the largest 9:16 size that fits
# (432 x 768; under Xvfb there is no window manager's frame to leave room for), and
# --window-size sets another. The game's frame is drawn at that size.
#   window_size.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
game="$1"
probe="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "window size: $*"; exit 1; }
command -v xvfb-run >/dev/null 2>&1 || { echo "no xvfb-run: skipped"; exit 77; }

# run NAME SCREEN [OPTIONS...]: 20 frames on a virtual screen of SCREEN, screenshot at the end.
run() {
  local name="$1" screen="$2"
  shift 2
  env -u DISPLAY xvfb-run -a -s "-screen 0 ${screen}x24" env LIBGL_ALWAYS_SOFTWARE=1 \
    "$game" --frames 20 --seed 3 --data-dir "$dir/$name" --screenshot "$dir/$name.png" "$@" > "$dir/$name.out" 2>&1 ||
    { tail -n 20 "$dir/$name.out"; fail "the $name run failed"; }
}
opened() { grep -o "Window [0-9]*x[0-9]* open" "$dir/$1/cobaltfern.log" | head -n 1; }

run laptop 1366x768
[ "$(opened laptop)" = "Window 432x768 open" ] || fail "on 1366 x 768: $(opened laptop)"
"$probe" "$dir/laptop.png" 431 767 > /dev/null || fail "the screenshot is not 432 x 768"
"$probe" "$dir/laptop.png" 432 0 > /dev/null 2>&1 && fail "the screenshot is wider than the window"

run wide 1920x1080
[ "$(opened wide)" = "Window 607x1080 open" ] || fail "on 1920 x 1080: $(opened wide)"

run asked 1366x768 --window-size 360x640
[ "$(opened asked)" = "Window 360x640 open" ] || fail "--window-size 360x640: $(opened asked)"
echo "window size: ok"
