#!/bin/bash
# Plays a note through the built LV2 in jalv, outside Ardour: a private JACK
# server with the dummy driver, jalv hosting the instrument, jack_midiseq
# sending a looping note into it and jack_rec recording its outputs. The
# recording must not be silent.
#
# usage: check-jalv.sh [--state STATE_DIR] [--expect-hz HZ] [--keep] BUNDLE_DIR
#
#   --state DIR      jalv loads this saved plug-in state (a folder with a state.ttl,
#                    as Ardour saves one in a session) before it plays
#   --expect-hz HZ   the recording's first pitch must be within a semitone of HZ
#
# Exit status: 0 pass, 1 fail (last line "FAIL: reason"), 77 jalv or JACK missing.

set -u

HOSTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
URI=${ZORVEL_LV2_URI:-https://brimvale.example/plugins/zorvel}
PYTHON=${PYTHON:-python3}
NOTE=60
RATE=48000
# Seconds any one of the background programs may live; the check needs about 10.
LIMIT=${JALV_TIMEOUT:-60}
# Client names of our own are unique (see jack_tool).
CLIENT=zorvel-jalv-$$
SEQUENCER=zorvel-notes-$$
LOCK_FILE="${TMPDIR:-/tmp}/zorvel-jack-tools.lock"

WORK=
KEEP_WORK=
PIDS=()
SHOW_LOG_LINES=15
. "$HOSTS_DIR/check-common.sh"

# jack_tool COMMAND...: runs one of JACK's own tools. They open clients under
# fixed names ("wait", "lsp", "jackrec", ...), and JACK names a client's socket
# in /dev/shm after the client name and user, not the server: two clients of
# one name alive at the same time break each other even on separate servers.
# Checks running in parallel therefore take turns with these tools.
jack_tool() {
    flock -w 60 "$LOCK_FILE" "$@"
}

# wait_for_port PID LOG WHAT PATTERN: waits (10 s) until jack_lsp lists a port matching PATTERN.
wait_for_port() {
    local pid=$1 log=$2 what=$3 pattern=$4 tries=0
    until jack_tool timeout 5 jack_lsp 2>/dev/null | grep -Eq "$pattern"; do
        if ! running "$pid"; then
            show_log "$log"
            fail "$what exited before its ports appeared: $(grep -v -e '^ *$' -e '^Exiting' "$log" | tail -n 1)"
        fi
        tries=$((tries + 1))
        [ $tries -le 50 ] || { show_log "$log"; fail "$what showed no JACK ports within 10 s"; }
        sleep 0.2
    done
}

while [ $# -gt 0 ]; do
    case $1 in
        --keep) KEEP_WORK=1; shift ;;
        --state) [ $# -ge 2 ] || fail "--state needs a folder"; STATE_DIR=$2; shift 2 ;;
        --expect-hz) [ $# -ge 2 ] || fail "--expect-hz needs a frequency"; EXPECT_HZ=$2; shift 2 ;;
        -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
        -*) fail "unknown option $1" ;;
        *) [ -z "${BUNDLE:-}" ] || fail "more than one bundle given"; BUNDLE=$1; shift ;;
    esac
done
[ -n "${BUNDLE:-}" ] || fail "usage: check-jalv.sh [--state STATE_DIR] [--expect-hz HZ] [--keep] BUNDLE_DIR"
STATE_ARGS=()
if [ -n "${STATE_DIR:-}" ]; then
    STATE_DIR=$(cd "$STATE_DIR" 2>/dev/null && pwd) || fail "state folder not found"
    [ -f "$STATE_DIR/state.ttl" ] || fail "$STATE_DIR has no state.ttl"
    STATE_ARGS=(-l "$STATE_DIR")
fi
case ${EXPECT_HZ:-0} in
    ''|*[!0-9.]*) fail "--expect-hz wants a frequency in Hz, got '$EXPECT_HZ'" ;;
esac

require_tools jalv jackd jack_wait jack_lsp jack_connect jack_midiseq jack_rec flock
command -v timeout >/dev/null 2>&1 || fail "timeout (coreutils) is missing"
command -v "$PYTHON" >/dev/null 2>&1 || fail "$PYTHON is not installed"

BUNDLE_GIVEN=$BUNDLE
BUNDLE=$(cd "$BUNDLE" 2>/dev/null && pwd) || fail "bundle folder $BUNDLE_GIVEN not found"
[ -f "$BUNDLE/manifest.ttl" ] || fail "$BUNDLE has no manifest.ttl"

