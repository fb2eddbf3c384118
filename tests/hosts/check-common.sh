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
