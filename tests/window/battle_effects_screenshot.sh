#!/usr/bin/env bash
# The battle's effects in a window, each in a screenshot taken while it plays and compared around
# its place with one where it does not play:
# - a muzzle flash (Shot), a shell's hit (Hit) and a rocket's (HitSmall): light where each plays,
#   gone once it is over;
# - a tank's death (Death): fire and light over the wreck, gone once it is over;
# - the boss's death (Death_Boss): fire and light over the boss, against the last frame it stood
#   (the victory follows within a second, so there is no quiet board after it);
# - the result: the victory's fireworks over the board after the boss falls, against the board
#   before; the defeat's dark smoke over the board after the last tank falls, against the board
#   while one still fought. These three end by themselves in the log (no looping emitter).
# Two battles from records written by rich_save, both seed 3: two tanks against three rank-2
# helicopters (lost), and twelve helicopters against the boss (won). A headless run of each plans
# the screenshots from the game's log, where each effect is "Effect KIND INDEX at (X, Y, Z) in
# frame N" and "Effect KIND INDEX over in frame N"; a windowed run whose effects did not start and
# end in the same frames at the same places says so and fails, since its screenshot would not show
# what it should. The windowed runs (one a screenshot) go a few at a time.
#   battle_effects_screenshot.sh GAME PROBE PLATFORM_TESTS
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "battle effects screenshot" "$@"

# --- The two battles. --------------------------------------------------------------------------
# The arena menu comes by frame 60 or so; each script waits for it and acts at later frames (a
# wait that held an event past its frame fails the run: its battle would start late).
loss_record="--enemies Helicopter_02_Fiat 3 | 0 1"
loss_script="at 20 wait-for ui MenuArena/ButtonUnitTank 3000
at 100 tap ui MenuArena/ButtonUnitTank
at 102 tap ui MenuArena/ButtonUnitTank
at 105 tap ui MenuArena/ButtonFight"
# A boss in the line-up is shown first: the camera goes to it and back, and the menu comes by
# frame 310 or so.
boss_record="--enemies Boss_01_DesertPhantom 1 | 1000000 1"
boss_script="at 20 wait-for ui MenuArena/ButtonUnitTank 3000"
for i in $(seq 0 11); do boss_script+=$'\n'"at $(( 345 + i * 2 )) tap ui MenuArena/ButtonUnitHelicopter"; done
boss_script+=$'\nat 375 tap ui MenuArena/ButtonFight'

# record NAME BATTLE: the battle's record (its rich_save options, "|", coins and level) in $dir/NAME.
record() {
  local r="${2}_record"
  r="${!r}"
  # shellcheck disable=SC2086
  "$rich_save" ${r%|*} "$dir/$1" ${r#*|} > /dev/null || fail "rich_save for $1 failed"
}

# effects DATA: the effects the runs on DATA played, "KIND INDEX X Y Z FROM TO" a line: shown from
# frame FROM, gone (back in its pool) in frame TO, 999999 when it was still playing at the end.
effects() {
  awk '/Effect [A-Za-z_]+ [0-9]+ at \(/ {
         k = $0; sub(/.*Effect /, "", k); split(k, w, /[ (),]+/)
         # w: kind, index, "at", x, y, z, "in", "frame", n
         # a pooled effect keeps its index when it plays again
         n++; playing[w[2]] = n; kind[n] = w[1]; idx[n] = w[2]; where[n] = w[4] " " w[5] " " w[6]; from[n] = w[9]; to[n] = 999999 }
       /Effect [A-Za-z_]+ [0-9]+ over in frame/ {
         k = $0; sub(/.*Effect /, "", k); split(k, w, / +/); if (w[2] in playing) to[playing[w[2]]] = w[6] }
       END { for (i = 1; i <= n; i++) print kind[i], idx[i], where[i], from[i], to[i] }' "$(log "$1")"
}

# plan BATTLE FRAMES: the battle played headless; its effects in $dir/BATTLE.effects.
plan() {
  local script="${1}_script"
  record "$1" "$1"
  printf '%s\n' "${!script}" > "$dir/$1.txt"
  "$game" --headless --frames "$2" --seed 3 --data-dir "$dir/$1" --script "$dir/$1.txt" > "$dir/$1.out" 2>&1 ||
    { tail -n 20 "$dir/$1.out"; fail "the headless $1 battle failed"; }
  no_failed_lines "$1"
  effects "$1" > "$dir/$1.effects"
}

