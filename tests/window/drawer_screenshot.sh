#!/usr/bin/env bash
# The storage drawer in a window, for a player at level 3: closed, only its handle shows along
# the bottom edge; a tank dragged from the board over the bottom edge opens it, and dropped on a
# cell it shows there on the navy panel, beside the empty cells. The next run finds the
# tank still in the drawer and only the other one on the board.
#   drawer_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
game="$1"
probe="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rich_save="$(dirname "$game")/rich_save"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

fail() { echo "drawer screenshot: $*"; exit 1; }
[ -x "$rich_save" ] || fail "no rich_save beside the game"

# run NAME FRAMES SCRIPT: a windowed run of the level-3 player in $dir/data, screenshot at the end.
run() {
  printf '%s\n' "$3" > "$dir/$1.txt"
  bash "$here/with-display.sh" "$game" --frames "$2" --seed 3 --data-dir "$dir/data" \
    --screenshot "$dir/$1.png" --script "$dir/$1.txt" > "$dir/$1.out" 2>&1
  local code=$?
  [ "$code" -eq 77 ] && exit 77
  [ "$code" -eq 0 ] || { cat "$dir/$1.out"; fail "the $1 run exited $code"; }
  [ -f "$dir/$1.png" ] || fail "the $1 run wrote no screenshot"
}
point() {
  local p
  p="$(grep -F "Script where $1: " "$dir/data/cobaltfern.log" | tail -n 1 | sed 's/.*: //')"
  [ -n "$p" ] || fail "no screen point logged for '$1'"
  echo "$p"
}
colour() { "$probe" "$dir/$1.png" $2 $3 | awk '{print $3, $4, $5}'; }
distance() {
  read -r r1 g1 b1 <<<"$1"
  read -r r2 g2 b2 <<<"$2"
  local d=$(( r1 - r2 )) e=$(( g1 - g2 )) f=$(( b1 - b2 ))
  echo $(( ${d#-} + ${e#-} + ${f#-} ))
}

"$rich_save" "$dir/data" 1000 3 || fail "rich_save failed"

# Closed: the navy handle strip along the bottom edge with its light grip.
run closed 100 $'at 20 wait-for ui MenuArena/ButtonUnitTank\nat +1 tap ui MenuArena/ButtonUnitTank\nat +1 tap ui MenuArena/ButtonUnitTank'
strip="$(colour closed 100 20)"
grip="$(colour closed 360 22)"
echo "closed: handle $strip, grip $grip"
[ "$(distance "$strip" "30 42 68")" -le 20 ] || fail "no navy handle along the bottom edge ($strip)"
[ "$(distance "$grip" "$strip")" -gt 200 ] || fail "no grip on the handle ($grip)"

# The tank on 0 0 dragged over the bottom edge (the drawer opens) onto cell 0 2 of its first row.
run stored 120 $'at 20 down cell 0 0
at 24 move ui Inventory/Area
at 28 move ui Inventory/Area
at 70 move ui Row_0/Cell_0_2
at 74 move ui Row_0/Cell_0_2
at 76 up ui Row_0/Cell_0_2
at 118 where ui Row_0/Cell_0_2
at 118 where ui Row_0/Cell_0_0
at 118 where ui Inventory/Panel/ButtonInventory'
grep -q "Script line" "$dir/data/cobaltfern.log" && fail "a script line failed: $(grep 'Script line' "$dir/data/cobaltfern.log")"
stored="$(colour stored $(point "ui Row_0/Cell_0_2"))"
free="$(colour stored $(point "ui Row_0/Cell_0_0"))"
read -r hx hy <<<"$(point "ui Inventory/Panel/ButtonInventory")"
handle="$(colour stored "$(( ${hx%.*} - 200 ))" "${hy%.*}")"  # beside the grip
echo "open: stored cell $stored, free cell $free, handle $handle"
[ "$(distance "$handle" "30 42 68")" -le 20 ] || fail "the open drawer's handle is not navy ($handle)"
[ "$(distance "$free" "$handle")" -gt 15 ] || fail "the free cell does not stand out from the panel ($free)"
[ "$(distance "$stored" "$free")" -gt 40 ] || fail "no tank drawn in cell 0 2 ($stored)"

# The next run: one tank on the board, the other kept in the drawer.
run again 100 '# no input'
board="$(grep -o 'Arena board: .*' "$dir/data/cobaltfern.log" | tail -n 1)"
echo "$board"
[ "$(echo "$board" | grep -o 'Player ([0-9], [0-9])' | wc -l)" = 1 ] || fail "the board does not hold one tank: $board"
echo "drawer screenshot: ok"
