#!/usr/bin/env bash
# The longer fault-injection run: every job against panel-sim with about one reply in eight spoilt,
# for KZUL_FAULT_SEEDS seeds each (default 20), in as many parallel parts as the machine has
# cores (KZUL_FAULT_PARTS), and the tally of its outcomes. Uses the dev preset's build folder, which
# scripts/test.sh builds (or KZUL_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KZUL_BUILD_DIR:-build-dev}
seeds=${KZUL_FAULT_SEEDS:-20}
parts=${KZUL_FAULT_PARTS:-$(nproc)}
# Built without the seed count, so that the tests ctest lists stay the short default.
env -u KZUL_FAULT_SEEDS cmake --build "$build" --target e2e_tests panel-sim -j"$(nproc)" >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pids=()
for ((i = 0; i < parts; ++i)); do
  GTEST_TOTAL_SHARDS=$parts GTEST_SHARD_INDEX=$i KZUL_FAULT_SEEDS=$seeds QT_QPA_PLATFORM=offscreen \
    "$build/tests/e2e/e2e_tests" --gtest_filter='Jobs/FaultRun.*' >"$out/part$i" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$out"/part* >"$out/all"
grep -E '^(fault-run|\[  FAILED)' "$out/all" | sort || true
echo "runs: $(grep -c '^fault-run' "$out/all")"
echo "faults injected: $(sed -nE 's/^fault-run .*, ([0-9]+) faults.*/\1/p' "$out/all" | awk '{n += $1} END {print n + 0}')"
for outcome in exact 'gave up' wrong; do
  echo "$outcome: $(grep -c "^fault-run .*: $outcome," "$out/all" || true)"
done
if ((status != 0)); then
  grep -B2 -A30 '^\[  FAILED\|Failure' "$out/all" | head -200
fi
exit $status
