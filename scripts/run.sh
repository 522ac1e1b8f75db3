#!/usr/bin/env bash
# Installs what is missing, builds and starts the program (edition 2.1 unless KZUL_EDITION=v104).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${KZUL_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target kzul_v21_3w kzul_v104
program="$build/src/app/kzul_v21_3w"
[ "${KZUL_EDITION:-v21}" = v104 ] && program="$build/src/app/kzul_v104"
exec "$program"
