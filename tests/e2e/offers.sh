#!/usr/bin/env bash
# The offers and dialogs reached by their buttons, from saved records past the tutorial:
#   1. level 5: a paid tank purchase opens the extra-units offer; its video (the ads stand-in
#      plays it) gives the offered units, once, and the offer closes; the next run has them;
#   2. level 10: the tray's icon opens the cross-promotion; the download press logs and records
#      the store link and blocks the screen; a quick return pays nothing and frees it; the close
#      button leaves;
#   3. level 11: entering the arena queues the rating request; a quick return from the store page
#      reports "RateUs" (Custom, SkippedRating) and pays nothing; the close button leaves;
#   4. level 9: the boss warning announces level 10, opens and closes by itself.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" offers "$@"
[ -x "$rich_save" ] || fail "no rich_save beside the game"

# run NAME COINS LEVEL FRAMES SCRIPT...: a headless run from a record past the tutorial, which must
# end with exit code 0.
run() {
  local data="$dir/$1"
  "$rich_save" "$data" "$2" "$3" || fail "$1: rich_save failed"
  ads "$data" rewarded
  play "$data" "$1" "$4" 5 "${@:5}"
}
count() { grep -c -F "$1" "$2" || true; }

# 1. Extra units by video.
run extra 1000 5 3000 "$(press MenuArena/ButtonUnitTank 1200 10; press MenuEarnExtraUnits/ButtonAd 600 10)" \
  "at +1 wait-for ui MenuArena/ButtonFight 600" "at +10 quit"
log="$dir/extra/cobaltfern.log"
events="$dir/extra/sdk/analytics.jsonl"
[ "$(count 'Menu MenuEarnExtraUnits for Tank' "$log")" = 1 ] || fail "extra: the offer did not open once"
[ "$(count 'Earn extra units: taken by video' "$log")" = 1 ] || fail "extra: the units were not given once by video"
[ "$(count 'Menu MenuEarnExtraUnits closed' "$log")" = 1 ] || fail "extra: the offer did not close"
[ "$(grep -o '"event":"EarnExtraUnits","params":{[^}]*}' "$events")" = '"event":"EarnExtraUnits","params":{"Info":"True","Ad":"True"}' ] ||
  fail "extra: not one EarnExtraUnits event of an offer taken by video: $(grep '"EarnExtraUnits"' "$events")"
# The next run starts with the bought tank and the three offered units on the board.
printf '%s\n' "at 100 quit" > "$dir/extra-again.txt"
"$game" --headless --frames 300 --data-dir "$dir/extra" --seed 5 --script "$dir/extra-again.txt" >/dev/null 2>&1 ||
  fail "extra: the next run failed"
board="$(grep 'Arena board: ' "$log" | tail -n 1)"
[ "$(grep -o ' Player (' <<<"$board" | wc -l)" = 4 ] || fail "extra: not four player units in the next run: $board"

# 2. The cross-promotion from the tray.
run promo 0 10 3000 "$(press TrayIcons/ButtonCrossPromo 1200 10; press MenuCrossPromo/ButtonDownload 600 10)" \
  "at +5 ui-tree" "at +1 focus-lost" "at +30 focus-gained" "$(press MenuCrossPromo/ButtonClose 600 10)" \
  "at +1 wait-for ui MenuArena/ButtonFight 600" "at +10 quit"
log="$dir/promo/cobaltfern.log"
link="$(grep -o '"storeLink": *"[^"]*"' "$(dirname "$0")/../../assets/Resources/Content/ConfigCrossPromo.json" | sed 's/.*: *"//; s/"$//')"
[ -n "$link" ] || fail "promo: no store link in the configuration"
grep -qF "Cross promotion: store link $link" "$log" || fail "promo: the link was not logged"
grep -qF "$link" "$dir/promo/sdk/opened_urls.txt" || fail "promo: the link was not handed to the opener"
grep -q 'Cross promotion: back after [0-9]* s, before 86400 s: no reward' "$log" || fail "promo: the quick return was not settled"
grep -q '"CurrencySource":"CrossPromo"' "$dir/promo/sdk/analytics.jsonl" && fail "promo: a quick return paid"
[ "$(count 'Menu MenuCrossPromo closed' "$log")" = 1 ] || fail "promo: the menu did not close"

# 3. The rating request on entering level 11.
run rate 0 11 3000 "$(press MenuRateUs/ButtonRateUs 1200 10)" \
  "at +1 focus-lost" "at +5 focus-gained" \
  "at +10 tap ui MenuRateUs/ButtonClose" "at +1 wait-for ui MenuArena/ButtonFight 600" "at +10 quit"
log="$dir/rate/cobaltfern.log"
events="$dir/rate/sdk/analytics.jsonl"
grep -q 'Store page: ' "$log" || fail "rate: the store page was not asked for"
[ "$(grep -o '"event":"RateUs","params":{[^}]*}' "$events")" = '"event":"RateUs","params":{"Info":"Custom","OfferTaken":"SkippedRating"}' ] ||
  fail "rate: not one RateUs event of a skipped rating: $(grep '"RateUs"' "$events")"
grep -q '"CurrencySource":"RateUs"' "$events" && fail "rate: a quick return paid"
[ "$(count 'Menu MenuRateUs closed' "$log")" = 1 ] || fail "rate: the menu did not close"

# 4. The boss warning at its level.
run boss 0 9 900 "at 1 wait-for ui MenuArena/ButtonFight 1200" "at +400 quit"
log="$dir/boss/cobaltfern.log"
grep -q 'Boss warning: level 10' "$log" || fail "boss: no warning for level 10"
[ "$(count 'Menu MenuBossIncoming open' "$log")" = 1 ] || fail "boss: the warning did not open once"
[ "$(count 'Menu MenuBossIncoming closed' "$log")" = 1 ] || fail "boss: the warning did not close by itself"
echo "offers: ok"
