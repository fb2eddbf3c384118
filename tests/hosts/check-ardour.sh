#!/bin/bash
# Loads the built LV2 and VST3 into headless Ardour 7 and checks that the host
# sees exactly the instrument's parameters, under their display names from
# source/parameters/ParameterTable.cpp.
#
# usage: check-ardour.sh [--render EXPECTED_HZ] [--note N] [--keep] ARTEFACTS_DIR
#
#   ARTEFACTS_DIR        .../Zorvel_artefacts/<config> (holds LV2/ and VST3/)
#   --render HZ          also render one note per format through a saved session
#                        and ardour7-export, and require sound whose first pitch
#                        is within a semitone of HZ
#   --note N             MIDI note to render (default 60)
#   --keep               keep the temporary folder (sessions, logs, WAVs)
#
# Exit status: 0 pass, 1 fail (last line "FAIL: reason"), 77 Ardour missing.

set -u

HOSTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$HOSTS_DIR/ardour-common.sh"

TABLE=${ZORVEL_PARAMETER_TABLE:-$HOSTS_DIR/../../source/parameters/ParameterTable.cpp}
EXPECTED_HZ=
NOTE=60
VELOCITY=100
NOTE_START=0.5
NOTE_LENGTH=1.5
RENDER_SECONDS=3
ARTEFACTS=

while [ $# -gt 0 ]; do
    case $1 in
        --render) [ $# -ge 2 ] || fail "--render needs the expected frequency in Hz"; EXPECTED_HZ=$2; shift 2 ;;
        --note) [ $# -ge 2 ] || fail "--note needs a MIDI note number"; NOTE=$2; shift 2 ;;
        --keep) KEEP_WORK=1; shift ;;
        -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
        -*) fail "unknown option $1" ;;
        *) [ -z "$ARTEFACTS" ] || fail "more than one artefacts folder given"; ARTEFACTS=$1; shift ;;
    esac
done
[ -n "$ARTEFACTS" ] || fail "usage: check-ardour.sh [--render EXPECTED_HZ] [--note N] [--keep] ARTEFACTS_DIR"
if [ -n "$EXPECTED_HZ" ]; then
    case $EXPECTED_HZ in
        ''|*[!0-9.]*) fail "--render wants a frequency in Hz, got '$EXPECTED_HZ'" ;;
    esac
fi
case $NOTE in
    ''|*[!0-9]*) fail "--note wants a MIDI note number, got '$NOTE'" ;;
esac

require_ardour
[ -z "$EXPECTED_HZ" ] || require_export
require_python

ARTEFACTS_GIVEN=$ARTEFACTS
ARTEFACTS=$(cd "$ARTEFACTS" 2>/dev/null && pwd) || fail "artefacts folder $ARTEFACTS_GIVEN not found"
[ -f "$ARTEFACTS/LV2/Zorvel.lv2/manifest.ttl" ] || fail "no LV2 bundle in $ARTEFACTS/LV2"
[ -d "$ARTEFACTS/VST3/Zorvel.vst3/Contents" ] || fail "no VST3 bundle in $ARTEFACTS/VST3"
[ -f "$TABLE" ] || fail "parameter table not found at $TABLE"

make_work zorvel-ardour
stage_bundles "$ARTEFACTS"

"$PYTHON" "$HOSTCHECK" table-names "$TABLE" >"$WORK/expected.txt" \
    || fail "$(sed -n 's/^FAIL: //p' "$WORK/expected.txt")"
EXPECTED_COUNT=$(wc -l <"$WORK/expected.txt")
note "$EXPECTED_COUNT parameters in $(basename "$TABLE")"

scan_vst3 "$VST3_BUNDLE"
note "VST3 scanned: $VST3_UID"

# --- parameters --------------------------------------------------------------
log="$WORK/parameters.log"
rc=0
ZORVEL_SESSION_DIR="$WORK/parameters" ZORVEL_LV2_URI="$LV2_URI" ZORVEL_VST3_UID="$VST3_UID" \
    run_ardour "$log" "$ARDOUR_LUA" "$HOSTS_DIR/list-parameters.lua" || rc=$?
if ! grep -q '^ZORVEL-DONE' "$log"; then
    show_log "$log"
    stage=$(sed -n 's/^ZORVEL-BEGIN\t//p' "$log" | tail -n 1)
    [ $rc -gt 128 ] && rc="$rc, signal $((rc - 128))"
    if [ -n "$stage" ]; then where="while loading the $stage plug-in"; else where="before loading a plug-in"; fi
    fail "ardour7-lua died (exit $rc) $where"
fi

problems=
for format in LV2 VST3; do
    if out=$("$PYTHON" "$HOSTCHECK" compare-host "$format" "$WORK/expected.txt" "$log"); then
        note "$out"
    else
        [ -n "$out" ] || out="hostcheck.py compare-host $format crashed"
        problems="${problems:+$problems | }${out#FAIL: }"
    fi
done
[ -z "$problems" ] || fail "$problems"

# --- render --------------------------------------------------------------------
if [ -n "$EXPECTED_HZ" ]; then
    problems=
    for format in LV2 VST3; do
        if [ "$format" = LV2 ]; then id=$LV2_URI; else id=$VST3_UID; fi
        wav="$WORK/render-$format.wav"
        render_note "$format" "$id" "render-${format,,}" "$wav"
        if out=$("$PYTHON" "$HOSTCHECK" analyse "$wav" --expect-hz "$EXPECTED_HZ"); then
            note "$format render of note $NOTE: $out"
        else
            note "$format render of note $NOTE: $(echo "$out" | head -n 1)"
            problems="${problems:+$problems | }$format render of note $NOTE: $(echo "$out" | tail -n 1 | sed 's/^FAIL: //')"
        fi
    done
    [ -z "$problems" ] || fail "$problems"
fi

echo "ok: Ardour sees the $EXPECTED_COUNT parameters of LV2 and VST3${EXPECTED_HZ:+; both render a first pitch within a semitone of ${EXPECTED_HZ} Hz}"
