#!/usr/bin/env bash
# Builds one libFuzzer target with AddressSanitizer and UndefinedBehaviorSanitizer in ./build-asan
# and runs it for a bounded time from its committed seed corpus. Any crash, sanitizer report or
# broken invariant fails the script.
#
#   tools/run-fuzz.sh [name] [seconds]     name: fuzz/<name>_fuzz.cpp (default parser), seconds: 60
#
# New inputs the fuzzer finds go to build-asan/corpus/<name>; the committed seeds stay untouched.
set -euo pipefail
cd "$(dirname "$0")/.."

name="${1:-parser}"
seconds="${2:-60}"
if [[ ! "$name" =~ ^[a-z0-9_]+$ ]] || [[ ! -f "fuzz/${name}_fuzz.cpp" ]]; then
    echo "run-fuzz: no fuzz target named '$name' (expected fuzz/<name>_fuzz.cpp)" >&2
    exit 2
fi
if [[ ! "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "run-fuzz: the time must be a whole number of seconds" >&2
    exit 2
fi

tools/install-deps.sh

source tools/sanitizer-build.sh
configure_sanitizer_build address
cmake --build "$SANITIZER_BUILD" --parallel "${FUZZ_JOBS:-$(nproc)}" --target "${name}_fuzz"

work="$SANITIZER_BUILD/corpus/$name"
mkdir -p "$work"
seeds="fuzz/corpus/$name"
[ -d "$seeds" ] || seeds=""

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
"$SANITIZER_BUILD/fuzz/${name}_fuzz" "$work" ${seeds:+"$seeds"} \
    -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$SANITIZER_BUILD/${name}-" -print_final_stats=1
echo "run-fuzz: $name ran ${seconds} s without a finding"
