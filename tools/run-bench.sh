#!/usr/bin/env bash
# Builds the render benchmarks and prints one table: each case's speed as seconds of audio per
# second of CPU (median of several runs) beside its target. Not part of the test command.
#
#   tools/run-bench.sh [repetitions]      default 5
set -euo pipefail
cd "$(dirname "$0")/.."
reps="${1:-5}"
if [[ ! "$reps" =~ ^[0-9]+$ ]] || [ "$reps" -lt 1 ]; then
    echo "run-bench: repetitions must be a whole number of at least 1" >&2
    exit 2
fi
tools/install-deps.sh
tools/build.sh --target render_bench
out="$(build/bench/render_bench --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true 2>/dev/null)"

target_for () {
    case "$1" in
        preset0Voice) echo "300" ;;
        heaviestDirect) echo "60" ;;
        plainVocoder16) echo "70" ;;
        heaviestVocoder) echo "20" ;;
        preset0Complete) echo "150" ;;
        heaviestChainOverVocoder/48000) echo "10" ;;
        heaviestChainOverVocoder/192000) echo "-" ;;
        *) echo "-" ;;
    esac
}

printf '%-34s %14s %8s\n' "case" "x real time" "target"
printf '%-34s %14s %8s\n' "----" "-----------" "------"
echo "$out" | grep '_median' | while read -r name _; do
    case_name="${name%_median}"
    case_name="${case_name/\/iterations:[0-9]*/}"
    ratio="$(echo "$out" | grep "^${name} " | sed -n 's/.*x_realtime=\([0-9.k]*\).*/\1/p')"
    printf '%-34s %13sx %8s\n' "$case_name" "$ratio" "$(target_for "$case_name")"
done
