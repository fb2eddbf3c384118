#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the sanitizer and
# fuzzing checks first, then the whole suite with CTest, the real-host checks included.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh --with-tests
tools/build.sh
tools/sanitizer-checks.sh

cd build
# A failing test runs once more before it counts: the real hosts are outside programs under load.
ctest --output-on-failure --parallel "$(nproc)" --timeout 900 --repeat until-pass:2
