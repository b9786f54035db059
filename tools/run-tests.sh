#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the Release suite (GUI tests
# under a virtual X server), the suite again under AddressSanitizer + UndefinedBehaviorSanitizer,
# the concurrency test under ThreadSanitizer, and a bounded run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh
(
    cd build
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 600
)
tools/run-sanitizers.sh
tools/run-fuzz.sh parser 60
tools/run-fuzz.sh state 20
echo "run-tests: every test passed"
