#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test, the real-host
# checks included.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh --with-tests
tools/build.sh

cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
