#!/usr/bin/env bash
# A windowed game that ends goes to the background first, as a phone's game does: the three
# return reminders are posted (the permission granted) and saved, and the record is saved. Two
# ways out: the run reaching its --frames limit, and the exit dialog's "Yes" (Escape, then the
# positive button).
#   reminders_at_quit.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "reminders at quit" "$@"

# quit_by NAME FRAMES SCRIPT: a windowed run from a record past the tutorial with the permission
# to post; it must exit 0 having posted the reminders ids 2, 3 and 4 and saved the record.
quit_by() {
  local name="$1" frames="$2"
  save "$name" 100
  mkdir -p "$dir/$name/sdk"
  echo '{"permission": "Allowed"}' > "$dir/$name/sdk/notifications.json"
  printf '%s\n' "$3" > "$dir/$name.txt"
  bash "$here/with-display.sh" "$game" --frames "$frames" --seed 3 --data-dir "$dir/$name" --script "$dir/$name.txt" \
    > "$dir/$name.out" 2>&1
  local code=$?
  [ "$code" -eq 77 ] && exit 77
  [ "$code" -eq 0 ] || { tail -n 20 "$dir/$name.out"; fail "$name: the run exited $code"; }
  no_failed_lines "$name"
  local posts
  posts="$(grep -o '"post":{"channel":"channel_id","id":[0-9]*' "$dir/$name/sdk/notifications.jsonl" | sed 's/.*"id"://' | tr '\n' ' ')"
  [ "$posts" = "2 3 4 " ] || fail "$name: posted '$posts', not the three reminders"
  [ "$(grep -o '"Id":[0-9]*' "$dir/$name/notifications_data.txt" | tr '\n' ' ')" = '"Id":2 "Id":3 "Id":4 ' ] ||
    fail "$name: the pending file holds $(cat "$dir/$name/notifications_data.txt")"
  test -f "$dir/$name/GameSave/PlayerData.bin" || fail "$name: the record was not saved"
  echo "$name: posted $posts"
}

quit_by frames 600 'at 1 wait-for ui MenuArena/ButtonUnitTank 500'
quit_by dialog 2000 $'at 1 wait-for ui MenuArena/ButtonUnitTank 1200\nat +10 back\nat +1 wait-for ui MenuBasicDialog/ButtonPositive 600\nat +10 tap ui MenuBasicDialog/ButtonPositive'
echo "reminders at quit: ok"
