#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer (leak checking included) and UndefinedBehaviorSanitizer
# in a build folder of its own and runs every test under them: any memory error, leak or undefined
# behaviour fails the test that meets it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KZUL_SANITIZE_BUILD_DIR:-build-sanitize}
# Warnings are the ordinary build's to judge: the instrumented code makes g++ see false ones.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZUL_SANITIZE=ON -DKZUL_WERROR=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  LSAN_OPTIONS=suppressions="$OLDPWD/scripts/lsan.supp":print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600