plan loss 1000
plan boss 1100
grep -q 'Battle ended: Defeat' "$(log loss)" || fail "the two tanks did not lose to the helicopters"
grep -q 'Battle ended: Victory' "$(log boss)" || fail "the helicopters did not beat the boss"

# pick BATTLE KIND AFTER RADIUS [FRAMES...]: "X Y Z FROM SHOWN GONE" for the battle's first effect
# of that kind that still plays AFTER frames after it starts (SHOWN) while no effect as large
# plays within RADIUS (world units, on the ground) of it, and that has a frame GONE within 2.5 s
# of its end when nothing plays there at all: the earliest of FRAMES (screenshots taken anyway)
# that fits, else the first frame that fits. The sizes: a shot; a rocket's hit; a shell's hit or
# a unit's arrival; a death or a merge; the boss's death; a result.
pick() {
  local p battle="$1" want="$2" after="$3" radius="$4"
  shift 4
  p="$(awk -v want="$want" -v after="$after" -v r="$radius" -v taken="$(printf '%s\n' "$@" | sort -n | tr '\n' ' ')" '
    BEGIN { size["Shot"] = 1; size["HitSmall"] = 2; size["Hit"] = 3; size["BuyUnit"] = 3; size["Death"] = 4
            size["Merge"] = 4; size["Death_Boss"] = 5; size["Victory"] = 6; size["Defeat"] = 6
            m = split(taken, frames, " ") }
    { n++; k[n] = $1; x[n] = $3; y[n] = $4; z[n] = $5; from[n] = $6; to[n] = $7 }
    # busy(i, f, s): another effect of size s or more plays near effect i in frame f.
    function busy(i, f, s,   j) {
      for (j = 1; j <= n; j++)
        if (j != i && from[j] <= f && to[j] > f && size[k[j]] >= s && (x[j] - x[i]) ^ 2 + (z[j] - z[i]) ^ 2 < r * r) return 1
      return 0 }
    function fits(i, f) { return f > to[i] && f <= to[i] + 150 && !busy(i, f, 0) }
    END {
      for (i = 1; i <= n; i++) {
        if (k[i] != want) continue
        shown = from[i] + after
        if (to[i] <= shown || busy(i, shown, size[want])) continue
        gone = 0
        for (c = 1; c <= m && !gone; c++) if (fits(i, frames[c])) gone = frames[c]
        for (f = to[i] + 1; f <= to[i] + 150 && !gone; f++) if (fits(i, f)) gone = f
        if (!gone) continue
        print x[i], y[i], z[i], from[i], shown, gone; exit } }' "$dir/$battle.effects")"
  [ -n "$p" ] || fail "the $battle battle played no $want effect that shows on its own"
  echo "$p"
}

# playing BATTLE FRAME X Z RADIUS: the effects playing within RADIUS of (X, Z) in that frame.
playing() {
  awk -v f="$2" -v x="$3" -v z="$4" -v r="$5" '$6 <= f && $7 > f && ($3 - x) ^ 2 + ($5 - z) ^ 2 < r * r { print $1 }' \
    "$dir/$1.effects"
}

# --- The windowed runs, a few at a time. -------------------------------------------------------
# One windowed run for each frame of a battle a screenshot is wanted after, named BATTLE_FRAME,
# logging the screen points of the world points its comparisons need in its last frame.
declare -A wanted
want() {
  local key="$1_$2" p
  shift 2
  wanted[$key]="${wanted[$key]:-}"
  for p in "$@"; do wanted[$key]+=$'\n'"at ${key#*_} where world $p"; done
}

