#!/bin/sh
# play.sh <tidewell> <staged content> <frame_probe> <run> [tidewell arguments...]
# Plays tools/run/<run>-events.txt headless in a copy of the content folder, from a fresh
# player database or from the one that tools/run/<run>-setup.sql brings forward, with the
# screen trace on and frames captured; then checks tools/run/<run>-checks.txt. With
# tools/run/<run>-earlier-events.txt, an earlier start of the program plays that script first
# and ends, and the run starts again on the player database and content it left:
#   capture-every <n>          frames captured, every n-th (default 60); read before the run
#   single-sample              the window is not multisampled (KORA_MULTISAMPLE=0): for runs
#                              whose checks read no edges, as the four samples cost the
#                              software rasteriser more than the rest of the frame; read
#                              before the run
#   log <severity>             the run logs on standard error from this severity on
#                              (VORLANE_LOG); read before the run
#   log-clean                  standard error holds no logged warning or error (with "log"
#                              at warn or below)
#   stdout-clean               standard output stays empty (the stand-in and the log write on
#                              standard error)
#   screens <trace line>       the run crosses these, in this order (trace lines without the
#                              frame number: "push 3", "popup results 3", "level /Levels/x.png")
#   absent <trace line>        the run never writes this trace line
#   count <n> <trace line>     the run writes this trace line exactly n times
#   at <from> <to> <trace line>
#                              the run writes this trace line, and only on frames from..to
#   levels <n>                 the run loads levels exactly n times (a level that is lost
#                              restarts by itself and loads again)
#   db <expected> <query>      the player database afterwards gives this value
#   earlier-db <expected> <query>
#                              the player database as the earlier start left it gives this value
#   warm|water|foul <frame> <x> <y> <w> <h> <least>
#                              at least <least> per mille of the region is gold or orange,
#                              water blue, or the pink of contaminated water
#   bare <frame> <x> <y> <w> <h> <least>
#                              at least <least> per mille of the region is black (nothing drawn)
#   below warm|water|foul|bare <frame> <x> <y> <w> <h> <most>
#                              at most <most> per mille of the region is of that colour
#   file <path> <text>         the file at <path> below the content folder, as the run left
#                              it, holds this text
#   changed <frame> <frame> <x> <y> <w> <h> <least>
#                              at least <least> per mille of the region differs between them
#   same <frame> <frame> <x> <y> <w> <h> <most>
#                              at most <most> per mille of the region differs between them
#   shape <frame> <x> <y> <w> <h> <frame> <x> <y> <w> <h> <most>
#                              the two regions show the same light picture (an icon, a label's
#                              text), whatever the size of each: at most <most> per mille of
#                              the light shape in either lacks in the other
#   glyphs <frame> <x> <y> <w> <h> <least>
#                              at least <least> per mille of the region's light text lies on
#                              thin strokes: letters, not filled blocks
#   contrast <frame> <x> <y> <w> <h> <least>
#                              the region's light and dark differ by at least <least> / 10 : 1
#   sound at-most|at-least <peak>
#                              the loudest sample of what the run played (output.wav, the
#                              stand-in's recording, 0 to 32767) is at most or at least <peak>
# log-clean and stdout-clean hold for the earlier start too; the other checks read the run.
# PLAY_OUTPUT=<folder> keeps the frames, the trace, the sound (output.wav), standard error
# (output.txt) and standard output (stdout.txt) there; KORA_CAPTURE_EVERY overrides capture-every,
# and KORA_MULTISAMPLE single-sample. Headless, unpaced and on the virtual clock unless the
# environment says otherwise.
set -eu
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
program="$(absolute "$1")" content="$(absolute "$2")" probe="$(absolute "$3")" run="$4"
shift 4
here="$(cd "$(dirname "$0")" && pwd)"
events="$here/$run-events.txt" earlier="$here/$run-earlier-events.txt" checks="$here/$run-checks.txt" setup="$here/$run-setup.sql"
types="$here/../../KDR/src/ScreenTypes.h"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="${PLAY_OUTPUT:-$work/out}"
mkdir -p "$out/frames"
rm -f "$out"/frames/*.png "$out"/earlier-*
cp -r "$content" "$work/content"
if [ -f "$setup" ]; then
  mkdir -p "$work/content/.vxapp_user_data"
  cp "$work/content/Data/orig_rodur.db" "$work/content/.vxapp_user_data/rodur.db"
  sqlite3 "$work/content/.vxapp_user_data/rodur.db" < "$setup"
fi
every="${KORA_CAPTURE_EVERY:-$(awk '$1 == "capture-every" { print $2 }' "$checks")}"
log="$(awk '$1 == "log" { print $2 }' "$checks")"
samples="${KORA_MULTISAMPLE:-$(awk '$1 == "single-sample" { print 0; exit }' "$checks")}"

# The screens' names, from the factory's ids.
names="$(sed -n 's/^ *ST_\([A-Za-z]*\) = \([0-9]*\).*/\2 \1/p' "$types")"
crossed() {
  printf '%s\n' "$names" | awk 'NR == FNR { name[$1] = $2; next }
    $2 == "push" || $2 == "swap" { id = $NF; printf "%s%s", sep, (id in name ? name[id] : id); sep = " > " }
    $2 == "popup" { printf " (%s popup)", $3 }
    END { print "" }' - "$1"
}

