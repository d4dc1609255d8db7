#!/bin/sh
# log-on-stderr.sh <tidewell> <staged content>
# The game logs to nobody unless asked: with VORLANE_LOG=error the world's error about a level
# image cut short is on standard error, without it standard error does not carry it.
set -eu
program="$1" content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
head -c 200 "$content/Levels/first_dig.png" > "$work/content/Levels/first_dig.png"
echo "30 system 3" > "$work/events.txt"
expected="level image /Levels/first_dig.png could not be read"
cd "$work/content"
for asked in error ""; do
  status=0
  VORLANE_LOG="$asked" KORA_INPUT="$work/events.txt" "$program" --level /Levels/first_dig.png \
    > "$work/output.txt" 2> "$work/errors.txt" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "log-on-stderr: VORLANE_LOG=$asked: $program ended with status $status"; tail -20 "$work/errors.txt"; exit 1
  fi
  if [ -n "$asked" ] && ! grep -qF "$expected" "$work/errors.txt"; then
    echo "log-on-stderr: VORLANE_LOG=$asked: standard error lacks \"$expected\":"; tail -20 "$work/errors.txt"; exit 1
  fi
  if [ -z "$asked" ] && grep -qF "$expected" "$work/errors.txt" "$work/output.txt"; then
    echo "log-on-stderr: without VORLANE_LOG the log was printed"; exit 1
  fi
done
echo "log-on-stderr: the world's error is printed only when VORLANE_LOG asks"
