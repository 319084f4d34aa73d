#!/usr/bin/env bash
# The runner's exit codes from outside: 0 done, 1 the game could not run, 2 bad options or script,
# 3 a script event failed; a frame limit too large to count runs until something ends the run;
# and a run whose output is closed under it (piped into `head`) still takes the quit path and saves.
set -uo pipefail
game="$1"
dir="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
fail() { echo "runner exits: $*"; exit 1; }

# expect CODE TEXT ARGS...: the run exits CODE and says TEXT (on stderr or in its log).
expect() {
  local code="$1" text="$2"
  shift 2
  rm -rf "$dir/data"
  out="$("$game" --data-dir "$dir/data" "$@" 2>&1)"
  got=$?
  [ "$got" = "$code" ] || fail "expected exit $code, got $got for: $* ($(tail -n 3 <<<"$out"))"
  if [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; then fail "expected '$text' for: $*; got: $(tail -n 5 <<<"$out")"; fi
}

printf 'at 5 quit\n' > "$dir/quit.txt"
printf 'at 1 jump\n' > "$dir/bad.txt"
printf 'at 1 tap ui MenuNowhere/ButtonClose\nat +5 quit\n' > "$dir/tap.txt"
printf 'at 2 where 1 1\nat 40 where 2 2\nat 50 quit\n' > "$dir/where.txt"

# Bad options and scripts: 2, before any frame.
expect 2 "unknown option '--bogus'" --bogus
expect 2 "--frames takes a whole number" --frames lots
expect 2 "--screenshot needs the window" --headless --frames 5 --screenshot "$dir/shot.png"
expect 2 "the script $dir is a folder, not a file" --headless --frames 5 --script "$dir"
expect 2 "cannot read the script $dir/missing.txt" --headless --frames 5 --script "$dir/missing.txt"
if [ "$(id -u)" != 0 ]; then  # root reads any file
  cp "$dir/quit.txt" "$dir/locked.txt" && chmod 000 "$dir/locked.txt"
  expect 2 "cannot read the script $dir/locked.txt" --headless --frames 5 --script "$dir/locked.txt"
fi
expect 2 "line 1: unknown event 'jump'" --headless --frames 5 --script "$dir/bad.txt"
printf 'at 1 down cell 9 9\n' > "$dir/cell.txt"
expect 2 "line 1: down target 'cell': (9, 9) is off the board of 4 x 7 cells" --headless --frames 5 --script "$dir/cell.txt"
printf 'at 1 tap cell a b\n' > "$dir/cell.txt"
expect 2 "line 1: 'tap' takes 2 arguments, not 3" --headless --frames 5 --script "$dir/cell.txt"

# Help and a plain run: 0; --help lists the exit codes.
expect 0 "3 a script event failed" --help
expect 0 "" --headless --frames 30

# A script event that fails: the run goes on to its end, then exits 3.
expect 3 "Script line 1: tap ui MenuNowhere/ButtonClose: no active UI element's path ends with 'MenuNowhere/ButtonClose'" \
  --headless --frames 100 --script "$dir/tap.txt"
grep -q "Cobaltfern stopped with exit code 3" "$dir/data/cobaltfern.log" || fail "the failed event's run did not end normally"

# Events past the last frame are said, not dropped.
expect 0 "Script: line 2: where 2 2 did not run: the run ended after frame 20" --headless --frames 20 --script "$dir/where.txt"

# Frame limits too large to count run until the script ends them.
for limit in "--seconds 1e18" "--dt 1e-30 --seconds 1" "--seconds 1e300 --dt 0.0001"; do
  # shellcheck disable=SC2086
  expect 0 "Script where 2 2: 2.0 2.0" --headless $limit --script "$dir/where.txt"
done

# No display for the window: the game cannot run, 1, and says how to run headless.
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --frames 5 --data-dir "$dir/data" > "$dir/nodisplay.out" 2>&1
code=$?
[ "$code" = 1 ] || fail "no display: exit $code"
grep -q "run the game headless" "$dir/nodisplay.out" || fail "no display: no hint to run headless"

# An empty content file: the game cannot run, 1.
cp -r "$(dirname "$(readlink -f "$0")")/../../assets" "$dir/assets"
: > "$dir/assets/Resources/Content/Units.json"
export COBALTFERN_ASSETS_DIR="$dir/assets"
expect 1 "the game stops" --headless --frames 60
unset COBALTFERN_ASSETS_DIR
grep -q "Cobaltfern stopped with exit code 1" "$dir/data/cobaltfern.log" || fail "the content error's exit is not logged"

# No version configuration: the version gate cannot judge, so the game cannot run, 1 (it does not
# show the store screen as to a player with an old application).
rm -rf "$dir/assets"
cp -r "$(dirname "$(readlink -f "$0")")/../../assets" "$dir/assets"
rm "$dir/assets/Resources/Configs/ConfigVersion.json"
export COBALTFERN_ASSETS_DIR="$dir/assets"
expect 1 "version configuration" --headless --frames 120
unset COBALTFERN_ASSETS_DIR

# Output closed under the game: it takes the quit path and saves. The reader keeps the pipe open
# until the script's first line has run (start-up is over and the record loaded), removes the save
# file and goes; the next line the game writes finds the pipe closed, and only the quit save can
# write the file again.
rm -rf "$dir/data"
data="$dir/data"
save="$data/GameSave/PlayerData.bin"
for _ in $(seq 1 20000); do echo "at +30 where 1 1"; done > "$dir/chatty.txt"
start=$(date +%s)
"$game" --headless --seconds 1e18 --data-dir "$data" --seed 1 --script "$dir/chatty.txt" 2>&1 | {
  head -n 1 > /dev/null
  for _ in $(seq 1 300); do
    grep -q "Script where 1 1" "$data/cobaltfern.log" 2>/dev/null && break
    sleep 0.1
  done
  rm -f "$save"
}
code="${PIPESTATUS[0]}"
[ "$code" = 0 ] || fail "closed output: exit $code"
[ $(($(date +%s) - start)) -lt 60 ] || fail "closed output did not end the run soon"
grep -q "level 1, session" "$data/cobaltfern.log" || fail "closed output: the record never loaded"
grep -q "Cobaltfern stopped" "$data/cobaltfern.log" || fail "closed output: the run did not stop through the quit path"
[ -f "$save" ] || fail "closed output: no quit save"
grep -q "Script: .* more events did not run" "$data/cobaltfern.log" || fail "closed output: the run went to the end of its script"

# The terminal going away (SIGHUP) takes the quit path too.
rm -rf "$data"
"$game" --headless --seconds 1e18 --data-dir "$data" --seed 1 > /dev/null 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  grep -q "Arena game system active" "$data/cobaltfern.log" 2>/dev/null && break
  sleep 0.1
done
rm -f "$save"
kill -HUP "$pid"
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "SIGHUP: exit $code"
[ -f "$save" ] || fail "SIGHUP: no quit save"
grep -q "Cobaltfern stopped" "$data/cobaltfern.log" || fail "SIGHUP: the run did not stop through the quit path"

echo "runner exits: ok"
