#!/usr/bin/env bash
# Paints the editor headless under Xvfb, in each interface language, with the test that keeps the
# pictures (fonts pinned, a private settings folder), and copies them here.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh --target panel_tests
(cd build && xvfb-run -a -s "-screen 0 1280x1024x24" \
    ./tests/editor/panel_tests --gtest_filter='EditorPicture.WholeEditorInEachLanguage')
cp build/test-artefacts/editor-en.png docs/editor-en.png
cp build/test-artefacts/editor-sv.png docs/editor-sv.png
