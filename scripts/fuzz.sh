#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of their own, runs each on a few whole images from outside (nothing, blank memory,
# noise), then fuzzes it for a bounded time (KZUL_FUZZ_SECONDS, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh clang libclang-rt-dev

build=${KZUL_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${KZUL_FUZZ_SECONDS:-60}
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKZUL_FUZZ=ON -DKZUL_WERROR=ON >/dev/null
cmake --build "$build" --target fuzz_config_image -j"$(nproc)"

fuzzer="$build/tests/fuzz/fuzz_config_image"
images="$build/fuzz-images"
corpus="$build/fuzz-corpus/config_image"
mkdir -p "$images" "$corpus"
head -c 45952 /dev/zero >"$images/zeros.bin"
head -c 45952 /dev/zero | tr '\0' '\377' >"$images/blank.bin"
head -c 45952 /dev/urandom >"$images/noise.bin"
"$fuzzer" -artifact_prefix="$build/" "$images"/*.bin
"$fuzzer" -artifact_prefix="$build/" -max_total_time="$seconds" -max_len=45952 -timeout=10 -print_final_stats=1 "$corpus"
