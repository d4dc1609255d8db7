#!/bin/sh
# broken-level-files.sh <levelview> <staged content>
# A level whose image is cut short or empty, or whose metafile is broken, still loads in the
# world (without ground or objects); levelview must say why on standard error and fail
# instead of writing a plausible empty frame.
set -eu
program="$1" content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
levels="$work/content/Levels"
for case in truncated-image empty-image broken-metafile; do
  cp "$content/Levels/first_dig.png" "$levels/first_dig.png"
  cp "$content/Levels/first_dig.xml" "$levels/first_dig.xml"
  case "$case" in
    truncated-image)
      head -c 200 "$content/Levels/first_dig.png" > "$levels/first_dig.png"
      expected="level image /Levels/first_dig.png could not be read" ;;
    empty-image)
      : > "$levels/first_dig.png"
      expected="level image /Levels/first_dig.png could not be read" ;;
    broken-metafile)
      echo "<Level/>" > "$levels/first_dig.xml"
      expected="level metafile /Levels/first_dig.xml is missing or broken" ;;
  esac
  status=0
  "$program" "$work/content" first_dig "$work" 2 > "$work/output.txt" 2> "$work/errors.txt" || status=$?
  if [ "$status" -eq 0 ]; then
    echo "broken-level-files: $case: levelview exited 0"; cat "$work/errors.txt"; exit 1
  fi
  if ! grep -qF "$expected" "$work/errors.txt"; then
    echo "broken-level-files: $case: standard error lacks \"$expected\":"; cat "$work/errors.txt"; exit 1
  fi
  echo "broken-level-files: $case: status $status, \"$expected\""
done
