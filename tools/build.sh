#!/usr/bin/env bash
# Configures and builds everything into ./build (Release).
#   tools/build.sh [BUILD_DIR [BUILD_TYPE [CMAKE_ARGS...]]]
# builds another folder or type; extra arguments go to CMake (the test command
# passes -DZORVEL_WERROR=ON, so that a warning in our own code fails the build).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build}"
build_type="${2:-Release}"
shift $(( $# > 2 ? 2 : $# ))

export CCACHE_BASEDIR="$PWD"
export CCACHE_SLOPPINESS=time_macros
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

log="$build_dir-configure.log"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "$@" > "$log" 2>&1 || { cat "$log"; exit 1; }
rm -f "$log"
cmake --build "$build_dir" --parallel "${BUILD_JOBS:-$(nproc)}"
