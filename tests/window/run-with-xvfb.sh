#!/bin/bash
# Runs a command with a private X server: Xvfb chooses a free display itself (so
# checks running side by side never race for one), the command gets it as DISPLAY,
# and the server stops when the command ends. Exit status: the command's, or 77 when
# Xvfb is not installed.
#
#   run-with-xvfb.sh COMMAND [ARGS...]

set -u
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: Xvfb not installed"; exit 77; }
[ $# -gt 0 ] || { echo "usage: run-with-xvfb.sh COMMAND [ARGS...]" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zorvel-xvfb.XXXXXX") || exit 1
Xvfb -displayfd 9 -screen 0 1600x900x24 -nolisten tcp 9>"$work/display" >"$work/xvfb.log" 2>&1 </dev/null &
xvfb=$!
stop() {
    kill -TERM "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap stop EXIT

for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start"; exit 1; }
    sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb named no display within 10 s"; exit 1; }

DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
"$@"
