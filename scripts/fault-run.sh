#!/usr/bin/env bash
# The longer fault-injection run: every job against panel-sim with about one reply in ten spoilt,
# for KZUL_FAULT_SEEDS seeds each (default 20), and the tally of its outcomes. Uses the build
# folder of scripts/test.sh (KZUL_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KZUL_BUILD_DIR:-build}
seeds=${KZUL_FAULT_SEEDS:-20}
cmake --build "$build" --target e2e_tests -j"$(nproc)" >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
KZUL_FAULT_SEEDS=$seeds QT_QPA_PLATFORM=offscreen "$build/tests/e2e/e2e_tests" --gtest_filter='Jobs/FaultRun.*' \
  | tee "$out" | grep -E '^(fault-run|\[  FAILED|\[  PASSED)' || status=$?
echo "runs: $(grep -c '^fault-run' "$out")"
echo "faults injected: $(grep '^fault-run' "$out" | sed -E 's/.*, ([0-9]+) faults.*/\1/' | paste -sd+ | bc)"
for outcome in exact 'gave up' wrong; do
  echo "$outcome: $(grep -c "^fault-run .*: $outcome," "$out" || true)"
done
grep -q '^\[  PASSED' "$out" && ! grep -q '^\[  FAILED' "$out" || exit 1
exit $status
