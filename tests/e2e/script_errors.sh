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

"$game" --bogus >/dev/null 2>&1; test $? -eq 2 || { echo "bad option must exit 2"; exit 1; }
echo "script errors: ok"
