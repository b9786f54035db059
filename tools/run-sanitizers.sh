#!/usr/bin/env bash
# Builds the test suite with clang under AddressSanitizer + UndefinedBehaviorSanitizer and runs
# it, then the concurrency test under ThreadSanitizer. Each sanitizer has its own build folder,
# so the Release build in ./build is untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/sanitizer-build.sh
jobs="$(nproc)"

configure_sanitizer_build address
cmake --build "$SANITIZER_BUILD" --parallel "$jobs"
(
    cd "$SANITIZER_BUILD"
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$jobs" --timeout 900
)

configure_sanitizer_build thread
cmake --build "$SANITIZER_BUILD" --parallel "$jobs" --target thread_tests
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" "$SANITIZER_BUILD/tests/threads/thread_tests"
