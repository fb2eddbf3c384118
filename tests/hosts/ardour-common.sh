# Shared pieces of the headless Ardour checks. Sourced by check-ardour.sh and
# check-render.sh; expects HOSTS_DIR (this folder) to be set.
#
# Everything runs in a private temporary folder: own HOME and XDG folders (so
# no user configuration or plug-in cache leaks in), no display, the "None
# (Dummy)" audio backend, and every Ardour process under `timeout`.

ARDOUR_LIB_DIR=${ARDOUR_LIB_DIR:-/usr/lib/ardour7}
ARDOUR_LUA=${ARDOUR_LUA:-ardour7-lua}
ARDOUR_EXPORT=${ARDOUR_EXPORT:-ardour7-export}
VST3_SCANNER=${VST3_SCANNER:-$ARDOUR_LIB_DIR/ardour-vst3-scanner}
PYTHON=${PYTHON:-python3}
HOSTCHECK="$HOSTS_DIR/hostcheck.py"
LV2_URI=${ZORVEL_LV2_URI:-https://brimvale.example/plugins/zorvel}

# Seconds allowed for one Ardour process.
ARDOUR_TIMEOUT=${ARDOUR_TIMEOUT:-45}

. "$HOSTS_DIR/check-common.sh"

WORK=

cleanup_work() {
    if [ -n "$WORK" ] && [ -d "$WORK" ]; then
        if [ -n "${KEEP_WORK:-}" ]; then
            echo "-- kept $WORK" >&2
        else
            rm -rf "$WORK"
        fi
    fi
}

require_python() {
    command -v "$PYTHON" >/dev/null 2>&1 || fail "$PYTHON is not installed (needed to compare and analyse)"
}

# Ardour is optional on developer machines: without it the check is skipped.
require_ardour() {
    command -v "$ARDOUR_LUA" >/dev/null 2>&1 || skip "$ARDOUR_LUA not installed"
    [ -x "$VST3_SCANNER" ] || skip "$VST3_SCANNER not installed"
    command -v timeout >/dev/null 2>&1 || fail "timeout (coreutils) is missing"
}

require_export() {
    command -v "$ARDOUR_EXPORT" >/dev/null 2>&1 || skip "$ARDOUR_EXPORT not installed"
}

# make_work PREFIX: creates $WORK and the private environment inside it.
make_work() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX") || fail "cannot create a temporary folder"
    trap cleanup_work EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM

    mkdir -p "$WORK/home" "$WORK/config/ardour7/scripts" "$WORK/cache" "$WORK/data" "$WORK/runtime"
    chmod 700 "$WORK/runtime"
    export HOME="$WORK/home"
    export XDG_CONFIG_HOME="$WORK/config"
    export XDG_CACHE_HOME="$WORK/cache"
    export XDG_DATA_HOME="$WORK/data"
    export XDG_RUNTIME_DIR="$WORK/runtime"
    unset WAYLAND_DISPLAY ARDOUR_BACKEND JACK_DEFAULT_SERVER JACK_PROMISCUOUS_SERVER LADSPA_PATH VST_PATH
    # No display. Without DISPLAY the plug-ins' window system tries ":0.0", and a
    # process connected to an X server that some other program started there dies
    # when that server goes away: a display that cannot exist keeps them off it.
    export DISPLAY=:65535
    export LV2_PATH=
    export VST3_PATH=

    cp "$HOSTS_DIR/zorvel-test-note.lua" "$XDG_CONFIG_HOME/ardour7/scripts/" \
        || fail "cannot install the note processor script"
}

# stage_bundles ARTEFACTS_DIR: copies the LV2 and VST3 bundles into $WORK/plugins
# and points LV2_PATH / VST3_PATH there. The copy keeps a rebuild running at the
# same time out of the check, and its files get a time stamp in the past:
# Ardour 7.3 ignores a VST3 scan cache that is not strictly newer (in whole
# seconds) than the module, which happens when a check runs right after linking.
stage_bundles() {
    local plugins="$WORK/plugins" past
    mkdir -p "$plugins/LV2" "$plugins/VST3"
    cp -R "$1/LV2/Zorvel.lv2" "$plugins/LV2/" && cp -R "$1/VST3/Zorvel.vst3" "$plugins/VST3/" \
        || fail "cannot copy the plug-in bundles from $1"
    past=$(( $(date +%s) - 60 ))
    find "$plugins" -exec touch -h -d "@$past" {} + || fail "cannot set the time stamps of the bundle copies"
    LV2_BUNDLE="$plugins/LV2/Zorvel.lv2"
    VST3_BUNDLE="$plugins/VST3/Zorvel.vst3"
    export LV2_PATH="$plugins/LV2"
    export VST3_PATH="$plugins/VST3"
}

