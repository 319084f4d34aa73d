#!/usr/bin/env bash
# --audio-out: a headless run writes its whole sound as a 16-bit stereo 48 kHz WAV whose length is
# the run's game time, the same bytes for the same seed; a file that cannot be written stops the
# run with exit code 1 before any frame.
set -uo pipefail
game="$1"
dir="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
fail() { echo "audio out: $*"; exit 1; }

le32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
le16() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }

# check FILE FRAMES DT: a PCM WAV of exactly FRAMES x DT seconds.
check() {
  local file="$1" frames="$2" dt="$3"
  [ -f "$file" ] || fail "no file $file"
  local want
  want=$(awk -v f="$frames" -v d="$dt" 'BEGIN { printf "%d", int(f * d * 48000 + 0.5) * 4 + 44 }')
  local size
  size=$(stat -c %s "$file")
  [ "$size" = "$want" ] || fail "$file is $size bytes, expected $want"
  [ "$(head -c 4 "$file")" = "RIFF" ] || fail "$file does not start with RIFF"
  [ "$(dd if="$file" bs=1 skip=8 count=8 2>/dev/null)" = "WAVEfmt " ] || fail "$file is not a WAVE file"
  [ "$(le32 "$file" 4)" = "$((size - 8))" ] || fail "RIFF size of $file"
  [ "$(le16 "$file" 20)" = 1 ] || fail "$file is not PCM"
  [ "$(le16 "$file" 22)" = 2 ] || fail "$file is not stereo"
  [ "$(le32 "$file" 24)" = 48000 ] || fail "$file is not at 48 kHz"
  [ "$(le16 "$file" 34)" = 16 ] || fail "$file is not 16-bit"
  [ "$(le32 "$file" 40)" = "$((size - 44))" ] || fail "data size of $file"
}

"$game" --headless --frames 120 --seed 3 --data-dir "$dir/a" --audio-out "$dir/a.wav" || fail "run a failed"
check "$dir/a.wav" 120 0.016666668
grep -q "The run's sound was written to $dir/a.wav" "$dir/a/cobaltfern.log" || fail "no line about the capture"

# The same seed and script: the same bytes.
"$game" --headless --frames 120 --seed 3 --data-dir "$dir/b" --audio-out "$dir/b.wav" || fail "run b failed"
cmp -s "$dir/a.wav" "$dir/b.wav" || fail "two identical runs wrote different sound"

# Another step: the length follows the game time.
"$game" --headless --frames 50 --dt 0.05 --seed 3 --data-dir "$dir/c" --audio-out "$dir/c.wav" || fail "run c failed"
check "$dir/c.wav" 50 0.05

# A file that cannot be written: exit 1, said, before any frame.
out="$("$game" --headless --frames 5 --data-dir "$dir/d" --audio-out "$dir/no/such/folder/x.wav" 2>&1)"
code=$?
[ "$code" = 1 ] || fail "expected exit 1 for a bad path, got $code"
grep -qF "The run's sound cannot be written: cannot open $dir/no/such/folder/x.wav" <<<"$out" || fail "no reason given: $out"
[ ! -e "$dir/no" ] || fail "a folder was made"

echo "audio out: ok"
