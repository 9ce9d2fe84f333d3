#!/usr/bin/env bash
# Runs each test program whole, every test in one process, as the README has
# a developer run a suite. CTest starts a process for each test, so what one
# test leaves behind for the next (a pending action, a setting changed for
# the whole process) shows only here. The programs run side by side, each
# into its own log under <build>/test-programs/; the log of each program
# that fails is printed.
#
#     scripts/run-test-programs.sh [build folder]     # build/ by default
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
logs=$build/test-programs
rm -rf "$logs"
mkdir -p "$logs" "$build/firebird-lock"
export QT_QPA_PLATFORM=offscreen
export FIREBIRD_LOCK=${FIREBIRD_LOCK:-$(cd "$build/firebird-lock" && pwd)}

programs=("$build"/bin/tests_*)
if [ ! -x "${programs[0]}" ]; then
  echo "no test programs in $build/bin: build them first (make test)" >&2
  exit 1
fi
pids=()
for program in "${programs[@]}"; do
  "$program" >"$logs/$(basename "$program").log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!programs[@]}"; do
  name=$(basename "${programs[$i]}")
  if wait "${pids[$i]}"; then
    echo "$name: passed whole ($(grep -m1 -o '[0-9]* tests\? from [0-9]* test suites\? ran' \
      "$logs/$name.log" || echo "no summary"))"
  else
    code=$?
    echo "$name: FAILED when run whole (exit code $code); its output:"
    grep -v 'This plugin does not support' "$logs/$name.log" | tail -n 200
    failed=1
  fi
done
exit $failed
