# Shared by the headless end-to-end scripts; sourced, never run on its own:
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "NAME" "$@"    (the script's GAME)
# It sets game, rich_save and dir (a scratch directory, removed on exit unless KEEP is set) and
# gives the helpers below.

e2e_name="$1"
game="$2"
rich_save="$(dirname "$game")/rich_save"
dir="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT

fail() { echo "$e2e_name: $*"; exit 1; }

# ads DATA OUTCOME: the ads stand-in of that data folder has a rewarded video, which ends
# OUTCOME ("rewarded" or "failed").
ads() {
  mkdir -p "$1/sdk"
  echo "{\"rewarded_available\": true, \"show_outcome\": \"$2\"}" > "$1/sdk/ads.json"
}

# play DATA NAME FRAMES SEED LINE...: a headless run on DATA with the script LINEs (kept as
# $dir/NAME.txt), which must end with exit code 0; else the failed script lines are shown.
play() {
  local data="$1" name="$2" frames="$3" seed="$4"
  shift 4
  printf '%s\n' "$@" > "$dir/$name.txt"
  local code=0
  "$game" --headless --frames "$frames" --data-dir "$data" --seed "$seed" --script "$dir/$name.txt" >"$dir/$name.out" 2>&1 ||
    code=$?
  [ "$code" = 0 ] || fail "$name: exit code $code: $(grep 'Script line' "$data/cobaltfern.log" || tail -5 "$dir/$name.out")"
}

# drag FROM_X FROM_Y TO_X TO_Y WAIT: the script lines of a finger that goes down on cell FROM
# WAIT frames after the line before, moves onto cell TO and lets go there.
drag() {
  printf '%s\n' "at +$5 down cell $1 $2" "at +5 move cell $3 $4" "at +5 move cell $3 $4" "at +10 up cell $3 $4"
}

# lines_after COPY LOG: the lines LOG gained since COPY was taken of it.
lines_after() { tail -n +"$(( $(wc -l < "$1") + 1 ))" "$2"; }

# press PATH MAX WAIT: the script lines that wait (up to MAX frames) until the element at PATH
# takes presses, then press it WAIT frames later.
press() { printf '%s\n' "at +1 wait-for ui $1 $2" "at +$3 tap ui $1"; }

# later_battles WAIT: the script lines of a player between battles who fights, closes the wheel,
# buys a helicopter, fights again and closes the wheel again (each press WAIT frames after its
# button takes presses).
later_battles() {
  press MenuArena/ButtonFight 3600 "$1"
  press MenuArenaWheel/ButtonClose 7200 30
  press MenuArena/ButtonUnitHelicopter 3600 "$1"
  press MenuArena/ButtonFight 3600 "$1"
  press MenuArenaWheel/ButtonClose 7200 30
}
