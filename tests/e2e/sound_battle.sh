#!/usr/bin/env bash
# What a battle sounds like, from the capture of the mix (--audio-out) laid beside the log.
# With sound on: the arena's music plays from the start; the sounds' onsets in the capture line
# up with the plays the log gives ("Sound ShotTank at 5.067 s"); the result sound starts where
# the log says. With the sound switch turned off in the settings menu: no effect plays, the
# music still does, and the next run starts with sound off.
set -euo pipefail
game="$1"
probe="$(dirname "$game")/wav_probe"
rich_save="$(dirname "$game")/rich_save"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "sound_battle: $*"; exit 1; }
[ -x "$probe" ] || fail "no wav_probe beside the game at $probe"

# The plays a source took, "<seconds> <id>", from a run's log.
plays() { sed -n 's/^\[info\] Sound \([A-Za-z0-9]*\) at \([0-9.]*\) s.*/\2 \1/p' "$1"; }
# The loudness of a span of the capture, in whole dBFS.
level() { "$probe" "$1" rms "$2" "$3" | cut -d. -f1; }

cat > "$dir/battle.txt" <<'SCRIPT'
at 60 tap ui MenuArena/ButtonUnitTank
at 70 tap ui MenuArena/ButtonUnitTank
at 160 tap ui MenuArena/ButtonFight
SCRIPT
on="$dir/on"
# Past the tutorial: a record written by the game's own save code.
"$rich_save" "$on" 0 || fail "rich_save failed"
"$game" --headless --seconds 30 --seed 5 --data-dir "$on" --script "$dir/battle.txt" \
  --audio-out "$dir/on.wav" 2>"$dir/on.err" >/dev/null || fail "the run with sound failed: $(tail -3 "$dir/on.err")"
plays "$on/cobaltfern.log" >"$dir/on.plays"
# An onset: 8 dB over the 40 ms before it, so the battle's din does not count.
"$probe" "$dir/on.wav" onsets 8 -45 >"$dir/on.onsets"

grep -q ' AmbientArena$' "$dir/on.plays" || fail "the arena's music did not start"
shots="$(grep -c ' ShotTank$' "$dir/on.plays" || true)"
[ "$shots" -ge 5 ] || fail "only $shots shots were heard in a whole battle"
result="$(grep -E ' (Win|Lose)$' "$dir/on.plays" | head -n 1)"
[ -n "$result" ] || fail "no result sound played"

# The onsets in the capture are the sounds the log gives, each within 30 ms of its play (all but
# a few: the engines' loops have clanks of their own); and most one-shots the log gives are
# heard as an onset there (two sounds that start together are one onset).
awk -v window=0.03 '
  NR == FNR { at[++n] = $1; id[n] = $2; next }
  { onset[++m] = $1 }
  END {
    for (j = 1; j <= m; ++j) {
      matched = 0
      for (i = 1; i <= n; ++i) if (onset[j] >= at[i] - 0.006 && onset[j] <= at[i] + window) matched = 1
      if (!matched) { printf "an onset at %.3f s matches no play in the log\n", onset[j]; ++stray }
    }
    for (i = 1; i <= n; ++i) {
      if (id[i] ~ /Loop|Ambient/) continue
      ++oneShots
      for (j = 1; j <= m; ++j) if (onset[j] >= at[i] - 0.006 && onset[j] <= at[i] + window) { ++heard; break }
    }
    printf "%d onsets, %d of them no play; %d of %d one-shots heard\n", m, stray, heard, oneShots
    # The engines rumble and clank under the battle: a few onsets of their own are theirs.
    if (m == 0 || stray * 100 > m * 15) bad = 1
    if (oneShots == 0 || heard * 4 < oneShots * 3) bad = 1
    exit bad
  }' "$dir/on.plays" "$dir/on.onsets" >"$dir/match.txt" || fail "the capture does not follow the log: $(tail -1 "$dir/match.txt"); $(head -3 "$dir/match.txt")"

result_at="$(cut -d' ' -f1 <<<"$result")"
awk -v t="$result_at" '$1 >= t - 0.001 && $1 <= t + 0.03 { found = 1 } END { exit !found }' "$dir/on.onsets" \
  || fail "the result sound at $result_at s is not heard there"
# Before anything else plays, the music is there, under the effects.
first_other="$(grep -v ' AmbientArena$' "$dir/on.plays" | head -n 1 | cut -d' ' -f1)"
music="$(level "$dir/on.wav" 0.3 "$first_other")"
[ "$music" -gt -40 ] || fail "the music before the first effect is at $music dBFS"

# The sound switch off through the settings menu, then the same battle.
cat > "$dir/off.txt" <<'SCRIPT'
at 20 wait-for ui MenuArena/ButtonSettings
at +1 tap ui MenuArena/ButtonSettings
at +1 wait-for ui MenuSettings/ButtonClose
at +1 tap ui MenuSettings/SliderSound
at +2 tap ui MenuSettings/ButtonClose
at +1 wait-for ui MenuArena/ButtonUnitTank
at +1 tap ui MenuArena/ButtonUnitTank
at +10 tap ui MenuArena/ButtonUnitTank
at 160 tap ui MenuArena/ButtonFight
SCRIPT
off="$dir/off"
"$rich_save" "$off" 0 || fail "rich_save failed"
"$game" --headless --seconds 30 --seed 5 --data-dir "$off" --script "$dir/off.txt" \
  --audio-out "$dir/off.wav" 2>"$dir/off.err" >/dev/null || fail "the run with sound off failed: $(grep 'Script line' "$off/cobaltfern.log" || tail -3 "$dir/off.err")"
plays "$off/cobaltfern.log" >"$dir/off.plays"
grep -q ' ShotTank (not played' "$off/cobaltfern.log" || fail "no shot was asked for with sound off"
# Looped effects still take a source while muted (the mixer keeps them silent); one-shots do not.
if grep -Ev ' (AmbientArena|Click|TankDriveLoop|HeliLoop|LoopTank)$' "$dir/off.plays" | grep -q .; then
  fail "effects played with sound off: $(grep -Ev ' (AmbientArena|Click|TankDriveLoop|HeliLoop|LoopTank)$' "$dir/off.plays" | head -3)"
fi
# The clicks of the settings menu itself come before the switch and its close; after that, over
# the whole battle, only the music is heard: as loud as before the effects with sound on.
battle="$(level "$dir/off.wav" 3 29)"
[ "$battle" -gt -40 ] || fail "the music is gone with sound off ($battle dBFS)"
[ "$battle" -le $((music + 3)) ] || fail "the battle with sound off is at $battle dBFS, louder than the music alone ($music dBFS)"
"$probe" "$dir/off.wav" onsets 8 -45 | awk '$1 > 3 { n++ } END { exit n > 0 }' || fail "sounds started with sound off"

# The next run starts with sound off: its purchases are asked for and not played.
printf 'at 60 tap ui MenuArena/ButtonUnitTank\nat 120 quit\n' >"$dir/next.txt"
"$game" --headless --frames 200 --data-dir "$off" --script "$dir/next.txt" 2>"$dir/next.err" >/dev/null \
  || fail "the next run failed"
grep -q 'Settings: sound off' "$dir/next.err" || fail "the next run did not start with sound off: $(grep 'Settings:' "$dir/next.err" | head -1)"
grep -q 'Sound Puff (not played' "$dir/next.err" || fail "the next run played its purchase's puff"
exit 0
