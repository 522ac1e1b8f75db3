#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer (leak checking included) and UndefinedBehaviorSanitizer
# in a build folder of its own (build-asan) and runs every test under them: any memory error, leak
# or undefined behaviour fails the test that meets it. The asan presets hold the options.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)"
