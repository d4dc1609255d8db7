#!/usr/bin/env bash
# ./dev deps --check names what is missing and exits 1, and exits 0 when nothing is.
# Usage: DepsCheckTest.sh <repository root> <scratch folder>
set -uo pipefail
root="$1"
scratch="$2"
failures=0

expect() {
  local name="$1" want_status="$2" want_text="$3" lists="$4"
  local output status
  output="$(DEV_PACKAGE_LISTS="$lists" "$root/dev" deps --check 2>&1)"
  status=$?
  if [ "$status" -ne "$want_status" ] || ! grep -qF -- "$want_text" <<<"$output"; then
    echo "FAIL $name: status $status (want $want_status), output: $output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

rm -rf "$scratch"
mkdir -p "$scratch/unknown" "$scratch/empty"
cat > "$scratch/unknown/test.txt" <<'LIST'
# a package Debian does not have, between two that are installed
bash
no-such-package-for-the-check
coreutils
LIST

expect "a missing package is listed" 1 "missing: no-such-package-for-the-check" "$scratch/unknown"
expect "the project's lists are installed" 0 "every package is installed" "$root/tools/packages"
expect "no lists at all" 0 "every package is installed" "$scratch/empty"

echo "$((3 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