# run_all: every wanted run, $lanes at once, the longest first, none waiting for the display
# between frames (they step a fixed 1/60 s all the same); each must have played its battle as the
# headless run did, up to its screenshot.
lanes=$(( $(nproc) / 3 ))
[ "$lanes" -ge 1 ] || lanes=1
[ "$lanes" -le 6 ] || lanes=6
run_all() {
  local key name battle frame script pid code pids=()
  for key in $(printf '%s\n' "${!wanted[@]}" | sort -t_ -k2,2nr); do
    battle="${key%_*}"
    frame="${key#*_}"
    script="${battle}_script"
    record "$key" "$battle"
    ( ( shot "$key" "$key" "$frame" "${!script}${wanted[$key]}" --no-vsync ); echo $? > "$dir/$key.code" ) > "$dir/$key.status" 2>&1 &
    pids+=("$!:$key")
    # Xvfb servers started in the same moment may race for one display number.
    sleep 1
    while [ "$(jobs -rp | wc -l)" -ge "$lanes" ]; do wait -n; done
  done
  for entry in "${pids[@]}"; do
    pid="${entry%%:*}"
    name="${entry#*:}"
    battle="${name%_*}"
    frame="${name#*_}"
    wait "$pid"
    code="$(cat "$dir/$name.code" 2>/dev/null || echo 1)"
    [ "$code" -eq 77 ] && exit 77
    [ "$code" -eq 0 ] || { cat "$dir/$name.status"; fail "the $name run failed"; }
    no_failed_lines "$name"
    if grep -q "a wait held it" "$(log "$name")"; then
      fail "the game took too long to load for the $name run: $(grep 'a wait held it' "$(log "$name")" | head -n 1)"
    fi
    # The effects started and ended in its frames as in the plan (those ending after its last
    # frame still playing).
    if ! diff <(effects "$name" | awk -v f="$frame" '$6 <= f { if ($7 > f) $7 = "playing"; print }') \
              <(awk -v f="$frame" '$6 <= f { if ($7 > f) $7 = "playing"; print }' "$dir/$battle.effects") > "$dir/$name.diff"; then
      head -n 6 "$dir/$name.diff"
      fail "the $name run's battle slipped: its effects did not play in the frames and places of the headless one"
    fi
  done
}

# --- Measures. --------------------------------------------------------------------------------
# grid X Y HALF_W HALF_H STEP: points of a grid around (X, Y) on the screen, as "x y" pairs.
grid() {
  awk -v cx="$1" -v cy="$2" -v hw="$3" -v hh="$4" -v s="$5" 'BEGIN {
    for (y = cy - hh; y <= cy + hh; y += s) for (x = cx - hw; x <= cx + hw; x += s)
      if (x >= 0 && y >= 0 && x < 720 && y < 1280) printf "%d %d ", x, y }'
}

# sample NAME POINTS: "x y r g b" lines of screenshot NAME at the points.
# shellcheck disable=SC2086
sample() { "$probe" "$dir/$1.png" $2; }

# count NAME POINTS TEST: how many points of screenshot NAME pass the awk test on r, g, b, hi, lo
# (hi and lo are the largest and smallest channel).
count() {
  sample "$1" "$2" | awk "{ r = \$3; g = \$4; b = \$5; hi = r; if (g > hi) hi = g; if (b > hi) hi = b
    lo = r; if (g < lo) lo = g; if (b < lo) lo = b; if ($3) n++ } END { print n + 0 }"
}

# differing A B POINTS: how many of the points differ by more than 60 (sum of the channels).
differing() {
  paste -d' ' <(sample "$1" "$3") <(sample "$2" "$3") |
    awk '{ d = ($3 > $8 ? $3 - $8 : $8 - $3) + ($4 > $9 ? $4 - $9 : $9 - $4) + ($5 > $10 ? $5 - $10 : $10 - $5);
           if (d > 60) n++ } END { print n + 0 }'
}

# Light: the glowing cores, sparks and flashes (added light, yellow to white). Smoke: dark grey.
light='r > 225 && g > 190'
smoke='r + g + b < 330 && hi - lo < 40'

# region NAME X Y Z HALF_W HALF_H: the grid around the world point's place on the screen in the
# run NAME (its screen point logged there), every 6 pixels.
region() {
  local sx sy
  read -r sx sy <<<"$(point "$1" "world $2 $3 $4")"
  grid "${sx%.*}" "${sy%.*}" "$5" "$6" 6
}

# --- The screenshots planned. -----------------------------------------------------------------
# Each effect a few frames after it starts (a shot's flash lasts a few frames only), its place on
# the ground within 1.5 world units of nothing else as large.
# The screenshots one effect needs serve as the ones where another is over when they can.
read -r dx dy dz df dshown dgone <<<"$(pick loss Death 4 1.5)"
read -r mx my mz mf mshown mgone <<<"$(pick loss HitSmall 3 1.5 "$dshown" "$dgone")"
read -r hx hy hz hf hshown hgone <<<"$(pick loss Hit 3 1.5 "$mshown" "$dshown" "$dgone")"
read -r sx sy sz sf sshown sgone <<<"$(pick loss Shot 1 1.5 "$hshown" "$mshown" "$dshown" "$dgone")"
read -r _ _ _ lf _ lgone <<<"$(pick loss Defeat 0 0.1)"
read -r bx by bz bf _ bgone <<<"$(pick boss Death_Boss 0 0.1)"
read -r _ _ _ vf _ vgone <<<"$(pick boss Victory 0 0.1)"
# The boss's death and the results are not seen once over (the result and the wheel follow), but
# they end by themselves as the others do, before the arena is entered again.
for e in "the defeat $lgone" "the boss's death $bgone" "the victory $vgone"; do
  [ "${e##* }" -lt 999999 ] || fail "${e% *} went on playing to the end of its headless battle"
