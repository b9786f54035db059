#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. GUI tests need a display,
# so the whole suite runs under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh
cd build
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 600
