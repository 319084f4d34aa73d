#!/usr/bin/env bash
# Shadows in the arena: the walls' shadow-only renderers cast onto the ground inside the far wall
# (the light travels toward the near end of the board), so the ground there is darker than the
# same tile's ground a little nearer, and than the open ground.
#   arena_shadows_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
game="$1"
rich_save="$(dirname "$game")/rich_save"
probe="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="$(mktemp -d)"
trap '[ -n "${KEEP_SHOTS:-}" ] && cp "$dir"/*.png "$KEEP_SHOTS"/; rm -rf "$dir"' EXIT

fail() { echo "arena shadows: $*"; exit 1; }

printf '%s\n' 'at 88 where world 0 0 8.2' 'at 88 where world 0 0 7.5' 'at 88 where world -2 0 1' \
  'at 88 where world 2 0 1' > "$dir/script.txt"
"$rich_save" "$dir/data" 0 || fail "rich_save failed"
bash "$here/with-display.sh" "$game" --frames 90 --seed 3 --data-dir "$dir/data" \
  --screenshot "$dir/arena_shadows.png" --script "$dir/script.txt" > "$dir/out.txt" 2>&1
code=$?
[ "$code" -eq 77 ] && exit 77
[ "$code" -eq 0 ] || { cat "$dir/out.txt"; fail "the run exited $code"; }
[ -f "$dir/arena_shadows.png" ] || fail "no screenshot"

point() {
  local p
  p="$(grep -F "Script where $1: " "$dir/data/cobaltfern.log" | tail -n 1 | sed 's/.*: //')"
  [ -n "$p" ] || fail "no screen point logged for '$1'"
  echo "$p"
}
# sum X Y: the sum of the channels at a screen point.
sum() { "$probe" "$dir/arena_shadows.png" $1 $2 | awk '{print $3 + $4 + $5}'; }

shadowed="$(sum $(point "world 0 0 8.2"))"
lit="$(sum $(point "world 0 0 7.5"))"
left="$(sum $(point "world -2 0 1"))"
right="$(sum $(point "world 2 0 1"))"
echo "ground in the far wall's shadow $shadowed, lit beside it $lit; open ground $left / $right"
[ $(( lit - shadowed )) -gt 60 ] || fail "no shadow of the far wall on the ground"
# The tiles' kinds differ in colour, so open ground is only checked to stand out of the shadow.
for open in "$left" "$right"; do
  [ $(( open - shadowed )) -gt 60 ] || fail "open ground ($open) is as dark as the far wall's shadow ($shadowed)"
done
echo "arena shadows: ok"
