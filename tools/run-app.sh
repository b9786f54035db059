#!/usr/bin/env bash
# Installs what is missing, builds the Release plug-in and starts the standalone application.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh --target BORVINGE_All
app=build/BORVINGE_artefacts/Release/Standalone/BORVINGE
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "BORVINGE needs a graphical display to open its window, and this session has none (DISPLAY is not set)." >&2
    echo "Built: $app" >&2
    exit 1
fi
exec "$app"
