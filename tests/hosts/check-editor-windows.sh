#!/bin/bash
# Opens the instrument's real window in a host, on the X display it is given (the test
# command runs it through tests/window/run-with-xvfb.sh, a private Xvfb):
#
#   check-editor-windows.sh --lv2 BUNDLE_DIR         jalv.gtk3 (on a private JACK dummy server)
#                                                    shows the LV2's own interface
#   check-editor-windows.sh --lv2-state HOST BUNDLE_DIR
#                                                    jalv.gtk3 loads a saved cat-level state
#                                                    holding "uiScalePercent" 200 (made with
#                                                    HOST, the headless zorvel-host): the window
#                                                    shows the cat level at the window's own
#                                                    scale (a restore leaves the scale alone)
#   check-editor-windows.sh --lv2-cycles BUNDLE_DIR [CYCLES]
#                                                    CYCLES (50) runs of jalv.gtk3 against one
#                                                    JACK server with a note loop playing: each
#                                                    opens the interface, plays into it, hides
#                                                    and shows it, and closes with the host; the
#                                                    last run's audio must sound
#   check-editor-windows.sh --standalone PROGRAM     the Standalone
#   check-editor-windows.sh --vst3 HOST BUNDLE       our VST3 test host opens and closes the
#                                                    VST3's editor through the plug-in's interface
#
# For the LV2 and the Standalone, xdotool must find the window of the plug-in's size
# (705 x 354 for the editor, 707 x 382 for the Standalone's frame) and its pixels must
# show the level's background (night blue at the base level, violet at the cat level) and a
# grey knob face; then the host is closed (jalv by SIGINT, the Standalone by its close
# button) and must exit cleanly within 10 s.
#
# Exit status: 0 pass, 1 fail (last line "FAIL: reason"), 77 a program is missing.

set -u

HOSTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
URI=${ZORVEL_LV2_URI:-https://brimvale.example/plugins/zorvel}
LIMIT=${EDITOR_CHECK_TIMEOUT:-60}
PYTHON=${PYTHON:-python3}
# The editor's window at 100 %, 150 % and 200 %.
EDITOR_SIZES='705x354|1058x531|1410x708'

WORK=
PIDS=()
SHOW_LOG_LINES=20
. "$HOSTS_DIR/check-common.sh"

# windows_of_size SIZES: the visible windows of one of the sizes (WIDTHxHEIGHT, several
# joined by "|"), one "id size" a line.
windows_of_size() {
    local w size
    for w in $(xdotool search --onlyvisible '' 2>/dev/null); do
        size=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/^ *Geometry: //p')
        echo "$size" | grep -Eqx "$1" && echo "$w $size"
    done
}

# wait_for_window PID SIZES LOG WHAT [CLIENT_BASE_TO_AVOID]: waits (20 s) for such a window
# (its id in FOUND_WINDOW, its size in FOUND_SIZE).
wait_for_window() {
    local pid=$1 sizes=$2 log=$3 what=$4 avoid=${5:-} tries=0 w size
    while :; do
        while read -r w size; do
            [ -n "$w" ] || continue
            if [ -z "$avoid" ] || [ $(( w >> 21 )) -ne "$avoid" ]; then
                FOUND_WINDOW=$w
                FOUND_SIZE=$size
                return 0
            fi
        done <<<"$(windows_of_size "$sizes")"
        running "$pid" || { show_log "$log"; fail "$what exited before a ${sizes//|/ or } window appeared"; }
        tries=$((tries + 1))
        [ $tries -le 100 ] || { show_log "$log"; fail "$what showed no ${sizes//|/ or } window within 20 s"; }
        sleep 0.2
    done
}

# pixel FILE X Y: "R G B" of a pixel of a screenshot.
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# check_editor_pixels WINDOW DX DY [LEVEL]: the window shows the editor at offset (DX, DY): the
# level's background beside the page buttons (base: night blue; cat: violet) and the first
# knob's grey face.
check_editor_pixels() {
    local window=$1 dx=$2 dy=$3 level=${4:-base} r g b
    sleep 0.5
    import -window "$window" "$WORK/window.png" 2>"$WORK/import.log" || { show_log "$WORK/import.log"; fail "could not take a screenshot"; }
    read -r r g b <<<"$(pixel "$WORK/window.png" $((dx + 21)) $((dy + 177)))"
    note "background at (21, 177): $r $g $b"
    if [ "$level" = cat ]; then
        [ "$r" -gt $((g + 8)) ] && [ "$r" -gt 20 ] || fail "the window does not show the cat level's background there ($r $g $b)"
    else
        [ "$b" -gt $((r + 8)) ] && [ "$b" -gt 20 ] || fail "the window does not show the base level's background there ($r $g $b)"
    fi
    read -r r g b <<<"$(pixel "$WORK/window.png" $((dx + 156)) $((dy + 83)))"
    note "first knob's face at (156, 83): $r $g $b"
    local spread=$(( (r > b ? r - b : b - r) ))
    [ "$spread" -lt 20 ] && [ "$r" -gt 25 ] || fail "no grey knob face where the first knob sits ($r $g $b)"
}

# lv2_setup BUNDLE_DIR: only the bundle on the LV2 path, and a private JACK server.
lv2_setup() {
    require_tools jalv.gtk3 jackd jack_wait jack_lsp jack_connect flock
    BUNDLE=$(cd "$1" 2>/dev/null && pwd) || fail "bundle folder $1 not found"
    [ -f "$BUNDLE/manifest.ttl" ] || fail "$BUNDLE has no manifest.ttl"
    LV2_PATH=$(dirname "$BUNDLE")
    export LV2_PATH
    start_private_jack zorvel-ui 48000
}

# open_lv2_ui LOG CLIENT [JALV_ARGS...]: jalv.gtk3 as JACK client CLIENT shows the LV2's own
# interface. JALV_PID is the host, FRAME its titled window, PLUGIN_WINDOW the plug-in's window
# and UI_SIZE that window's size. jalv's own frame holds a window of the editor's size too:
# the plug-in draws in a window of its own X connection, whose ids have another client base
# than jalv's titled frame.
open_lv2_ui() {
    local log=$1 client=$2
    shift 2
    start "$log" jalv.gtk3 --jack-name "$client" -x "$@" "$URI"
    JALV_PID=$LAST_PID
    wait_for_window "$JALV_PID" "$EDITOR_SIZES" "$log" "jalv.gtk3"
    local tries=0
    FRAME=
    while [ -z "$FRAME" ] && [ $tries -lt 25 ]; do
        FRAME=$(xdotool search --onlyvisible --name '^Zorvel$' 2>/dev/null | head -n 1)
        [ -n "$FRAME" ] || sleep 0.2
        tries=$((tries + 1))
    done
    [ -n "$FRAME" ] || { show_log "$log"; fail "jalv.gtk3 shows no window titled Zorvel within 5 s"; }
    wait_for_window "$JALV_PID" "$EDITOR_SIZES" "$log" "the plug-in" $(( FRAME >> 21 ))
    PLUGIN_WINDOW=$FOUND_WINDOW
    UI_SIZE=$FOUND_SIZE
}

# close_lv2_ui LOG: closes jalv.gtk3 as its user does (SIGINT, as Ctrl-C in its terminal); it
# must exit cleanly within 10 s.
close_lv2_ui() {
    local log=$1 tries=0 rc
    kill -INT "$JALV_PID"
    while running "$JALV_PID" && [ $tries -lt 50 ]; do sleep 0.2; tries=$((tries + 1)); done
    running "$JALV_PID" && { show_log "$log"; fail "jalv.gtk3 did not close within 10 s of SIGINT"; }
    wait "$JALV_PID"
    rc=$?
    PIDS=("${PIDS[@]/$JALV_PID}")
    grep -Eqi "segmentation|aborted|core dumped" "$log" && { show_log "$log"; fail "jalv.gtk3 crashed on closing"; }
    [ $rc -eq 0 ] || { show_log "$log"; fail "jalv.gtk3 exited with $rc on closing"; }
    # The class library's assertions (logged in this build too), kept for the summary.
    grep -h "JUCE Assertion failure" "$log" >>"$WORK/assertions.txt" 2>/dev/null
    return 0
}

# note_assertions: the assertions the runs logged, each with its count. One is expected:
# at the host's exit the wrapper's last class-library shutdown deletes the image cache,
# whose timer is still set, on the host's thread after the plug-in's message thread has
# stopped (juce_Timer.cpp:325).
note_assertions() {
    [ -s "$WORK/assertions.txt" ] || return 0
    sort "$WORK/assertions.txt" | uniq -c | while read -r count text; do note "logged $count times: $text"; done
}

mode=${1:-}
case $mode in
    --lv2) [ $# -eq 2 ] || fail "usage: check-editor-windows.sh --lv2 BUNDLE_DIR" ;;
    --lv2-state) [ $# -eq 3 ] || fail "usage: check-editor-windows.sh --lv2-state HOST BUNDLE_DIR" ;;
    --lv2-cycles) [ $# -eq 2 ] || [ $# -eq 3 ] || fail "usage: check-editor-windows.sh --lv2-cycles BUNDLE_DIR [CYCLES]" ;;
    --standalone) [ $# -eq 2 ] || fail "usage: check-editor-windows.sh --standalone PROGRAM" ;;
    --vst3) [ $# -eq 3 ] || fail "usage: check-editor-windows.sh --vst3 HOST BUNDLE" ;;
    -h|--help) sed -n '2,32p' "$0"; exit 0 ;;
    *) fail "usage: check-editor-windows.sh --lv2 BUNDLE_DIR | --lv2-state HOST BUNDLE_DIR | --lv2-cycles BUNDLE_DIR [CYCLES] | --standalone PROGRAM | --vst3 HOST BUNDLE" ;;
