#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the sanitizer and
# fuzzing checks first, then the whole suite with CTest, the real-host checks included.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh --with-tests
tools/build.sh
tools/sanitizer-checks.sh

cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
