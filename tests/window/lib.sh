# Shared by the window screenshot scripts; sourced, never run on its own:
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "NAME" "$@"    (the script's GAME PROBE ...)
# It sets game, probe, rich_save, here and dir (a scratch directory, removed on exit unless KEEP
# is set; KEEP_SHOTS=DIR copies the screenshots there first), and gives the helpers below.
# Points and rectangles are in screen pixels from the bottom-left corner, as png_probe reads them.

window_name="$1"
game="$2"
probe="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rich_save="$(dirname "$game")/rich_save"
dir="$(mktemp -d)"
trap '[ -z "${KEEP_SHOTS:-}" ] || cp "$dir"/*.png "$KEEP_SHOTS"/ 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT

fail() { echo "$window_name: $*"; exit 1; }
[ -x "$rich_save" ] || fail "no rich_save beside the game"

# save DATA [--OPTION VALUE...] COINS [LEVEL]: a record written by the game's own save code into
# $dir/DATA; the options (--tutorial STATE, --unlocked KINDS) go to rich_save before the directory.
save() {
  local data="$1" options=()
  shift
  while [ "${1:-}" != "${1#--}" ]; do options+=("$1" "$2"); shift 2; done
  "$rich_save" "${options[@]}" "$dir/$data" "$@" || fail "rich_save for $data failed"
}

# shot NAME DATA FRAMES SCRIPT [GAME ARGS...]: a windowed run on $dir/DATA with SCRIPT (its
# lines), seed 3 unless the arguments give another, the screenshot after FRAMES frames in
# $dir/NAME.png. A missing display skips the whole test (77).
shot() {
  local name="$1" data="$2" frames="$3"
  printf '%s\n' "$4" > "$dir/$name.txt"
  shift 4
  bash "$here/with-display.sh" "$game" --frames "$frames" --seed 3 --data-dir "$dir/$data" \
    --screenshot "$dir/$name.png" --script "$dir/$name.txt" "$@" > "$dir/$name.out" 2>&1
  local code=$?
  [ "$code" -eq 77 ] && exit 77
  [ "$code" -eq 0 ] || { tail -n 20 "$dir/$name.out"; fail "the $name run exited $code"; }
  [ -f "$dir/$name.png" ] || fail "the $name run wrote no screenshot"
}

# log DATA: the game's log of that record's runs.
log() { echo "$dir/$1/cobaltfern.log"; }

# no_failed_lines DATA: every script line of the runs on DATA did what it said.
no_failed_lines() {
  if grep -q "Script line" "$(log "$1")"; then fail "a script line on $1 failed: $(grep 'Script line' "$(log "$1")")"; fi
}

# colour NAME X Y: "R G B" of the screenshot's pixel.
colour() { "$probe" "$dir/$1.png" "$2" "$3" | awk '{print $3, $4, $5}'; }

# near "R G B" R G B TOLERANCE: the colour is within TOLERANCE (summed over the channels).
near() {
  local r g b
  read -r r g b <<<"$1"
  local d=$(( r - $2 )) e=$(( g - $3 )) f=$(( b - $4 ))
  [ $(( ${d#-} + ${e#-} + ${f#-} )) -le "$5" ]
}

# distance "R G B" "R G B": the channels' differences summed.
distance() {
  local r1 g1 b1 r2 g2 b2
  read -r r1 g1 b1 <<<"$1"
  read -r r2 g2 b2 <<<"$2"
  local d=$(( r1 - r2 )) e=$(( g1 - g2 )) f=$(( b1 - b2 ))
  echo $(( ${d#-} + ${e#-} + ${f#-} ))
}

# point DATA TARGET: the screen point a script's "where TARGET" logged last.
point() {
  local p
  p="$(grep -F "Script where $2: " "$(log "$1")" | tail -n 1 | sed 's/.*: //')"
  [ -n "$p" ] || fail "no screen point logged for '$2'"
  echo "$p"
}

# rect DATA PATH: "X Y W H" of the element whose ui-tree path ends with /PATH, as last logged.
rect() {
  local r
  r="$(grep -F "ui-tree: " "$(log "$1")" | grep -F "/$2 [" | tail -n 1 | sed 's/.*\[\([-0-9. ]*\)\].*/\1/')"
  [ -n "$r" ] || fail "$2 is not on the screen in the $1 run"
  echo "$r"
}

# at DATA PATH FX FY: the point at fractions FX, FY of that element's rectangle.
at() {
  local x y w h
  read -r x y w h <<<"$(rect "$1" "$2")"
  awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v fx="$3" -v fy="$4" 'BEGIN { printf "%d %d", x + w * fx, y + h * fy }'
}

# centres DATA PATH: "X Y" of the centre of every element logged as exactly PATH (each place once).
centres() {
  grep -F "ui-tree: $2 [" "$(log "$1")" | sed 's/.*\[\([^]]*\)\].*/\1/' | sort -u |
    awk '{ printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }'
}
