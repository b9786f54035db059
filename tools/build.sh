#!/usr/bin/env bash
# Configures (once) and builds ./build (Release); arguments go to `cmake --build`, so one target
# is `--target NAME`. The framework is compiled once per build folder; later runs only rebuild what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build --parallel "$(nproc)" "$@"