esac

require_tools xdotool import convert timeout
[ -n "${DISPLAY:-}" ] || skip "no X display (run it through tests/window/run-with-xvfb.sh)"
# Private user folders: the instrument opens at the base level.
private_work_folder zorvel-editor-check
unset WAYLAND_DISPLAY JACK_PROMISCUOUS_SERVER
note "X display $DISPLAY"

case $mode in
--lv2)
    lv2_setup "$2"
    open_lv2_ui "$WORK/jalv.log" "zorvel-ui-$$"
    note "the plug-in's window: $(printf '0x%x' "$PLUGIN_WINDOW") ($UI_SIZE)"
    [ "$UI_SIZE" = 705x354 ] || fail "the interface opened at $UI_SIZE, not at 705 x 354"
    check_editor_pixels "$PLUGIN_WINDOW" 0 0
    close_lv2_ui "$WORK/jalv.log"
    echo "ok: jalv.gtk3 showed the LV2's own 705 x 354 interface and closed it cleanly"
    ;;
--lv2-state)
    HOST=$2
    [ -x "$HOST" ] || fail "$HOST is not a program"
    command -v "$PYTHON" >/dev/null 2>&1 || fail "$PYTHON is not installed"
    # A cat-level state as the instrument saves it, with the window's scale stored in it. The
    # headless host keeps its own home folder: its mode file must not bring jalv's instance
    # to the cat level (only the state may).
    mkdir -p "$WORK/host-home"
    HOME="$WORK/host-home" "$HOST" --level cat --seconds 0.05 --out "$WORK/state.wav" --save-state "$WORK/state.blob" >"$WORK/host.log" 2>&1 \
        || { show_log "$WORK/host.log"; fail "the headless host could not save a cat-level state"; }
    out=$("$PYTHON" "$HOSTS_DIR/hostcheck.py" lv2-state "$WORK/state.blob" "$URI" "$WORK/state" --set uiScalePercent=200) \
        || fail "could not write the LV2 state: $(echo "$out" | tail -n 1)"
    note "$out"
    lv2_setup "$3"
    open_lv2_ui "$WORK/jalv.log" "zorvel-ui-$$" -l "$WORK/state"
    note "the plug-in's window: $(printf '0x%x' "$PLUGIN_WINDOW") ($UI_SIZE)"
    # The stored scale is the window's own business: a restore leaves it out (the window's
    # menu sets it in the session), so the loaded state opens at 100 %.
    [ "$UI_SIZE" = 705x354 ] || fail "the interface of the restored state opened at $UI_SIZE, not at 705 x 354"
    check_editor_pixels "$PLUGIN_WINDOW" 0 0 cat
    close_lv2_ui "$WORK/jalv.log"
    echo "ok: jalv.gtk3 loaded a cat-level state (with uiScalePercent 200) and showed its interface at the cat level, 705 x 354"
    ;;