done
lshown=$(( lf + 15 ))
bshown=$(( bf + 4 ))
vshown=$(( vf + 12 ))
# The board before the defeat: the frame a tank's death is over in, with nothing playing within
# 3 units of the middle; before the victory: the last frame the boss stood.
[ -z "$(playing loss "$dgone" 0 0 3)" ] || fail "effects play in the middle of the board in frame $dgone: $(playing loss "$dgone" 0 0 3)"
bbefore=$(( bf - 1 ))
echo "planned: Shot $sf ($sshown, $sgone), Hit $hf ($hshown, $hgone), HitSmall $mf ($mshown, $mgone), Death $df ($dshown, $dgone), Defeat $lf ($lshown against $dgone); Death_Boss $bf ($bshown against $bbefore), Victory $vf ($vshown against $bbefore); over by themselves in frames $lgone, $bgone, $vgone"

want loss "$sshown" "$sx $sy $sz"
want loss "$hshown" "$hx $hy $hz"
want loss "$mshown" "$mx $my $mz"
want loss "$dshown" "$dx $dy $dz"
want loss "$lshown" "0 0 0"
for f in "$sgone" "$hgone" "$mgone" "$dgone"; do want loss "$f"; done
want boss "$bshown" "$bx $by $bz"
want boss "$vshown" "0 0 0"
want boss "$bbefore"
run_all

# --- The comparisons. -------------------------------------------------------------------------
# check WHAT SHOWN GONE POINTS MIN_LIGHT MIN_DIFFERING: the effect's light points in screenshot
# SHOWN are at least MIN_LIGHT more than in GONE, and at least MIN_DIFFERING points differ.
check() {
  local lit unlit diff
  lit="$(count "$2" "$4" "$light")"
  unlit="$(count "$3" "$4" "$light")"
  diff="$(differing "$2" "$3" "$4")"
  echo "$1: light points $lit in $2, $unlit in $3; $diff points differ"
  [ "$lit" -ge $(( unlit + $5 )) ] || fail "$1 hardly shows: $lit light points in $2, $unlit once it is over"
  [ "$diff" -ge "$6" ] || fail "$1 hardly shows: $diff points differ between $2 and $3"
}
shot_points="$(region "loss_$sshown" "$sx" "$sy" "$sz" 40 40)"
check "a muzzle flash" "loss_$sshown" "loss_$sgone" "$shot_points" 10 15
hit_points="$(region "loss_$hshown" "$hx" "$hy" "$hz" 50 50)"
check "a shell's hit" "loss_$hshown" "loss_$hgone" "$hit_points" 12 40
small_points="$(region "loss_$mshown" "$mx" "$my" "$mz" 40 40)"
check "a rocket's hit" "loss_$mshown" "loss_$mgone" "$small_points" 8 30
death_points="$(region "loss_$dshown" "$dx" "$dy" "$dz" 70 80)"
check "a tank's death" "loss_$dshown" "loss_$dgone" "$death_points" 60 120
boss_points="$(region "boss_$bshown" "$bx" "$by" "$bz" 110 110)"
check "the boss's death" "boss_$bshown" "boss_$bbefore" "$boss_points" 100 200
board_points="$(region "boss_$vshown" 0 0 0 200 260)"
check "the victory" "boss_$vshown" "boss_$bbefore" "$board_points" 600 1200
# The defeat darkens rather than lights: its smoke over the board's middle.
board_points="$(region "loss_$lshown" 0 0 0 200 260)"
dark="$(count "loss_$lshown" "$board_points" "$smoke")"
before="$(count "loss_$dgone" "$board_points" "$smoke")"
echo "the defeat: smoke points $dark in loss_$lshown, $before in loss_$dgone"
[ "$dark" -ge $(( before + 90 )) ] || fail "the defeat's smoke hardly shows: $dark dark points, $before before"
echo "battle effects screenshot: ok"