# start <events> <capture folder, or empty for none> <sound file> <trace> <standard output>
#   <standard error> [tidewell arguments...]
start() {
  ev="$1" cap="$2" wav="$3" tr="$4" so="$5" se="$6"
  shift 6
  (cd "$work/content" && if [ -n "$cap" ]; then export KORA_CAPTURE="$cap" KORA_CAPTURE_EVERY="${every:-60}"; fi &&
    env EGL_PLATFORM=surfaceless KORA_FRAME_RATE="${KORA_FRAME_RATE:-0}" KORA_INPUT="$ev" KORA_AUDIO_FILE="$wav" \
      KORA_MULTISAMPLE="${samples:-1}" VORLANE_SCREEN_TRACE="$tr" VORLANE_LOG="${log:-${VORLANE_LOG:-}}" \
      "$program" "$@" > "$so" 2> "$se")
}

status=0
if [ -f "$earlier" ]; then
  # Ended by its own script, as a player ends a session; what it stored is all the run gets.
  start "$earlier" "" "$out/earlier.wav" "$out/earlier-trace.txt" "$out/earlier-stdout.txt" "$out/earlier-output.txt" \
    "$@" || status=$?
  cp "$work/content/.vxapp_user_data/rodur.db" "$out/earlier-rodur.db" 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    echo "play $run: the earlier start of $program ended with status $status"
    tail -n 20 "$out/earlier-stdout.txt" "$out/earlier-output.txt"; exit 1
  fi
fi
start "$events" "$out/frames" "$out/output.wav" "$out/trace.txt" "$out/stdout.txt" "$out/output.txt" "$@" || status=$?
cp "$work/content/.vxapp_user_data/rodur.db" "$out/rodur.db" 2>/dev/null || true
touch "$out/trace.txt"
echo "play $run: screens crossed: $(crossed "$out/trace.txt")"
echo "play $run: $(ls "$out/frames" | wc -l) frames in $out/frames"
if [ "$status" -ne 0 ]; then
  echo "play $run: $program ended with status $status"; tail -n 20 "$out/stdout.txt" "$out/output.txt"; exit 1
fi

failed=0
fail() { echo "play $run: FAILED: $*"; failed=1; }
frame() { printf '%s/frame-%06d.png' "$out/frames" "$1"; }

# The trace lines without their frame numbers, and how far the ordered screens check got.
cut -d' ' -f2- "$out/trace.txt" > "$work/trace.txt"
awk '$1 == "screens" { sub(/^screens +/, ""); print }' "$checks" > "$work/screens.txt"
missing=""
[ -s "$work/screens.txt" ] && missing="$(awk 'NR == FNR { want[++n] = $0; next } k < n && $0 == want[k + 1] { k++ }
  END { if (k < n) print want[k + 1] }' "$work/screens.txt" "$work/trace.txt")"
if [ -n "$missing" ]; then
  top="$(awk '$2 == "push" { s[++n] = $3 } $2 == "pop" && n > 0 { n-- } $2 == "swap" { if (n == 0) n = 1; s[n] = $4 }
    END { print (n > 0 ? s[n] : "none") }' "$out/trace.txt")"
  topname="$(printf '%s\n' "$names" | awk -v id="$top" '$1 == id { print $2 }')"
  fail "the trace lacks \"$missing\" (in order); the run ended on screen ${topname:-$top}"
fi

