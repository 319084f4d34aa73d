#!/usr/bin/env bash
# The settings menu by path: the arena menu's gear opens it; the sound switch goes off at once;
# the quality and frame-rate arrows change the saved choices when the menu closes. The next run
# starts with sound off and those choices, and turning the battery saver on there gives Low and
# 30 frames per second from the run after.
set -euo pipefail
game="$1"
rich_save="$(dirname "$game")/rich_save"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "settings_menu: $*"; exit 1; }
data="$dir/data"
log="$data/cobaltfern.log"
# Past the tutorial: a record written by the game's own save code.
"$rich_save" "$data" 0 || fail "rich_save failed"
# The settings line of a run's log as the menu is set up at start.
start_settings() { grep -o 'Settings: sound .*' "$1" | head -n 1; }

cat > "$dir/first.txt" <<'SCRIPT'
at 60 wait-for ui MenuArena/ButtonSettings
at +1 tap ui MenuArena/ButtonSettings
at +1 wait-for ui MenuSettings/ButtonClose
at +1 tap ui MenuSettings/SliderSound
at +2 tap ui MenuSettings/QualityLeft
at +2 tap ui MenuSettings/QualityLeft
at +2 tap ui MenuSettings/FpsRight
at +2 tap ui MenuSettings/FpsRight
at +2 tap ui MenuSettings/FpsRight
at +2 tap ui MenuSettings/ButtonClose
at +30 wait-for ui MenuArena/ButtonSettings
at +1 quit
SCRIPT
code=0
"$game" --headless --frames 2000 --data-dir "$data" --script "$dir/first.txt" >"$dir/first.out" 2>&1 || code=$?
[ "$code" = 0 ] || fail "the first run gave exit code $code: $(grep 'Script line' "$log" || tail -5 "$dir/first.out")"
first="$(start_settings "$log")"
case "$first" in
  *"sound on, music on,"*"battery saver off") ;;
  *) fail "a new player starts with: '$first'" ;;
esac
grep -q 'Menu MenuSettings open' "$log" || fail "the gear did not open the settings menu"
grep -q '^\[info\] Settings: sound off$' "$log" || fail "the sound switch did not turn sound off at once"
grep -q 'Menu MenuSettings closed' "$log" || fail "the close button did not close the menu"
grep -q 'Settings: sound off, music on, quality Low, MAX FPS, battery saver off' "$log" \
  || fail "closing did not store the choices: $(grep -o 'Settings: sound .*' "$log" | tail -n 1)"

# The next run: sound off and the stored choices from the start; the battery saver goes on.
cp "$log" "$dir/first.log"
cat > "$dir/second.txt" <<'SCRIPT'
at 60 wait-for ui MenuArena/ButtonSettings
at +1 tap ui MenuArena/ButtonSettings
at +1 wait-for ui MenuSettings/ButtonClose
at +1 tap ui MenuSettings/SliderBatterySaver
at +2 tap ui MenuSettings/ButtonClose
at +30 quit
SCRIPT
code=0
"$game" --headless --frames 2000 --data-dir "$data" --script "$dir/second.txt" >"$dir/second.out" 2>&1 || code=$?
[ "$code" = 0 ] || fail "the second run gave exit code $code: $(grep 'Script line' "$log" || tail -5 "$dir/second.out")"
tail -n +"$(( $(wc -l < "$dir/first.log") + 1 ))" "$log" > "$dir/second.log"
second="$(start_settings "$dir/second.log")"
[ "$second" = "Settings: sound off, music on, quality Low, MAX FPS, battery saver off" ] \
  || fail "the next run starts with: '$second'"
grep -q 'Settings: sound off, music on, quality Low, 30 FPS, battery saver on' "$dir/second.log" \
  || fail "the battery saver was not stored: $(grep -o 'Settings: sound .*' "$dir/second.log" | tail -n 1)"

# With the battery saver on, the frame-rate arrows do not take presses.
cp "$log" "$dir/second-whole.log"
printf 'at 60 wait-for ui MenuArena/ButtonSettings\nat +1 tap ui MenuArena/ButtonSettings\nat +1 wait-for ui MenuSettings/ButtonClose\nat +1 tap ui MenuSettings/FpsRight\nat +2 quit\n' > "$dir/third.txt"
code=0
"$game" --headless --frames 2000 --data-dir "$data" --script "$dir/third.txt" >"$dir/third.out" 2>&1 || code=$?
[ "$code" = 3 ] || fail "a press on a disabled arrow did not fail the script (exit code $code)"
tail -n +"$(( $(wc -l < "$dir/second-whole.log") + 1 ))" "$log" > "$dir/third.log"
grep -q "Script line 4: tap ui MenuSettings/FpsRight: .*not interactable" "$dir/third.log" \
  || fail "the disabled arrow's refusal: $(grep 'Script line' "$dir/third.log")"
[ "$(start_settings "$dir/third.log")" = "Settings: sound off, music on, quality Low, 30 FPS, battery saver on" ] \
  || fail "the third run starts with: '$(start_settings "$dir/third.log")'"
echo "settings_menu: ok"
