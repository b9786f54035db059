#!/usr/bin/env bash
# Installs what is missing, builds the Release plug-in and starts the standalone application.
# Without a display it says so, and renders factory preset 0 singing over a held chord to a WAV
# file instead, so the sound can still be heard.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh --target BORVINGE_All borvinge-render
app=build/BORVINGE_artefacts/Release/Standalone/BORVINGE
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "BORVINGE needs a graphical display to open its window, and this session has none (DISPLAY is not set)." >&2
    wav="$PWD/build/borvinge-preset0.wav"
    echo "Rendering factory preset 0 over a held C minor chord instead..." >&2
    build/borvinge-render --preset 0 --notes 48,51,55 --seconds 8 --out "$wav" >&2
    echo "Listen to: $wav" >&2
    exit 1
fi
exec "$app"
