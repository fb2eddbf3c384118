#!/bin/bash
# Opens the instrument's real window in a host, on the X display it is given (the test
# command runs it through tests/window/run-with-xvfb.sh, a private Xvfb):
#
#   check-editor-windows.sh --lv2 BUNDLE_DIR         jalv.gtk3 (on a private JACK dummy server)
#                                                    shows the LV2's own interface
#   check-editor-windows.sh --standalone PROGRAM     the Standalone
#   check-editor-windows.sh --vst3 HOST BUNDLE       our VST3 test host opens and closes the
#                                                    VST3's editor through the plug-in's interface
#
# For the LV2 and the Standalone, xdotool must find the window of the plug-in's size
# (705 x 354 for the editor, 707 x 382 for the Standalone's frame) and its pixels must
# show the base level's night-blue background and a grey knob face; then the host is
# closed (jalv by SIGINT, the Standalone by its close button) and must exit cleanly.
#
# Exit status: 0 pass, 1 fail (last line "FAIL: reason"), 77 a program is missing.

set -u

HOSTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
URI=${ZORVEL_LV2_URI:-https://brimvale.example/plugins/zorvel}
LIMIT=${EDITOR_CHECK_TIMEOUT:-60}
LOCK_FILE="${TMPDIR:-/tmp}/zorvel-jack-tools.lock"

WORK=
PIDS=()
SHOW_LOG_LINES=20
. "$HOSTS_DIR/check-common.sh"

# windows_of_size WIDTHxHEIGHT: the visible windows of that size, one id a line.
windows_of_size() {
    local w
    for w in $(xdotool search --onlyvisible '' 2>/dev/null); do
        xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: $1\$" && echo "$w"
    done
}

# wait_for_window PID WIDTHxHEIGHT LOG WHAT [CLIENT_BASE_TO_AVOID]: waits (20 s) for such a window.
wait_for_window() {
    local pid=$1 size=$2 log=$3 what=$4 avoid=${5:-} tries=0 w
    while :; do
        for w in $(windows_of_size "$size"); do
            if [ -z "$avoid" ] || [ $(( w >> 21 )) -ne "$avoid" ]; then
                FOUND_WINDOW=$w
                return 0
            fi
        done
        running "$pid" || { show_log "$log"; fail "$what exited before a $size window appeared"; }
        tries=$((tries + 1))
        [ $tries -le 100 ] || { show_log "$log"; fail "$what showed no $size window within 20 s"; }
        sleep 0.2
    done
}

# pixel FILE X Y: "R G B" of a pixel of a screenshot.
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# check_editor_pixels WINDOW DX DY: the window shows the editor at offset (DX, DY): the base
# level's background beside the page buttons and the first knob's grey face.
check_editor_pixels() {
    local window=$1 dx=$2 dy=$3 r g b
    sleep 0.5
    import -window "$window" "$WORK/window.png" 2>"$WORK/import.log" || { show_log "$WORK/import.log"; fail "could not take a screenshot"; }
    read -r r g b <<<"$(pixel "$WORK/window.png" $((dx + 21)) $((dy + 177)))"
    note "background at (21, 177): $r $g $b"
    [ "$b" -gt $((r + 8)) ] && [ "$b" -gt 20 ] || fail "the window does not show the base level's background there ($r $g $b)"
    read -r r g b <<<"$(pixel "$WORK/window.png" $((dx + 156)) $((dy + 83)))"
    note "first knob's face at (156, 83): $r $g $b"
    local spread=$(( (r > b ? r - b : b - r) ))
    [ "$spread" -lt 20 ] && [ "$r" -gt 25 ] || fail "no grey knob face where the first knob sits ($r $g $b)"
}

mode=${1:-}
case $mode in
    --lv2) [ $# -eq 2 ] || fail "usage: check-editor-windows.sh --lv2 BUNDLE_DIR" ;;
    --standalone) [ $# -eq 2 ] || fail "usage: check-editor-windows.sh --standalone PROGRAM" ;;
    --vst3) [ $# -eq 3 ] || fail "usage: check-editor-windows.sh --vst3 HOST BUNDLE" ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) fail "usage: check-editor-windows.sh --lv2 BUNDLE_DIR | --standalone PROGRAM | --vst3 HOST BUNDLE" ;;
esac

require_tools xdotool import convert timeout
[ -n "${DISPLAY:-}" ] || skip "no X display (run it through tests/window/run-with-xvfb.sh)"
# Private user folders: the instrument opens at the base level.
private_work_folder zorvel-editor-check
unset WAYLAND_DISPLAY JACK_PROMISCUOUS_SERVER
note "X display $DISPLAY"

case $mode in
--lv2)
    require_tools jalv.gtk3 jackd jack_wait flock
    BUNDLE=$(cd "$2" 2>/dev/null && pwd) || fail "bundle folder $2 not found"
    [ -f "$BUNDLE/manifest.ttl" ] || fail "$BUNDLE has no manifest.ttl"
    LV2_PATH=$(dirname "$BUNDLE")
    export LV2_PATH
    export JACK_DEFAULT_SERVER="zorvel-ui-$$-$RANDOM" JACK_NO_START_SERVER=1
    start "$WORK/jackd.log" jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256
    flock -w 60 "$LOCK_FILE" timeout 15 jack_wait -w -t 10 >"$WORK/jack_wait.log" 2>&1 \
        || { show_log "$WORK/jackd.log"; fail "the JACK dummy server did not come up"; }

    start "$WORK/jalv.log" jalv.gtk3 "$URI"
    JALV_PID=$LAST_PID
    # jalv's own frame holds a window of the editor's size too: the plug-in draws in a window
    # of its own X connection, whose ids have another client base than jalv's titled frame.
    wait_for_window "$JALV_PID" 705x354 "$WORK/jalv.log" "jalv.gtk3"
    FRAME=$(xdotool search --onlyvisible --name '^Zorvel$' 2>/dev/null | head -n 1)
    [ -n "$FRAME" ] || fail "jalv.gtk3 shows no window titled Zorvel"
    wait_for_window "$JALV_PID" 705x354 "$WORK/jalv.log" "the plug-in" $(( FRAME >> 21 ))
    PLUGIN_WINDOW=$FOUND_WINDOW
    note "the plug-in's window: $(printf '0x%x' "$PLUGIN_WINDOW") (705 x 354)"
    check_editor_pixels "$PLUGIN_WINDOW" 0 0

    kill -INT "$JALV_PID"
    wait "$JALV_PID"
    rc=$?
    PIDS=("${PIDS[@]/$JALV_PID}")
    grep -Eqi "segmentation|aborted|core dumped" "$WORK/jalv.log" && { show_log "$WORK/jalv.log"; fail "jalv.gtk3 crashed on closing"; }
    [ $rc -eq 0 ] || { show_log "$WORK/jalv.log"; fail "jalv.gtk3 exited with $rc on closing"; }
    echo "ok: jalv.gtk3 showed the LV2's own 705 x 354 interface and closed it cleanly"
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
