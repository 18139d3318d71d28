#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs all tests, twice:
# once optimised (build/) and once with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), so that a memory error in a
# reader of patient data fails the run. Then two more stages: every fuzz
# target (clang, libFuzzer, build-fuzz/) runs 20 s on its generated seeds,
# and any finding fails the run; the worker-thread tests (ctest label
# velmora_tsan) run under ThreadSanitizer (build-tsan/).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WARNINGS_AS_ERRORS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
  -DVELMORA_BUILD_BENCHMARKS=OFF -DVELMORA_WARNINGS_AS_ERRORS=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Fuzz stage: every reader of outside bytes, 20 s a target, several at once.
scripts/fuzz.sh --time 20 --jobs "$jobs"

# ThreadSanitizer stage: the worker-thread tests only.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TSAN=ON \
  -DVELMORA_BUILD_GUI=OFF -DVELMORA_BUILD_BENCHMARKS=OFF -DVELMORA_WARNINGS_AS_ERRORS=ON
cmake --build build-tsan --target tsan_tests -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -L velmora_tsan -j "$jobs"