# run_ardour LOG COMMAND...: one Ardour process with a hard time limit.
run_ardour() {
    local log=$1
    shift
    local rc=0
    timeout --kill-after=10 "$ARDOUR_TIMEOUT" "$@" </dev/null >"$log" 2>&1 || rc=$?
    if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
        show_log "$log"
        fail "$(basename "$1") did not finish within ${ARDOUR_TIMEOUT} s"
    fi
    return $rc
}

# scan_vst3 BUNDLE: runs Ardour's scanner (fills the plug-in cache in
# $XDG_CACHE_HOME) and sets VST3_UID.
scan_vst3() {
    local log="$WORK/vst3-scan.log" rc=0
    LD_LIBRARY_PATH="$ARDOUR_LIB_DIR${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
        run_ardour "$log" "$VST3_SCANNER" -v "$1" || rc=$?
    if [ $rc -ne 0 ]; then
        show_log "$log"
        fail "ardour-vst3-scanner rejected $(basename "$1") (exit $rc)"
    fi
    VST3_UID=$(sed -n 's/.*<VST3Info uid="\([0-9A-Fa-f]*\)".*/\1/p' "$log" | head -n 1)
    if [ -z "$VST3_UID" ]; then
        show_log "$log"
        fail "ardour-vst3-scanner found no plug-in class in $(basename "$1")"
    fi
}

# make_session TYPE ID NAME: saves a session ($WORK/NAME) in which the note
# processor plays one note into the instrument, with its range ready for export.
# Note settings come from NOTE, VELOCITY, NOTE_START, NOTE_LENGTH, RENDER_SECONDS;
# PLUGIN_SETTINGS ("Display Name=value;...", in the format's control values) are
# set on the instrument before the session is saved; PLUGIN_AUTOMATION ("Display
# Name=seconds:value,...;...") becomes automation lanes played back by the export.
make_session() {
    local type=$1 id=$2 name=$3
    local dir="$WORK/$name" log="$WORK/$name-session.log" rc=0

    ZORVEL_SESSION_DIR="$dir" ZORVEL_SESSION_NAME="$name" \
    ZORVEL_PLUGIN_TYPE="$type" ZORVEL_PLUGIN_ID="$id" \
    ZORVEL_NOTE="$NOTE" ZORVEL_VELOCITY="$VELOCITY" \
    ZORVEL_NOTE_START="$NOTE_START" ZORVEL_NOTE_LENGTH="$NOTE_LENGTH" \
    ZORVEL_RENDER_SECONDS="$RENDER_SECONDS" ZORVEL_SETTINGS="${PLUGIN_SETTINGS:-}" \
    ZORVEL_AUTOMATION="${PLUGIN_AUTOMATION:-}" \
        run_ardour "$log" "$ARDOUR_LUA" "$HOSTS_DIR/make-render-session.lua" || rc=$?

    if ! grep -q '^ZORVEL-SAVED' "$log"; then
        show_log "$log"
        local reason
        reason=$(sed -n 's/^ZORVEL-ERROR\t//p' "$log" | head -n 1)
        fail "$type render session: ${reason:-ardour7-lua stopped early (exit $rc)}"
    fi

    local out
    out=$("$PYTHON" "$HOSTCHECK" session-range "$dir/$name.ardour" zorvel-render) \
        || fail "$type render session: ${out#FAIL: }"
}

# export_session NAME OUT_WAV [LABEL]: renders the saved session $WORK/NAME in a new
# Ardour process (ardour7-export), which restores the instrument from the session.
#
# ardour7-export 7.3 itself now and then corrupts its heap as it closes the export
# (freeing its encoder in ExportGraphBuilder::reset from the process thread; seen in
# about one export in ten, more often the longer the plug-in takes per cycle): an
# export that dies by a signal is run again, twice at most, and says so.
export_session() {
    local name=$1 wav=$2 label=${3:-$1} rc attempt log
    log="$WORK/$(basename "$wav" .wav)-export.log"
    for attempt in 1 2 3; do
        rc=0
        rm -f "$wav"
        run_ardour "$log" "$ARDOUR_EXPORT" -b float -o "$wav" "$WORK/$name" "$name" || rc=$?
        [ $rc -ge 128 ] && [ $attempt -lt 3 ] || break
        note "$label render: ardour7-export died by signal $((rc - 128)) ($(grep -m 1 -i -E 'free|corrupt|segmentation' "$log" | tr -d '*' | sed 's/^ *//')); exporting again"
    done
    if [ $rc -ne 0 ] || [ ! -s "$wav" ]; then
        show_log "$log"
        fail "$label render: ardour7-export produced no WAV (exit $rc)"
    fi
}

# render_note TYPE ID NAME OUT_WAV: make_session, then export_session.
render_note() {
    make_session "$1" "$2" "$3"
    export_session "$3" "$4" "$1"
}
