#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test (the dev
# preset); then builds and runs everything once more under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, and fuzzes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# A clone in another folder takes what an earlier run compiled from ccache: paths inside the tree
# are hashed relative to it, and the build folder that debug information names is left out.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
cmake --preset dev
cmake --build --preset dev -j"$(nproc)"
ctest --preset dev -j"$(nproc)"
scripts/sanitize.sh
scripts/fuzz.sh
