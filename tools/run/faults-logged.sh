#!/bin/sh
# faults-logged.sh <tidewell> <staged content>
# What the play-through runs' "log-clean" check rests on: a level started with one picture, one
# text key and one layout taken out of the content logs each of them, by name, at warning or
# worse, and standard output stays empty.
set -eu
program="$1" content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
rm "$work/content/Textures/UI/hud_pause.png" "$work/content/Data/textureSettings.xml"
grep -v '^LN_FIRST_DIG	' "$content/Script/CD.txt" > "$work/content/Script/CD.txt"
echo "300 system 3" > "$work/events.txt"
status=0
(cd "$work/content" && VORLANE_LOG=warn KORA_INPUT="$work/events.txt" "$program" --level /Levels/first_dig.png \
  > "$work/output.txt" 2> "$work/errors.txt") || status=$?
if [ "$status" -ne 0 ]; then
  echo "faults-logged: $program ended with status $status"; tail -20 "$work/errors.txt"; exit 1
fi
failed=0
for expected in \
  "WARN: FAILED TO FIND TEXTURE: /Textures/UI/hud_pause.png" \
  "WARN: SpriteBatch - drew the text \"LN_FIRST_DIG*S*\"" \
  "ERROR: XML file Data/textureSettings.xml could not be read"; do
  if ! grep -qF "$expected" "$work/errors.txt"; then
    echo "faults-logged: standard error lacks \"$expected\""; failed=1
  fi
done
if [ -s "$work/output.txt" ]; then
  echo "faults-logged: standard output is not empty:"; head -20 "$work/output.txt"; failed=1
fi
if [ "$failed" -ne 0 ]; then
  echo "faults-logged: standard error was:"; head -40 "$work/errors.txt"; exit 1
fi
echo "faults-logged: the missing picture, text key and settings file are each logged by name"
