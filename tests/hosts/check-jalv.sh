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

WORK=
KEEP_WORK=
PIDS=()
SHOW_LOG_LINES=15
. "$HOSTS_DIR/check-common.sh"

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

start_private_jack zorvel-check $RATE

start "$WORK/jalv.log" jalv -i -x -n "$CLIENT" "${STATE_ARGS[@]}" "$URI"
JALV_PID=$LAST_PID
wait_for_port "$JALV_PID" "$WORK/jalv.log" "jalv" "^$CLIENT:"

# The instrument's MIDI input and audio outputs, by type and direction.
instrument_ports "$CLIENT"
note "jalv ports: MIDI in $MIDI_IN, audio out $(echo "$AUDIO_OUT" | paste -sd ' ' -)"

start_note_loop "$SEQUENCER" $RATE $NOTE
connect_ports "$SEQUENCER:out" "$MIDI_IN"
record_instrument "$WORK/jalv.wav" 3
running "$JALV_PID" || { show_log "$WORK/jalv.log"; fail "jalv exited while the note played"; }

EXPECT_ARGS=(--expect-sound)
[ -z "${EXPECT_HZ:-}" ] || EXPECT_ARGS+=(--expect-hz "$EXPECT_HZ")
out=$("$PYTHON" "$HOSTS_DIR/hostcheck.py" analyse "$WORK/jalv.wav" "${EXPECT_ARGS[@]}")
rc=$?
note "jalv recording of note $NOTE: $(echo "$out" | head -n 1)"
[ $rc -eq 0 ] || fail "jalv recording: $(echo "$out" | tail -n 1 | sed 's/^FAIL: //')"

echo "ok: jalv plays the LV2 ($URI)${STATE_DIR:+ from the saved state} on a private JACK server and it sounds${EXPECT_HZ:+ at $EXPECT_HZ Hz}"
