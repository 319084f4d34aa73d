#!/usr/bin/env bash
# A new player plays the tutorial's ten steps with nothing but presses of the screen's buttons and
# drags on the board: the first units appear, a tank is bought, the first battle starts, the
# wheel's claim is pressed, a second tank is bought and merged with the first, the merged tank
# goes to the front row, the second battle starts, a helicopter is bought and the third battle
# starts. Each step sends "Tutorial" with the state it leaves, in order; presses outside the step's
# target are caught (the settings gear does not take one mid-tutorial). The next run starts with
# the tutorial done: no step runs and the whole screen takes presses.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" tutorial "$@"

data="$dir/data"
log="$data/cobaltfern.log"
events="$data/sdk/analytics.jsonl"
cat > "$dir/play.txt" <<'SCRIPT'
# 1-2: the opening (the overlay is up once the loading screen is done), then the tank button is
# the only one that takes a press
at 1 wait-for ui TutorialHighlight/Blocker
at +1 wait-for ui MenuArena/ButtonUnitTank
at +1 tap ui MenuArena/ButtonSettings
at +1 tap ui MenuArena/ButtonUnitTank
# 3: the first battle
at +1 wait-for ui MenuArena/ButtonFight
at +1 tap ui MenuArena/ButtonFight
# 4: the wheel's claim
at +1 wait-for ui MenuArenaWheel/ButtonClaim 7200
at +30 tap ui MenuArenaWheel/ButtonClaim
# 5: a second tank
at +1 wait-for ui MenuArena/ButtonUnitTank 3600
at +1 tap ui MenuArena/ButtonUnitTank
SCRIPT
# 6: the merge (the new kind's screen shows until a tap on it); 7: the merged tank to the front row
# 8-10: the second battle, a helicopter, the third battle
{ drag 0 0 1 0 30; press MenuUnlockedUnit/Content 600 10; drag 1 0 1 2 40; later_battles 1; } >> "$dir/play.txt"
printf '%s\n' "at +1 wait-for ui MenuArena/ButtonFight 3600" "at +5 quit" >> "$dir/play.txt"
code=0
"$game" --headless --frames 40000 --data-dir "$data" --seed 3 --script "$dir/play.txt" >"$dir/first.out" 2>&1 || code=$?
# The gear's press is the one line that must fail: the overlay covers it.
failed="$(grep 'Script line' "$log" || true)"
[ "$(wc -l <<<"$failed")" = 1 ] && grep -q "Script line 5: tap ui MenuArena/ButtonSettings" <<<"$failed" \
  || fail "expected only the gear's press to fail, got: $failed"
[ "$code" = 3 ] || fail "the run exited $code"
grep -q "Tutorial Error" "$log" && fail "$(grep 'Tutorial Error' "$log")"

sent="$(grep -o '"event":"Tutorial","params":{"Info":"[A-Za-z]*_[0-9]*"' "$events" | sed 's/.*"Info":"\(.*\)"/\1/' | tr '\n' ' ')"
want="Opening_1 BuyFirstUnit_2 PlayFirstLevel_3 SpinArenaWheel_4 BuyUnitTank_5 MergeUnit_6 MoveUnitForward_7 PlaySecondLevel_8 BuyUnitHelicopter_9 PlayThirdLevel_10 "
[ "$sent" = "$want" ] || fail "Tutorial events: '$sent'"
[ "$(grep -c 'Battle ended' "$log")" = 3 ] || fail "not three battles"

# The next run: the tutorial is done; no step starts and the gear takes its press.
cp "$log" "$dir/first.log"
printf 'at 30 wait-for ui MenuArena/ButtonFight\nat +1 tap ui MenuArena/ButtonSettings\nat +1 wait-for ui MenuSettings/ButtonClose\nat +5 quit\n' > "$dir/next.txt"
"$game" --headless --frames 3000 --data-dir "$data" --seed 4 --script "$dir/next.txt" >"$dir/next.out" 2>&1 \
  || fail "the next run failed: $(grep 'Script line' "$log" | tail -n 3)"
lines_after "$dir/first.log" "$log" > "$dir/next.log"
grep -q "Tutorial step" "$dir/next.log" && fail "a tutorial step ran again: $(grep 'Tutorial step' "$dir/next.log")"
[ "$(grep -c '"event":"Tutorial"' "$events")" = 10 ] || fail "the next run sent Tutorial events"

echo "tutorial: ok"
