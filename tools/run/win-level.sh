#!/bin/sh
# win-level.sh <tidewell> <staged content> <event script> <pack> <level name> <level file>
# Plays the level headless in a copy of the content folder (the player database is made
# there from the shipped one) by the event script, and succeeds when the program ends
# cleanly and the level's best score is in the player database afterwards.
set -eu
program="$1" content="$2" events="$3" pack="$4" name="$5" level="$6"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
cd "$work/content"
KORA_INPUT="$events" "$program" --level "$level" > "$work/output.txt" 2>&1 || {
  echo "win-level: $program ended with status $?"; tail -20 "$work/output.txt"; exit 1; }
score="$(sqlite3 .vxapp_user_data/rodur.db \
  "SELECT BestScore FROM LevelInfo WHERE PackName = '$pack' AND Name = '$name'")"
echo "win-level: best score of $name in $pack: ${score:-none}"
[ -n "$score" ] && [ "$score" -gt 0 ]
