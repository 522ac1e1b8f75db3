#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy's checks) over every source of the tree in the dev build's
# compile_commands.json, configuring that build when it is missing; any finding fails the run.
# The build's generated files (moc, uic) are left out. KZUL_TIDY_JOBS: parallel runs (default:
# the cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh clang-tidy
build=build-dev # the dev preset's
[ -f "$build/compile_commands.json" ] || cmake --preset dev >/dev/null
# The forms' headers come from uic; without them the window's sources do not parse.
cmake --build --preset dev --target autogen >/dev/null
tree="$PWD/(src|tools|tests|bench)/"
# -Werror is the build's: the compiler's warnings are judged there, and as errors here they could
# not be told apart from the checks' findings.
run-clang-tidy -p "$build" -j "${KZUL_TIDY_JOBS:-$(nproc)}" -quiet -extra-arg=-Wno-error \
  -header-filter="^$tree" "^$tree" >"$build/tidy.log" 2>&1 && status=0 || status=$?
# run-clang-tidy asks for colours; the findings are listed once each, without them.
sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" | grep -E '(warning|error): ' | sort -u || true
if ((status != 0)); then
  echo "clang-tidy: findings above (the whole output in $build/tidy.log)" >&2
  exit 1
fi
echo "clang-tidy: no findings"
