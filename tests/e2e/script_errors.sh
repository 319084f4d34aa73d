#!/usr/bin/env bash
# A mistake in a script is reported with its line number and the run exits 2 before any frame.
set -uo pipefail
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

check() {  # check EXPECTED_TEXT SCRIPT_TEXT
  printf '%s\n' "$2" > "$dir/s.txt"
  out="$("$game" --headless --frames 5 --script "$dir/s.txt" --data-dir "$dir/data" 2>&1)"
  code=$?
  if [ "$code" -ne 2 ]; then echo "expected exit 2, got $code for: $2"; exit 1; fi
  if ! grep -qF "$1" <<<"$out"; then echo "expected '$1' in: $out"; exit 1; fi
  if [ -f "$dir/data/cobaltfern.log" ] && grep -q "starting" "$dir/data/cobaltfern.log"; then
    echo "frames ran despite the mistake"; exit 1
  fi
}

check "line 2: unknown event 'jump'" $'at 1 back\nat 2 jump'
check "line 1: 'x' is not a frame number" 'at x back'
check "line 3: down expects X Y or a named target" $'# comment\n\nat 1 down'
check "line 2: frame 1 comes before" $'at 5 back\nat 1 back'
check "line 1: 'quit' takes no arguments" 'at 1 quit now'
check "line 1: '+x' is not a frame number" 'at +x back'
check "line 3: frame 20 comes before the previous event's frame" $'at 10 back\nat +30 back\nat 20 back'
check "line 1: wait-for ui takes 1 argument and at most a number of frames, not 0 arguments" 'at 1 wait-for ui'
check "line 1: wait-for ui: 'soon' is not a number of frames" 'at 1 wait-for ui MenuArena/ButtonFight soon'
check "line 1: wait-for: unknown condition 'battle'" 'at 1 wait-for battle'
check "line 1: down target 'cell': takes two whole numbers, not 'a b'" 'at 1 down cell a b'
check "line 1: up target 'cell': (4, 0) is off the board of 4 x 7 cells" 'at 1 up cell 4 0'
# Buying and fighting are presses of the arena menu's buttons, not script words.
check "line 1: unknown event 'buy'" 'at 1 buy tank'
check "line 1: unknown event 'fight'" 'at 1 fight'
check "line 1: tap: expects 'ui PATH', not 'world'" 'at 1 tap world 0'

"$game" --bogus >/dev/null 2>&1; test $? -eq 2 || { echo "bad option must exit 2"; exit 1; }
echo "script errors: ok"
