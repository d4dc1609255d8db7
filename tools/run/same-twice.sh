#!/bin/sh
# same-twice.sh [--first <folder>] <tidewell> <staged content> <frame_probe> <run> [tidewell arguments...]
# Plays the run of play.sh twice, the second time pinned to one core (the first that this
# process may run on: core 0 need not be among them), and succeeds when both
# give the same screen trace, frame for frame, and the same captured frames: the virtual clock
# makes a headless run the same however fast the machine is. With --first, the first run is
# the one another test just played and kept there (play.sh's PLAY_OUTPUT), not played again.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
free="$work/free"
if [ "${1:-}" = "--first" ]; then
  free="$2"
  shift 2
fi
run="$4"
if [ "$free" = "$work/free" ]; then
  PLAY_OUTPUT="$free" sh "$here/play.sh" "$@" > "$work/free.txt" 2>&1 || {
    echo "same-twice: the first run of $run failed:"; cat "$work/free.txt"; exit 1; }
elif [ ! -f "$free/trace.txt" ]; then
  echo "same-twice: no first run of $run in $free"; exit 1
fi
allowed="$(taskset -cp $$ | sed 's/.*: *//')"
core="${allowed%%[-,]*}"
PLAY_OUTPUT="$work/pinned" taskset -c "$core" sh "$here/play.sh" "$@" > "$work/pinned.txt" 2>&1 || {
  echo "same-twice: the pinned run of $run failed:"; cat "$work/pinned.txt"; exit 1; }
if ! cmp -s "$free/trace.txt" "$work/pinned/trace.txt"; then
  echo "same-twice: the screen traces of $run differ:"; diff "$free/trace.txt" "$work/pinned/trace.txt" || true
  exit 1
fi
frames="$(ls "$free/frames" | wc -l)"
if [ "$frames" -eq 0 ] || [ "$(ls "$work/pinned/frames" | wc -l)" -ne "$frames" ]; then
  echo "same-twice: $frames frames in the first run, $(ls "$work/pinned/frames" | wc -l) pinned"; exit 1
fi
for frame in "$free"/frames/*.png; do
  name="$(basename "$frame")"
  cmp -s "$frame" "$work/pinned/frames/$name" || { echo "same-twice: $name of $run differs between the runs"; exit 1; }
done
echo "same-twice: $run gives the same trace ($(wc -l < "$free/trace.txt") lines) and the same $frames frames twice"
