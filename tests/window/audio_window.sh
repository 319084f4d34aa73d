#!/usr/bin/env bash
# Sound in a window: the run opens SDL's audio device or says it goes on silent, and --audio-out
# still writes the run's mix as a whole WAV file.
#   audio_window.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
game="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "audio window: $*"; exit 1; }
le32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }

bash "$here/with-display.sh" "$game" --frames 60 --seed 3 --data-dir "$dir/data" --audio-out "$dir/run.wav" \
  > "$dir/out.txt" 2>&1
code=$?
[ "$code" -eq 77 ] && exit 77
[ "$code" -eq 0 ] || { tail -n 20 "$dir/out.txt"; fail "the run exited $code"; }
grep -qE "Sound plays through SDL|No sound device \(.*\); the game goes on silent" "$dir/data/cobaltfern.log" ||
  fail "the log says nothing of the sound device"
size=$(stat -c %s "$dir/run.wav")
[ "$size" -gt 44 ] || fail "the capture holds no sound"
[ "$(head -c 4 "$dir/run.wav")" = "RIFF" ] || fail "the capture is not a WAV file"
[ "$(le32 "$dir/run.wav" 40)" = "$((size - 44))" ] || fail "the capture's data size is not in its header"
[ $(((size - 44) % 4)) = 0 ] || fail "the capture ends in a partial frame"
echo "audio window: ok"
