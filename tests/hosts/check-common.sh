# What every host check reports through: one "FAIL: reason" or "SKIP: reason"
# line (exit 1 or 77), progress lines, and the tail of a log before a failure.
# Sourced by the check scripts.

SKIP_CODE=77

fail() {
    echo "FAIL: $*"
    exit 1
}

skip() {
    echo "SKIP: $*"
    exit $SKIP_CODE
}

note() {
    echo "-- $*"
}

# Skips the check unless every named program is installed.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool not installed"
    done
}

# Prints the last lines of a log (to stderr) before a failure line.
show_log() {
    [ -f "$1" ] || return 0
    echo "---- last lines of $(basename "$1") ----" >&2
    tail -n "${2:-${SHOW_LOG_LINES:-25}}" "$1" >&2
    echo "----" >&2
}

# Background programs of a check: `start LOG COMMAND...` runs one under a hard time
# limit ($LIMIT seconds; `timeout` passes a signal on and kills 5 s later), remembered
# in PIDS (the newest in LAST_PID); `stop_background` stops them newest first and one
# at a time, then removes $WORK unless $KEEP_WORK is set. Set PIDS=() and WORK= first.
start() {
    local log=$1
    shift
    timeout --kill-after=5 "$LIMIT" "$@" </dev/null >"$log" 2>&1 &
    PIDS+=($!)
    LAST_PID=$!
}

running() {
    kill -0 "$1" 2>/dev/null
}

stop_background() {
    local i
    for (( i = ${#PIDS[@]} - 1; i >= 0; i-- )); do
        [ -n "${PIDS[$i]}" ] || continue
        kill -TERM "${PIDS[$i]}" 2>/dev/null
        wait "${PIDS[$i]}" 2>/dev/null
    done
    PIDS=()
    if [ -n "${WORK:-}" ] && [ -d "$WORK" ]; then
        if [ -n "${KEEP_WORK:-}" ]; then echo "-- kept $WORK" >&2; else rm -rf "$WORK"; fi
    fi
}

# private_work_folder PREFIX: a fresh work folder ($WORK), removed with the background
# programs on exit, holding private user folders (the instrument reads its per-user
# mode file from HOME): without a mode file it starts at the base level.
private_work_folder() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX") || fail "cannot create a temporary folder"
    trap stop_background EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    mkdir -p "$WORK/home" "$WORK/config" "$WORK/cache" "$WORK/runtime"
    chmod 700 "$WORK/runtime"
    export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache" XDG_RUNTIME_DIR="$WORK/runtime"
}
