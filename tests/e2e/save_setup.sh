#!/usr/bin/env bash
# What is not a damaged save file is never treated as one:
#   1. no ConfigSave.json, or a save key of the wrong length: the game stops (exit code 1) with a
#      clear line and leaves the save folder exactly as it was;
#   2. a save the game cannot open or read (a folder or a pipe at its path, a read that fails
#      with an I/O error; as another user than root, a file without read permission): the run
#      plays, says so, and replaces nothing;
#   3. the preference store: a folder at prefs.json is left alone, and two damaged prefs.json
#      in a row are both kept (prefs.json.unreadable, prefs.json.unreadable.1).
set -euo pipefail
game="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "save_setup: $*"; exit 1; }
# Every file under a folder with its checksum, so "untouched" can be compared.
snapshot() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum; find . | sort); }

# A played session leaves a real save to protect.
data="$dir/data"
cat > "$dir/buy.txt" <<'SCRIPT'
at 120 tap ui MenuArena/ButtonUnitTank
at 150 quit
SCRIPT
"$game" --headless --frames 300 --data-dir "$data" --seed 4 --script "$dir/buy.txt" 2>"$dir/first.log"
test -f "$data/GameSave/PlayerData.bin" || fail "no save after the first run"
snapshot "$data/GameSave" > "$dir/save.before"

want_code=1  # a set-up error: the game could not run

# 1. Set-up errors. The assets are copied so only the save configuration differs.
for case in missing short; do
  assets="$dir/assets-$case"
  cp -r "$here/../../assets" "$assets"
  config="$assets/Resources/Configs/Inspector/ConfigSave.json"
  case "$case" in
    missing) rm "$config" ;;
    short) echo '{"SaveKeyText": "only-twenty-chars..."}' > "$config" ;;
  esac
  code=0
  COBALTFERN_ASSETS_DIR="$assets" "$game" --headless --frames 300 --data-dir "$data" 2>"$dir/$case.log" || code=$?
  [ "$code" = "$want_code" ] || fail "$case key setting: exit code $code, expected $want_code"
  grep -q "The game stops: .*The save file is left as it is" "$data/cobaltfern.log" \
    || fail "$case key setting: no line saying why the game stops"
  snapshot "$data/GameSave" > "$dir/save.after"
  cmp -s "$dir/save.before" "$dir/save.after" || fail "$case key setting: the save folder changed"
  if grep -q '"event":"SaveHandler"' "$data/sdk/analytics.jsonl"; then fail "$case key setting: a SaveHandler event was sent"; fi
done
# The same save still loads with the real setting.
"$game" --headless --frames 200 --data-dir "$data" 2>"$dir/again.log"
grep -q "level 1, session 1" "$dir/again.log" || fail "the protected save did not load afterwards"

# 2. Something at the save's path that cannot be opened: left alone, and the run writes nothing
#    there, neither for its progress nor at quit.
for kind in folder pipe ioerror unreadable; do
  data="$dir/$kind"
  mkdir -p "$data/GameSave"
  save="$data/GameSave/PlayerData.bin"
  case "$kind" in
    folder) mkdir "$save"; echo keep > "$save/inside" ;;
    pipe) mkfifo "$save" ;;
    ioerror) ln -s /proc/self/mem "$save" ;;  # a regular file whose read fails, for root too
    unreadable)
      [ "$(id -u)" = 0 ] && continue  # root reads every file
      cp "$dir/data/GameSave/PlayerData.bin" "$save"
      ;;
  esac
  snapshot "$data/GameSave" > "$dir/$kind.before"
  if [ "$kind" = unreadable ]; then chmod 000 "$save"; fi
  timeout 60 "$game" --headless --frames 300 --data-dir "$data" --seed 4 --script "$dir/buy.txt" 2>"$dir/$kind.log" \
    || fail "$kind at the save's path: the run failed ($?)"
  grep -q "could not be read (UnknownProblem); it is left as it is" "$data/cobaltfern.log" \
    || fail "$kind at the save's path: no line saying the save is left alone"
  grep -q "not saved" "$data/cobaltfern.log" || fail "$kind at the save's path: the quit save did not say it was skipped"
  chmod -R u+rwX "$data/GameSave"
  snapshot "$data/GameSave" > "$dir/$kind.after"
  cmp -s "$dir/$kind.before" "$dir/$kind.after" || fail "$kind at the save's path: the save folder changed"
done

# 3. The preference store.
data="$dir/prefs"
mkdir -p "$data/prefs.json"
echo keep > "$data/prefs.json/inside"
"$game" --headless --frames 200 --data-dir "$data" 2>"$dir/prefs-folder.log" || fail "a folder at prefs.json: exit code $?"
grep -q "runs on default preferences and leaves it as it is" "$data/cobaltfern.log" || fail "a folder at prefs.json: no line"
[ "$(cat "$data/prefs.json/inside")" = keep ] || fail "the folder at prefs.json was changed"
rm -rf "$data/prefs.json"

printf '{"ftf": ' > "$data/prefs.json"
"$game" --headless --frames 200 --data-dir "$data" 2>"$dir/prefs-1.log"
printf '[[[[[[[[' > "$data/prefs.json"
"$game" --headless --frames 200 --data-dir "$data" 2>"$dir/prefs-2.log"
[ "$(cat "$data/prefs.json.unreadable")" = '{"ftf": ' ] || fail "the first damaged prefs.json was not kept"
[ "$(cat "$data/prefs.json.unreadable.1")" = '[[[[[[[[' ] || fail "the second damaged prefs.json was not kept beside the first"
test -f "$data/prefs.json" || fail "no new prefs.json"

echo "save_setup: ok"
