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

# JACK, for the checks that play through jalv: a private server with the dummy driver
# (no sound card, no realtime rights) under a name no other check or user session
# uses, which clients never start by themselves.
LOCK_FILE="${TMPDIR:-/tmp}/zorvel-jack-tools.lock"

# jack_tool COMMAND...: runs one of JACK's own tools. They open clients under
# fixed names ("wait", "lsp", "jackrec", ...), and JACK names a client's socket
# in /dev/shm after the client name and user, not the server: two clients of
# one name alive at the same time break each other even on separate servers.
# Checks running in parallel therefore take turns with these tools.
jack_tool() {
    flock -w 60 "$LOCK_FILE" "$@"
}

# start_private_jack PREFIX RATE: starts the server (a background program of the check,
# log in $WORK/jackd.log) and waits until it answers.
start_private_jack() {
    export JACK_DEFAULT_SERVER="$1-$$-$RANDOM"
    export JACK_NO_START_SERVER=1
    start "$WORK/jackd.log" jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r "$2" -p 256
    if ! jack_tool timeout 15 jack_wait -w -t 10 >"$WORK/jack_wait.log" 2>&1; then
        show_log "$WORK/jackd.log"
        fail "the JACK dummy server did not come up: $(grep -v '^ *$' "$WORK/jackd.log" | tail -n 1)"
    fi
    note "JACK server $JACK_DEFAULT_SERVER running (dummy driver, $2 Hz)"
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

# instrument_ports CLIENT: the MIDI input ($MIDI_IN) and the audio outputs ($AUDIO_OUT, one a
# line) of the JACK client jalv made for the instrument, by type and direction.
instrument_ports() {
    jack_tool timeout 5 jack_lsp -p -t "$1:" >"$WORK/ports.txt" 2>&1 || fail "jack_lsp could not list the ports of $1"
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
}

# start_note_loop NAME RATE NOTE: jack_midiseq NAME plays NOTE for 1 s at the start of a 2 s
# loop (any 3 s of recording holds a note-on); waits for its port.
start_note_loop() {
    start "$WORK/midiseq.log" jack_midiseq "$1" $((2 * $2)) 0 "$3" "$2"
    wait_for_port "$LAST_PID" "$WORK/midiseq.log" "jack_midiseq" "^$1:"
}

# connect_ports FROM TO
connect_ports() {
    jack_tool timeout 5 jack_connect "$1" "$2" >"$WORK/connect.log" 2>&1 \
        || fail "jack_connect $1 $2 failed: $(tail -n 1 "$WORK/connect.log")"
}

# record_instrument FILE SECONDS: records the ports in $AUDIO_OUT into FILE.
record_instrument() {
    # shellcheck disable=SC2086  # one argument per port
    if ! jack_tool timeout --kill-after=5 $(($2 + 17)) jack_rec -f "$1" -d "$2" -b 32 $AUDIO_OUT >"$WORK/jack_rec.log" 2>&1; then
        show_log "$WORK/jack_rec.log"
        fail "jack_rec did not record the instrument"
    fi
    [ -s "$1" ] || fail "jack_rec wrote no file"
}