--lv2-cycles)
    CYCLES=${3:-50}
    case $CYCLES in ''|*[!0-9]*|0) fail "CYCLES must be a positive number, got '$CYCLES'" ;; esac
    command -v "$PYTHON" >/dev/null 2>&1 || fail "$PYTHON is not installed"
    require_tools jack_midiseq jack_rec
    # The server and the note loop live through all the runs (a run takes about 2 s); each
    # jalv.gtk3 keeps the limit of one program.
    run_limit=$LIMIT
    LIMIT=$(( CYCLES * 6 + 60 ))
    lv2_setup "$2"
    SEQUENCER=zorvel-ui-notes-$$
    start_note_loop "$SEQUENCER" 48000 60
    LIMIT=$run_limit
    started_at=$SECONDS
    for (( i = 1; i <= CYCLES; i++ )); do
        client=zorvel-ui-$$-$i
        log="$WORK/jalv-$i.log"
        open_lv2_ui "$log" "$client"
        [ "$UI_SIZE" = 705x354 ] || fail "run $i: the interface opened at $UI_SIZE"
        if [ $i -eq 1 ]; then
            instrument_ports "$client"
            MIDI_PORT=${MIDI_IN#"$client":}
            OUT_PORTS=$(echo "$AUDIO_OUT" | sed "s/^$client://")
        fi
        # The note loop plays into this run's instrument while its interface is up.
        connect_ports "$SEQUENCER:out" "$client:$MIDI_PORT"
        [ $(( i % 10 )) -eq 1 ] && check_editor_pixels "$PLUGIN_WINDOW" 0 0
        # The interface hidden and shown again, as a host's window is.
        xdotool windowunmap "$FRAME" 2>/dev/null
        sleep 0.1
        xdotool windowmap "$FRAME" 2>/dev/null
        sleep 0.2
        if [ $i -eq "$CYCLES" ]; then
            AUDIO_OUT=$(echo "$OUT_PORTS" | sed "s/^/$client:/")
            record_instrument "$WORK/last.wav" 3
        fi
        running "$JALV_PID" || { show_log "$log"; fail "run $i: jalv.gtk3 ended while its interface was up"; }
        close_lv2_ui "$log"
        rm -f "$log"
        [ $(( i % 10 )) -eq 0 ] && note "$i runs done ($(( SECONDS - started_at )) s)"
    done
    out=$("$PYTHON" "$HOSTS_DIR/hostcheck.py" analyse "$WORK/last.wav" --expect-sound)
    rc=$?
    note "the last run's recording: $(echo "$out" | head -n 1)"
    note_assertions
    [ $rc -eq 0 ] || fail "the last run's recording: $(echo "$out" | tail -n 1 | sed 's/^FAIL: //')"
    echo "ok: $CYCLES runs of jalv.gtk3 opened, hid, showed and closed the LV2's interface while the note loop played ($(( SECONDS - started_at )) s)"
    ;;
--standalone)
    PROGRAM=$2
    [ -x "$PROGRAM" ] || fail "$PROGRAM is not a program"
    start "$WORK/standalone.log" "$PROGRAM"
    APP_PID=$LAST_PID
    wait_for_window "$APP_PID" 707x382 "$WORK/standalone.log" "the Standalone"
    note "the Standalone's window: $(printf '0x%x' "$FOUND_WINDOW") (707 x 382: the 705 x 354 editor in its frame)"
    # One pixel of frame on each side and a 26 pixel title bar above the editor.
    check_editor_pixels "$FOUND_WINDOW" 1 27

    # Its own close button, at the right end of the title bar.
    xdotool mousemove --window "$FOUND_WINDOW" 688 13 click 1
    tries=0
    while running "$APP_PID" && [ $tries -lt 50 ]; do sleep 0.2; tries=$((tries + 1)); done
    running "$APP_PID" && fail "the Standalone did not quit through its close button"
    wait "$APP_PID"
    rc=$?
    PIDS=("${PIDS[@]/$APP_PID}")
    [ $rc -eq 0 ] || { show_log "$WORK/standalone.log"; fail "the Standalone exited with $rc"; }
    echo "ok: the Standalone opened the real editor and quit cleanly"
    ;;
--vst3)
    HOST=$2
    BUNDLE=$3
    [ -x "$HOST" ] || fail "$HOST is not a program"
    [ -d "$BUNDLE" ] || fail "$BUNDLE is not a VST3 bundle"
    out=$(timeout --kill-after=5 "$LIMIT" "$HOST" "$BUNDLE" 2>&1)
    rc=$?
    echo "$out" | grep -E '^(--|ok|FAIL)' | sed 's/^/   /'
    [ $rc -eq 0 ] || fail "the VST3 host ended with $rc: $(echo "$out" | grep '^FAIL' | tail -n 1)"
    echo "ok: the VST3's editor opened and closed through its own editor interface"
    ;;
esac
