#!/usr/bin/env bash
# The storage drawer in a window, for a player at level 3: closed, only its handle shows along
# the bottom edge; a tank dragged from the board over the bottom edge opens it, and dropped on a
# cell it shows there on the navy panel, beside the empty cells. The next run finds the
# tank still in the drawer and only the other one on the board.
#   drawer_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "drawer screenshot" "$@"

# run NAME FRAMES SCRIPT: a windowed run of the level-3 player in $dir/data, screenshot at the end.
run() { shot "$1" data "$2" "$3"; }

save data 1000 3

# Closed: the navy handle strip along the bottom edge with its light grip.
run closed 100 $'at 20 wait-for ui MenuArena/ButtonUnitTank\nat +1 tap ui MenuArena/ButtonUnitTank\nat +1 tap ui MenuArena/ButtonUnitTank'
strip="$(colour closed 100 20)"
grip="$(colour closed 360 22)"
echo "closed: handle $strip, grip $grip"
[ "$(distance "$strip" "30 42 68")" -le 20 ] || fail "no navy handle along the bottom edge ($strip)"
[ "$(distance "$grip" "$strip")" -gt 200 ] || fail "no grip on the handle ($grip)"

# The tank on 0 0 dragged over the bottom edge (the drawer opens) onto cell 0 2 of its first row.
run stored 160 $'at 1 wait-for ui MenuArena/ButtonUnitTank
at +1 down cell 0 0
at +4 move ui Inventory/Area
at +4 move ui Inventory/Area
at +42 move ui Row_0/Cell_0_2
at +4 move ui Row_0/Cell_0_2
at +2 up ui Row_0/Cell_0_2
at 158 where ui Row_0/Cell_0_2
at 158 where ui Row_0/Cell_0_0
at 158 where ui Inventory/Panel/ButtonInventory'
no_failed_lines data
stored="$(colour stored $(point data "ui Row_0/Cell_0_2"))"
free="$(colour stored $(point data "ui Row_0/Cell_0_0"))"
read -r hx hy <<<"$(point data "ui Inventory/Panel/ButtonInventory")"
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