while read -r kind rest; do
  case "$kind" in
    absent)
      if grep -qxF "$rest" "$work/trace.txt"; then fail "the trace has \"$rest\""; fi ;;
    count)
      n="${rest%% *}" line="${rest#* }"
      got="$(grep -cxF "$line" "$work/trace.txt" || true)"
      [ "$got" = "$n" ] || fail "the trace has \"$line\" $got times, not $n" ;;
    at)
      set -- $rest
      from="$1" to="$2"
      shift 2
      frames="$(awk -v line="$*" '{ f = $1; sub(/^[^ ]+ /, "") } $0 == line { printf "%s%s", sep, f; sep = " " }' "$out/trace.txt")"
      if [ -z "$frames" ]; then
        fail "the trace lacks \"$*\" (wanted on frames $from to $to)"
      else
        for f in $frames; do
          [ "$f" -ge "$from" ] && [ "$f" -le "$to" ] || fail "the trace has \"$*\" on frame $f, outside $from to $to"
        done
      fi ;;
    levels)
      got="$(grep -c '^level ' "$work/trace.txt" || true)"
      [ "$got" = "$rest" ] || fail "the trace loads levels $got times, not $rest" ;;
    log-clean)
      for err in "$out/earlier-output.txt" "$out/output.txt"; do
        [ -f "$err" ] || continue
        if grep -E '^[A-Za-z]+ (WARN|ERROR|FATAL): ' "$err" > "$work/logged.txt"; then
          fail "$(basename "$err") has $(wc -l < "$work/logged.txt") logged warnings or errors:"; head -20 "$work/logged.txt"
        fi
      done ;;
    stdout-clean)
      for std in "$out/earlier-stdout.txt" "$out/stdout.txt"; do
        if [ -s "$std" ]; then
          fail "$(basename "$std") is not empty:"; head -20 "$std"
        fi
      done ;;
    db|earlier-db)
      expected="${rest%% *}" query="${rest#* }" database="$out/rodur.db"
      [ "$kind" = db ] || database="$out/earlier-rodur.db"
      got="$(sqlite3 "$database" "$query" 2>&1 || true)"
      [ "$got" = "$expected" ] || fail "$kind: $query gave \"$got\", not \"$expected\"" ;;
    file)
      path="${rest%% *}" text="${rest#* }"
      grep -qF -- "$text" "$work/content/$path" 2>/dev/null || fail "$path does not hold \"$text\"" ;;
    warm|water|foul|bare|glyphs|contrast)
      set -- $rest
      got="$("$probe" "$kind" "$(frame "$1")" "$2" "$3" "$4" "$5")" || got=-1
      [ "$got" -ge "$6" ] || fail "frame $1 at $2,$3 ${4}x$5: $kind $got, less than $6" ;;
    below)
      set -- $rest
      got="$("$probe" "$1" "$(frame "$2")" "$3" "$4" "$5" "$6")" || got=1001
      [ "$got" -le "$7" ] || fail "frame $2 at $3,$4 ${5}x$6: $1 $got, more than $7" ;;
    sound)
      set -- $rest
      got="$("$probe" loudest "$out/output.wav" | cut -d' ' -f1)" || got=-1
      case "$1" in
        at-most) [ "$got" -ge 0 ] && [ "$got" -le "$2" ] || fail "the run's loudest sound is $got, more than $2" ;;
        at-least) [ "$got" -ge "$2" ] || fail "the run's loudest sound is $got, less than $2" ;;
        *) fail "sound wants at-most or at-least, not $1" ;;
      esac ;;
    same)
      set -- $rest
      got="$("$probe" changed "$(frame "$1")" "$(frame "$2")" "$3" "$4" "$5" "$6")" || got=1001
      [ "$got" -le "$7" ] || fail "frames $1 and $2 at $3,$4 ${5}x$6: $got per mille changed, more than $7" ;;
    shape)
      set -- $rest
      got="$("$probe" shape "$(frame "$1")" "$2" "$3" "$4" "$5" "$(frame "$6")" "$7" "$8" "$9" "${10}")" || got=1001
      [ "$got" -le "${11}" ] || fail "frame $1 at $2,$3 ${4}x$5 against frame $6 at $7,$8 ${9}x${10}: shapes differ by $got, more than ${11}" ;;
    changed)
      set -- $rest
      got="$("$probe" changed "$(frame "$1")" "$(frame "$2")" "$3" "$4" "$5" "$6")" || got=-1
      [ "$got" -ge "$7" ] || fail "frames $1 and $2 at $3,$4 ${5}x$6: $got per mille changed, less than $7" ;;
    # Settings of the run, read above.
    ''|'#'*|screens|log|capture-every|single-sample) ;;
    # A misspelt word would otherwise drop its check unseen.
    *) fail "the checks name \"$kind\", which is no check or setting" ;;
  esac
done < "$checks"

if [ "$failed" -ne 0 ]; then
  echo "play $run: the trace:"; cat "$out/trace.txt"
  exit 1
fi
echo "play $run: every check holds"
