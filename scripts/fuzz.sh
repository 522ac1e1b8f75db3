#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of their own, and fuzzes each for a bounded time (KZUL_FUZZ_SECONDS each, default
# 60): the configuration image parser, first on a few whole images from outside (nothing, blank
# memory, noise); then the reply path, from one input per job and reply code with the simulated
# panel's own answers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh clang libclang-rt-dev

build=build-fuzz # the fuzz preset's
seconds=${KZUL_FUZZ_SECONDS:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_config_image fuzz_reply_path -j"$(nproc)"

fuzzer="$build/tests/fuzz/fuzz_config_image"
images="$build/fuzz-images"
corpus="$build/fuzz-corpus/config_image"
mkdir -p "$images" "$corpus"
head -c 45952 /dev/zero >"$images/zeros.bin"
head -c 45952 /dev/zero | tr '\0' '\377' >"$images/blank.bin"
head -c 45952 /dev/urandom >"$images/noise.bin"
"$fuzzer" -artifact_prefix="$build/" "$images"/*.bin
"$fuzzer" -artifact_prefix="$build/" -max_total_time="$seconds" -max_len=45952 -timeout=10 -print_final_stats=1 "$corpus"

# The whole program runs in it: leaks are looked for by the sanitizer run of every test instead,
# where each test's end is a clean point to look.
fuzzer="$build/tests/fuzz/fuzz_reply_path"
corpus="$build/fuzz-corpus/reply_path"
mkdir -p "$corpus"
# Short allocation stacks and a small quarantine: each run makes and frees much, and these take
# a third of the time at their defaults.
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=max_malloc_fill_size=0:malloc_context_size=2:quarantine_size_mb=16
KZUL_REPLY_SEEDS="$corpus" "$fuzzer" -artifact_prefix="$build/" -detect_leaks=0 -runs=0 "$corpus"
"$fuzzer" -artifact_prefix="$build/" -detect_leaks=0 -max_total_time="$seconds" -timeout=30 -print_final_stats=1 "$corpus"