# Private user folders, and only the built bundle on the LV2 search path.
private_work_folder zorvel-jalv
unset WAYLAND_DISPLAY JACK_PROMISCUOUS_SERVER
# No display, and none the plug-in's window system could find by itself (":0.0").
export DISPLAY=:65535
LV2_PATH=$(dirname "$BUNDLE")
export LV2_PATH

# A server of our own, under a name no other check (or user session) uses;
# clients must never start one by themselves.
export JACK_DEFAULT_SERVER="zorvel-check-$$-$RANDOM"
export JACK_NO_START_SERVER=1

start "$WORK/jackd.log" jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r $RATE -p 256
if ! jack_tool timeout 15 jack_wait -w -t 10 >"$WORK/jack_wait.log" 2>&1; then
    show_log "$WORK/jackd.log"
    fail "the JACK dummy server did not come up: $(grep -v '^ *$' "$WORK/jackd.log" | tail -n 1)"
fi
note "JACK server $JACK_DEFAULT_SERVER running (dummy driver, $RATE Hz)"

start "$WORK/jalv.log" jalv -i -x -n "$CLIENT" "${STATE_ARGS[@]}" "$URI"
JALV_PID=$LAST_PID
wait_for_port "$JALV_PID" "$WORK/jalv.log" "jalv" "^$CLIENT:"

# The instrument's MIDI input and audio outputs, by type and direction.
jack_tool timeout 5 jack_lsp -p -t "$CLIENT:" >"$WORK/ports.txt" 2>&1 || fail "jack_lsp could not list the ports of $CLIENT"
ports() {
    awk -v dir="$1" -v type="$2" '
        /^[^ \t]/ { port = $0; next }
        /properties:/ { isdir = index($0, dir ",") > 0; next }
        index($0, type) > 0 && isdir { print port }
    ' "$WORK/ports.txt"
}
MIDI_IN=$(ports input midi | head -n 1)
AUDIO_OUT=$(ports output audio)
[ -n "$MIDI_IN" ] || fail "jalv shows no MIDI input port for the instrument ($(tr '\n\t' '  ' <"$WORK/ports.txt"))"
[ -n "$AUDIO_OUT" ] || fail "jalv shows no audio output port for the instrument"
note "jalv ports: MIDI in $MIDI_IN, audio out $(echo "$AUDIO_OUT" | paste -sd ' ' -)"

# Note NOTE held for 1 s at the start of a 2 s loop: any 3 s of recording holds a note-on.
start "$WORK/midiseq.log" jack_midiseq "$SEQUENCER" $((2 * RATE)) 0 $NOTE $RATE
SEQ_PID=$LAST_PID
wait_for_port "$SEQ_PID" "$WORK/midiseq.log" "jack_midiseq" "^$SEQUENCER:"
jack_tool timeout 5 jack_connect "$SEQUENCER:out" "$MIDI_IN" >"$WORK/connect.log" 2>&1 \
    || fail "jack_connect $SEQUENCER:out $MIDI_IN failed: $(tail -n 1 "$WORK/connect.log")"

# shellcheck disable=SC2086  # one argument per port
if ! jack_tool timeout --kill-after=5 20 jack_rec -f "$WORK/jalv.wav" -d 3 -b 32 $AUDIO_OUT >"$WORK/jack_rec.log" 2>&1; then
    show_log "$WORK/jack_rec.log"
    fail "jack_rec did not record the instrument"
fi
running "$JALV_PID" || { show_log "$WORK/jalv.log"; fail "jalv exited while the note played"; }
[ -s "$WORK/jalv.wav" ] || fail "jack_rec wrote no file"

EXPECT_ARGS=(--expect-sound)
[ -z "${EXPECT_HZ:-}" ] || EXPECT_ARGS+=(--expect-hz "$EXPECT_HZ")
out=$("$PYTHON" "$HOSTS_DIR/hostcheck.py" analyse "$WORK/jalv.wav" "${EXPECT_ARGS[@]}")
rc=$?
note "jalv recording of note $NOTE: $(echo "$out" | head -n 1)"
[ $rc -eq 0 ] || fail "jalv recording: $(echo "$out" | tail -n 1 | sed 's/^FAIL: //')"

echo "ok: jalv plays the LV2 ($URI)${STATE_DIR:+ from the saved state} on a private JACK server and it sounds${EXPECT_HZ:+ at $EXPECT_HZ Hz}"
