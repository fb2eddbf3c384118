#!/usr/bin/env bash
# Builds the instrument twice more with sanitizers and runs the checks that need them:
#   - ThreadSanitizer (gcc): the state and patch tests, where a host thread saves and
#     restores while the message thread changes patches;
#   - AddressSanitizer and UndefinedBehaviorSanitizer with libFuzzer (clang, one build):
#     the state and preset fuzzers, each for a bounded time from the committed corpus of
#     crafted inputs, with a dictionary of XML tokens and inputs up to past the largest
#     size each loader accepts.
# FUZZ_SECONDS sets the time per fuzzer (default 60); FUZZ_SEED its random seed
# (default 1, so a finding in one run is found again by the next; 0 picks a new one).
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_BASEDIR="$PWD"
export CCACHE_SLOPPINESS=time_macros
jobs="$(nproc)"
fuzz_seconds="${FUZZ_SECONDS:-60}"
fuzz_seed="${FUZZ_SEED:-1}"
common=(-G Ninja -DZORVEL_BUILD_PLUGINS=OFF -DZORVEL_BUILD_BENCHMARKS=OFF)

echo "== ThreadSanitizer build"
cmake -S . -B build-tsan "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS=-fsanitize=thread" "-DCMAKE_C_FLAGS=-fsanitize=thread" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" > build-tsan.log 2>&1 || { cat build-tsan.log; exit 1; }
cmake --build build-tsan --parallel "$jobs" --target zorvel-tests > build-tsan.log 2>&1 || { tail -50 build-tsan.log; exit 1; }
rm -f build-tsan.log
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    build-tsan/tests/zorvel-tests --gtest_filter='PluginState.*:ParameterPatches.*:InitPatches.*:LevelSwitch.*:Preset*'

echo "== libFuzzer build"
sanitizers="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
CC=clang CXX=clang++ cmake -S . -B build-fuzz "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZORVEL_BUILD_TESTS=OFF -DZORVEL_BUILD_FUZZERS=ON \
    "-DCMAKE_CXX_FLAGS=$sanitizers" "-DCMAKE_C_FLAGS=$sanitizers" \
    > build-fuzz.log 2>&1 || { cat build-fuzz.log; exit 1; }
cmake --build build-fuzz --parallel "$jobs" > build-fuzz.log 2>&1 || { tail -50 build-fuzz.log; exit 1; }
rm -f build-fuzz.log

# Inputs up to past the largest each loader accepts: a state text of 192 KiB in its
# frame, a preset file of 32 KiB (and a byte-order mark).
max_len_state=262144
max_len_preset=65536

for target in build-fuzz/fuzz/zorvel-fuzz-*; do
    name="$(basename "$target")"
    kind="${name#zorvel-fuzz-}"
    corpus="fuzz/corpus/$kind"
    max_len_var="max_len_$kind"
    work="$(mktemp -d)"
    cp "$corpus"/* "$work"/ 2>/dev/null || true
    echo "== $name for ${fuzz_seconds}s"
    status=0
    ASAN_OPTIONS="detect_leaks=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$target" -max_total_time="$fuzz_seconds" -seed="$fuzz_seed" -timeout=10 -rss_limit_mb=4096 \
        -max_len="${!max_len_var}" -dict=fuzz/xml.dict -print_final_stats=1 -artifact_prefix="$work/" "$work" > "$work.log" 2>&1 || status=$?
    grep -v '^#[0-9]' "$work.log" | tail -60
    if [ "$status" -ne 0 ]; then
        # The input that failed, so it can be replayed elsewhere: base64 -d > input; "$target" input
        for artifact in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
            [ -f "$artifact" ] && { echo "== $(basename "$artifact") (base64)"; base64 "$artifact"; }
        done
        exit "$status"
    fi
    rm -rf "$work" "$work.log"
done
