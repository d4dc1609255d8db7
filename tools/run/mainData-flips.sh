#!/usr/bin/env bash
# mainData-flips.sh <OrvexPlayer> <data folder> <count> [seed] [jobs] [kill seconds]
# Plays the player headless on the data folder with one byte of its mainData inverted, once
# per byte offset: first byte 14 (the data offset's second byte, which moves every object
# 0xFF00 bytes), then count - 1 further offsets drawn from the seed (default 156). Each run
# quits by the exit message at frame 120 and must end by itself before the kill time
# (default 30 s), whatever its status, with no signal and no sanitizer report. jobs runs
# that many players at once (default 1). A line per failing offset; status 1 when any fails.
#
# The CTest test runs 50 flips; the full check runs 1,000 on the release player:
#   tools/run/mainData-flips.sh build/release/PlatformDependent/TALO13Player/OrvexPlayer \
#     build/release/player/Data 1000 156 4
set -u
program="$1" data="$2" count="$3" seed="${4:-156}" jobs="${5:-1}" limit="${6:-30}"
main="$data/mainData"
[ -x "$program" ] && [ -f "$main" ] || { echo "mainData-flips: no player at $program or no $main"; exit 2; }
size="$(stat -c %s "$main")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The offsets, the same for the same seed and size: byte 14, then a linear congruential walk.
offsets=(14)
state="$seed"
while [ "${#offsets[@]}" -lt "$count" ]; do
  state=$(( (state * 1103515245 + 12345) % 2147483648 ))
  offsets+=($(( state % size )))
done

# One folder per job slot: the program beside its "Data" folder, which shares all but mainData.
for ((slot = 0; slot < jobs; ++slot)); do
  folder="$work/slot$slot"
  mkdir -p "$folder/Data"
  cp "$program" "$folder/OrvexPlayer"
  for entry in "$data"/*; do
    [ "$(basename "$entry")" = mainData ] || ln -s "$(cd "$(dirname "$entry")" && pwd)/$(basename "$entry")" "$folder/Data/"
  done
  printf '120 system 3\n' > "$folder/events.txt"
done

# play <slot> <offset>: status 0 when the run ended cleanly; says why not otherwise.
play() {
  local folder="$work/slot$1" offset="$2" byte status
  cp "$main" "$folder/Data/mainData"
  byte="$(od -An -tu1 -j "$offset" -N1 "$main" | tr -d ' ')"
  printf "\\$(printf '%03o' $(( byte ^ 255 )))" | dd of="$folder/Data/mainData" bs=1 seek="$offset" conv=notrunc \
    status=none
  rm -rf "$folder/save"
  # The managed collector scans native stacks: frames moved to the heap would hide its references.
  (cd "$folder" && env -u DISPLAY KORA_FRAME_RATE=0 KORA_INPUT=events.txt KORA_SAVE_DIRECTORY=save \
    EGL_PLATFORM=surfaceless ALSOFT_DRIVERS=null \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_stack_use_after_return=0" \
    timeout -k 5 "$limit" ./OrvexPlayer -nolog > "console$offset.txt" 2>&1)
  status=$?
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "mainData-flips: offset $offset: still running after $limit s"
  elif [ "$status" -ge 128 ]; then
    echo "mainData-flips: offset $offset: ended by signal $(( status - 128 ))"
  elif grep -qE 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer|LeakSanitizer has encountered' "$folder/console$offset.txt"; then
    echo "mainData-flips: offset $offset: sanitizer report"
    grep -m 8 -E 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer|^    #[0-9] ' "$folder/console$offset.txt"
  else
    rm -f "$folder/console$offset.txt"
    return 0
  fi
  tail -5 "$folder/console$offset.txt"
  return 1
}

failed=0
for ((next = 0; next < count; next += jobs)); do
  pids=()
  for ((slot = 0; slot < jobs && next + slot < count; ++slot)); do
    play "$slot" "${offsets[next + slot]}" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || failed=$((failed + 1))
  done
done
echo "mainData-flips: $count flips of $main ($size bytes, seed $seed): $failed failed"
[ "$failed" -eq 0 ]
