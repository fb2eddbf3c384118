#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test:
#   - the Release build with warnings as errors in our own code;
#   - beside everything that follows, the leak check: the editor opened and closed 100
#     times while the engine renders, under valgrind (no block may be lost);
#   - beside the sanitizer checks, a Debug build whose unit tests run with JUCE's
#     assertions on;
#   - the sanitizer builds and their checks (tools/sanitizer-checks.sh): ThreadSanitizer
#     over the threading tests, AddressSanitizer with UndefinedBehaviorSanitizer over the
#     whole unit suite and both fuzzers, the realtime sanitizer over the processing sweep;
#   - the real-host checks (label "hosts"), each retried once: they drive outside
#     programs under load (among them the editor in jalv.gtk3, in the Standalone and in
#     our VST3 test host, each on a private Xvfb display);
#   - last, the Release unit tests, not retried: a unit test that fails, fails (the window
#     tests among them: the editor in real windows on a private Xvfb display).
set -uo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
failed=()
started=$SECONDS
elapsed() {
    echo "$(( SECONDS - started )) s"
}

# await JOB NAME LOG SUMMARY_PATTERN TAIL_LINES: waits for a background job; on success
# prints the log's summary line, on failure counts NAME as failed and shows the log's end.
await() {
    if wait "$1"; then
        echo "== $2 passed ($(elapsed))"
        grep -E "$4" "$3" | tail -1
    else
        failed+=("$2")
        echo "== $2 failed:"
        tail -"$5" "$3"
    fi
}

tools/install-deps.sh --with-tests || exit 1
tools/build.sh build Release -DZORVEL_WERROR=ON || exit 1
echo "== Release build done ($(elapsed))"

echo "== Leak check (valgrind, in the background, log in build-leaks.log)"
valgrind --leak-check=full --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
    --error-exitcode=9 build/tests/zorvel-tests --gtest_filter='EditorConstruction.OpeningAndClosingManyTimesWhileTheEngineRuns' \
    > build-leaks.log 2>&1 &
leak_job=$!

echo "== Debug build and unit tests (in the background, log in build-debug.log)"
(
    BUILD_JOBS=$(( (jobs + 1) / 2 )) nice tools/build.sh build-debug Debug -DZORVEL_WERROR=ON \
        -DZORVEL_BUILD_PLUGINS=OFF -DZORVEL_BUILD_BENCHMARKS=OFF &&
    cd build-debug &&
    ctest --output-on-failure --parallel $(( (jobs + 1) / 2 )) --timeout 900 -LE hosts
) > build-debug.log 2>&1 &
debug_job=$!

tools/sanitizer-checks.sh || failed+=("sanitizer checks")
echo "== Sanitizer checks done ($(elapsed))"

(cd build && ctest --output-on-failure --parallel "$jobs" --timeout 900 -L hosts --repeat until-pass:2) || failed+=("real-host checks")
echo "== Real-host checks done ($(elapsed))"

await "$debug_job" "Debug build and unit tests" build-debug.log "tests passed|tests failed" 150

(cd build && ctest --output-on-failure --parallel "$jobs" --timeout 900 -LE hosts) || failed+=("Release unit tests")
echo "== Release unit tests done ($(elapsed))"

await "$leak_job" "Leak check" build-leaks.log "definitely lost|All heap blocks were freed" 80

if [ ${#failed[@]} -ne 0 ]; then
    printf 'FAILED: %s\n' "${failed[@]}"
    exit 1
fi
