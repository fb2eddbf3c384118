#!/usr/bin/env bash
# Builds the instrument three more times with sanitizers, the three builds side by side
# (each compiles the JUCE modules once into its library; ccache keeps rebuilds short),
# then runs what needs them, also side by side:
#   - ThreadSanitizer (gcc): the threading tests: a host thread saving and restoring while
#     the message thread changes patches, state restores on a host thread while an audio
#     thread plays (also with the real editor open: built by the processor, its timer
#     and the message loop running, painted into images and its pages turned; this build
#     has no display, so the editor is a component), the export's render thread;
#   - AddressSanitizer and UndefinedBehaviorSanitizer (clang, one build, also instrumented
#     for libFuzzer): the whole unit suite, and the state and preset fuzzers, each for a
#     bounded time from the committed corpus of crafted inputs, with a dictionary of XML
#     tokens and inputs up to past the largest size each loader accepts;
#   - RealtimeSanitizer (Debian's clang-22): the processing sweep and the other tests that
#     drive the audio path. processBlock and the engine's block are marked non-blocking
#     in that build (engine/Nonblocking.h), so any allocation, lock or blocking system call
#     made inside them stops the run with the call's stack.
# FUZZ_SECONDS sets the time per fuzzer (default 60); FUZZ_SEED its random seed
# (default 1, so a finding in one run is found again by the next; 0 picks a new one).
# SANITIZER_JOBS sets the build jobs of each build (default: the number of processors).
set -uo pipefail
cd "$(dirname "$0")/.."

