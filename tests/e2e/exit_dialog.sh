#!/usr/bin/env bash
# The back key opens the exit dialog through its opening animation; two presses in one frame give
# one dialog; "No" closes it and the game goes on; "Yes" quits through the quit path with the
# record saved and exit code 0. In the middle of the tutorial the dialog shows over its overlay and
# takes its presses; after "No" the step goes on.
set -euo pipefail
game="$1"
rich_save="$(dirname "$game")/rich_save"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "exit_dialog: $*"; exit 1; }
data="$dir/data"
log="$data/cobaltfern.log"
# Past the tutorial (its overlay would cover the dialog): a record written by the game's own save code.
"$rich_save" "$data" 0 || fail "rich_save failed"

cat > "$dir/stay.txt" <<'SCRIPT'
at 120 back
at 120 back
at +1 wait-for ui MenuBasicDialog/ButtonNegative
at +1 tap ui MenuBasicDialog/ButtonNegative
at +60 where ui MenuManager
SCRIPT
code=0
"$game" --headless --frames 400 --data-dir "$data" --script "$dir/stay.txt" >"$dir/stay.out" 2>&1 || code=$?
[ "$code" = 0 ] || fail "staying ran with exit code $code: $(tail -5 "$dir/stay.out")"
[ "$(grep -c 'Menu MenuBasicDialog open' "$log")" = 1 ] || fail "two back presses did not give exactly one dialog"
grep -q 'Menu MenuBasicDialog closed' "$log" || fail "No did not close the dialog"
grep -q 'Script where ui MenuManager' "$log" || fail "the game did not go on after No"

save="$data/GameSave/PlayerData.bin"
rm -f "$log"
cat > "$dir/leave.txt" <<'SCRIPT'
at 120 tap ui MenuArena/ButtonUnitTank
at 150 back
at +1 wait-for ui MenuBasicDialog/ButtonPositive
at +1 tap ui MenuBasicDialog/ButtonPositive
at +5 where ui MenuManager
SCRIPT
before="$(stat -c %Y.%s "$save")"
sleep 1
code=0
"$game" --headless --frames 2000 --data-dir "$data" --script "$dir/leave.txt" >"$dir/leave.out" 2>&1 || code=$?
[ "$code" = 0 ] || fail "quitting from the dialog gave exit code $code"
grep -q 'Script where ui MenuManager' "$log" && fail "the game went on after Yes"
grep -q '"event":"QuitGame"' "$data/sdk/analytics.jsonl" || fail "QuitGame was not sent"
[ "$(stat -c %Y.%s "$save")" != "$before" ] || fail "the record was not saved on quit"

# The next run loads the tank bought before quitting.
printf 'at 100 quit\n' > "$dir/check.txt"
"$game" --headless --frames 200 --data-dir "$data" --script "$dir/check.txt" >/dev/null 2>&1
grep -o 'Arena board: .*' "$log" | tail -n 1 | grep -q 'Tank_01_Pershing Player' || fail "the tank bought before quitting is gone"
# A new player in the tutorial's buy step: the dialog opens above the overlay and answers; the
# step's button takes its press again afterwards.
rm -rf "$data"
cat > "$dir/tutorial.txt" <<'SCRIPT'
at 1 wait-for ui TutorialHighlight/Blocker
at +1 wait-for ui MenuArena/ButtonUnitTank
at +1 back
at +1 wait-for ui MenuBasicDialog/ButtonNegative 200
at +1 tap ui MenuBasicDialog/ButtonNegative
at +1 wait-for ui MenuArena/ButtonUnitTank 200
at +1 tap ui MenuArena/ButtonUnitTank
at +30 quit
SCRIPT
code=0
"$game" --headless --frames 2000 --data-dir "$data" --script "$dir/tutorial.txt" >"$dir/tutorial.out" 2>&1 || code=$?
[ "$code" = 0 ] || fail "the dialog over the tutorial: exit code $code: $(grep 'Script line' "$log" || tail -5 "$dir/tutorial.out")"
grep -q 'Menu MenuBasicDialog closed' "$log" || fail "No did not close the dialog over the tutorial"
grep -q '"Info":"BuyFirstUnit_2"' "$data/sdk/analytics.jsonl" || fail "the buy step did not go on after the dialog"
echo "exit_dialog: ok"
