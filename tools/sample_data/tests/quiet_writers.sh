#!/bin/sh
# quiet_writers.sh <writer>...: each writer writes its folder into a scratch one and prints
# nothing: a line from one is a shader it could not parse as the player will, or a fault.
set -u
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for writer in "$@"; do
  name="$(basename "$writer")"
  if ! "$writer" "$work/$name" > "$work/$name.out" 2>&1; then
    echo "$name failed:"; cat "$work/$name.out"; status=1; continue
  fi
  if [ -s "$work/$name.out" ]; then
    echo "$name printed:"; cat "$work/$name.out"; status=1
  fi
done
[ "$status" -eq 0 ] && echo "every writer wrote its folder and printed nothing"
exit "$status"
