#!/usr/bin/env bash
# Refreshes the README's screenshots of the window (docs/window-base.png and
# docs/window-cat.png, both at 100 %) from the window tests, which open the real
# editor under Xvfb and save what the X server shows. Run after a change of the look:
#   tools/make_screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build}"
cmake --build "$build_dir" --target zorvel-window-tests --parallel "${BUILD_JOBS:-$(nproc)}"

shots="$build_dir/screenshots"
rm -rf "$shots"
tests/window/run-with-xvfb.sh "$build_dir/tests/zorvel-window-tests" --screenshots "$shots" \
    --gtest_filter='EditorWindow.OpensAtEverySizeAndLevel*'

mkdir -p docs
cp "$shots/editor-base-100.png" docs/window-base.png
cp "$shots/editor-cat-100.png" docs/window-cat.png
echo "docs/window-base.png and docs/window-cat.png refreshed"
