#!/usr/bin/env bash
# Builds the test suite with clang under AddressSanitizer + UndefinedBehaviorSanitizer and runs
# it, then builds the concurrency test under ThreadSanitizer and runs that. Each sanitizer has
# its own build folder, so the Release build in ./build is untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
jobs="$(nproc)"

configure () { # folder, flags, extra cmake arguments...
    local folder="$1" flags="$2"
    shift 2
    if [ ! -f "$folder/build.ninja" ]; then
        CC=clang CXX=clang++ cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
            -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
            -DBORVINGE_BUILD_PLUGIN=OFF -DBORVINGE_BUILD_BENCH=OFF "$@"
    fi
}

common="-O1 -g -fno-omit-frame-pointer"

configure build-asan "$common -fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake --build build-asan --parallel "$jobs"
(
    cd build-asan
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$jobs" --timeout 900
)

configure build-tsan "$common -fsanitize=thread"
cmake --build build-tsan --parallel "$jobs" --target thread_tests
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" build-tsan/tests/threads/thread_tests
