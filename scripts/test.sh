#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test; then
# builds and runs everything once more under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, and fuzzes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${KZUL_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZUL_WERROR=ON
cmake --build "$build" -j"$(nproc)"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300)
scripts/sanitize.sh
scripts/fuzz.sh