export CCACHE_BASEDIR="$PWD"
export CCACHE_SLOPPINESS=time_macros
jobs="${SANITIZER_JOBS:-$(nproc)}"
fuzz_seconds="${FUZZ_SECONDS:-60}"
fuzz_seed="${FUZZ_SEED:-1}"
common=(-G Ninja -DZORVEL_BUILD_PLUGINS=OFF -DZORVEL_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
started=$SECONDS

# The tests that run threads against each other (HostThreads.* holds the restores with the
# editor open).
tsan_tests='PluginState.*:ParameterPatches.*:InitPatches.*:LevelSwitch.*:Preset*:HostThreads.*:EditorHook.*:RenderJob.*'
# The tests that drive the audio path: the host sweep and runs, the engine's block loop.
rtsan_tests='Levels/*:HostThreads.*:ParameterText.*:BlockDriver.*:RealtimeGuard.*:ProcessorShell.*'

asan_flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
# JUCE 7.0.5 has a constructor template that clang 22 rejects unless template bodies are
# parsed only where they are used.
rtsan_flags="-fsanitize=realtime -fdelayed-template-parsing"
rtsan_options="halt_on_error=1"
[ -x /usr/lib/llvm-22/bin/llvm-symbolizer ] && rtsan_options+=":external_symbolizer_path=/usr/lib/llvm-22/bin/llvm-symbolizer"

for compiler in clang++ clang++-22; do
    command -v "$compiler" >/dev/null 2>&1 || { echo "== $compiler is missing (tools/install-deps.sh --with-tests installs it)"; exit 1; }
done

elapsed() {
    echo "$(( SECONDS - started )) s"
}

# build NAME DIR CMAKE-ARGS...: configures and builds in the background; the log is DIR.log.
pids=()
names=()
build() {
    local name=$1 dir=$2
    shift 2
    (
        cmake -S . -B "$dir" "${common[@]}" "$@" && cmake --build "$dir" --parallel "$jobs"
    ) > "$dir.log" 2>&1 &
    pids+=($!)
    names+=("$name|$dir.log")
}

# wait_all WHAT: waits for the background jobs; prints the tail of every failed one's log.
wait_all() {
    local what=$1 failed=0 i
    for i in "${!pids[@]}"; do
        if ! wait "${pids[$i]}"; then
            failed=1
            local name="${names[$i]%%|*}" log="${names[$i]#*|}"
            echo "== $name failed ($what); last lines of $log:"
            grep -v '^#[0-9]' "$log" | tail -80
        fi
    done
    pids=()
    names=()
    return $failed
}

echo "== Sanitizer builds: ThreadSanitizer, AddressSanitizer + UndefinedBehaviorSanitizer, RealtimeSanitizer ($(elapsed))"
build "ThreadSanitizer build" build-tsan \
    "-DCMAKE_CXX_FLAGS=-fsanitize=thread" "-DCMAKE_C_FLAGS=-fsanitize=thread" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread"
CC=clang CXX=clang++ build "AddressSanitizer build" build-asan -DZORVEL_BUILD_FUZZERS=ON \
    "-DCMAKE_CXX_FLAGS=$asan_flags" "-DCMAKE_C_FLAGS=$asan_flags"
CC=clang-22 CXX=clang++-22 build "RealtimeSanitizer build" build-rtsan \
    "-DCMAKE_CXX_FLAGS=$rtsan_flags" "-DCMAKE_C_FLAGS=-fsanitize=realtime" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=realtime"
wait_all "build" || exit 1
rm -f build-tsan.log build-asan.log build-rtsan.log
echo "== Sanitizer builds done ($(elapsed))"

# run NAME LOG COMMAND...: one check in the background.
run() {
    local name=$1 log=$2
    shift 2
    echo "== $name"
    "$@" > "$log" 2>&1 &
    pids+=($!)
    names+=("$name|$log")
}

run "ThreadSanitizer: threading tests" build-tsan/tests.log \
    env TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    build-tsan/tests/zorvel-tests --gtest_filter="$tsan_tests"

run "RealtimeSanitizer: audio-path tests" build-rtsan/tests.log \
    env RTSAN_OPTIONS="$rtsan_options" \
    build-rtsan/tests/zorvel-tests --gtest_filter="$rtsan_tests"

# JUCE's singletons outlive the test runner's end, so leak checking stays off.
run "AddressSanitizer + UndefinedBehaviorSanitizer: unit suite" build-asan/tests.log \
    env ASAN_OPTIONS="detect_leaks=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    bash -c "cd build-asan && ctest --output-on-failure --parallel $(( (jobs + 1) / 2 )) --timeout 900 -LE hosts"

# Inputs up to past the largest each loader accepts: a state text of 192 KiB in its
# frame, a preset file of 32 KiB (and a byte-order mark).
max_len_state=262144
max_len_preset=65536

# fuzz TARGET: one fuzzer from a copy of its corpus; prints the failing input in base64,
# so it can be replayed elsewhere: base64 -d > input; "$target" input
fuzz() {
    local target=$1 name kind corpus max_len_var work status=0 artifact
    name="$(basename "$target")"
    kind="${name#zorvel-fuzz-}"
    corpus="fuzz/corpus/$kind"
    max_len_var="max_len_$kind"
    work="$(mktemp -d)"
    cp "$corpus"/* "$work"/ 2>/dev/null || true
    ASAN_OPTIONS="detect_leaks=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$target" -max_total_time="$fuzz_seconds" -seed="$fuzz_seed" -timeout=10 -rss_limit_mb=4096 \
        -max_len="${!max_len_var}" -dict=fuzz/xml.dict -print_final_stats=1 -artifact_prefix="$work/" "$work" || status=$?
    if [ "$status" -ne 0 ]; then
        for artifact in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
            [ -f "$artifact" ] && { echo "== $(basename "$artifact") (base64)"; base64 "$artifact"; }
        done
    fi
    rm -rf "$work"
    return "$status"
}

for target in build-asan/fuzz/zorvel-fuzz-*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    run "$(basename "$target") for ${fuzz_seconds}s" "build-asan/$(basename "$target").log" fuzz "$target"
done

status=0
log_names=("${names[@]}")
wait_all "check" || status=1

# The summary lines of each check that passed.
for entry in "${log_names[@]}"; do
    log="${entry#*|}"
    [ -f "$log" ] || continue
    grep -E '^\[  PASSED  \]|tests passed|^Done [0-9]+ runs|stat::number_of_executed_units' "$log" | sed "s#^#   ${entry%%|*}: #" | tail -2
done
echo "== Sanitizer checks $([ $status -eq 0 ] && echo passed || echo FAILED) ($(elapsed))"
exit $status
