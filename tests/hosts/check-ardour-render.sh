#!/bin/bash
# Renders notes through the built LV2 and VST3 in headless Ardour 7: one
# ardour7-lua process builds and saves a session (setting instrument parameters
# through Ardour's generic controls), a second process, ardour7-export, loads
# that session, restores the plug-in from it and renders offline.
#
# usage: check-ardour-render.sh [--cat] [--keep] ARTEFACTS_DIR
#
#   default  The drop is slowed down (Drop Time 30 s, Curve Type "Linear (Down)")
#            so the first sounding pitch of note 60 is the start pitch: with the
#            default Start Pitch (-12) 130.81 Hz, and with Start Pitch 0 set as
#            well 261.63 Hz. The parameters exist only in the saved session, so
#            both pitches prove that the export restored the plug-in state (a
#            restore falling back to defaults drops fast from -12 and fails both).
#   --cat    Renders the default patch at the base level, then with the per-user
#            mode file saying "Whiskel" (the instrument starts at its cat level
#            and applies the cat init patch): the cat render must sound (peak
#            above -60 dBFS) and differ from the base render.
#   --keep   keep the temporary folder (sessions, logs, WAVs)
#
# Exit status: 0 pass, 1 fail (last line "FAIL: reason"), 77 Ardour missing.

set -u

HOSTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$HOSTS_DIR/ardour-common.sh"

NOTE=60
VELOCITY=100
NOTE_START=0.5
NOTE_LENGTH=1.5
RENDER_SECONDS=3
MODE=restore
ARTEFACTS=

while [ $# -gt 0 ]; do
    case $1 in
        --cat) MODE='cat'; shift ;;
        --keep) KEEP_WORK=1; shift ;;
        -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
        -*) fail "unknown option $1" ;;
        *) [ -z "$ARTEFACTS" ] || fail "more than one artefacts folder given"; ARTEFACTS=$1; shift ;;
    esac
done
[ -n "$ARTEFACTS" ] || fail "usage: check-ardour-render.sh [--cat] [--keep] ARTEFACTS_DIR"

require_ardour
require_export
require_python

ARTEFACTS_GIVEN=$ARTEFACTS
ARTEFACTS=$(cd "$ARTEFACTS" 2>/dev/null && pwd) || fail "artefacts folder $ARTEFACTS_GIVEN not found"
[ -f "$ARTEFACTS/LV2/Zorvel.lv2/manifest.ttl" ] || fail "no LV2 bundle in $ARTEFACTS/LV2"
[ -d "$ARTEFACTS/VST3/Zorvel.vst3/Contents" ] || fail "no VST3 bundle in $ARTEFACTS/VST3"

make_work zorvel-ardour-$MODE
stage_bundles "$ARTEFACTS"
scan_vst3 "$VST3_BUNDLE"

# Equal-tempered frequency of NOTE moved by $1 semitones.
pitch_hz() {
    awk -v n="$NOTE" -v s="$1" 'BEGIN { printf "%.2f", 440 * 2 ^ ((n + s - 69) / 12) }'
}

plugin_id() {
    if [ "$1" = LV2 ]; then echo "$LV2_URI"; else echo "$VST3_UID"; fi
}

PROBLEMS=
problem() {
    PROBLEMS="${PROBLEMS:+$PROBLEMS | }$*"
}

# check_wav LABEL WAV ANALYSE-ARGS...: runs the analysis, notes the result and
# records a problem when it fails.
check_wav() {
    local label=$1 wav=$2 out
    shift 2
    if out=$("$PYTHON" "$HOSTCHECK" analyse "$wav" "$@"); then
        note "$label: $out"
        return 0
    fi
    note "$label: $(echo "$out" | head -n 1)"
    problem "$label: $(echo "$out" | tail -n 1 | sed 's/^FAIL: //')"
    return 1
}

if [ "$MODE" = restore ]; then
    # Values as each format's host controls take them. LV2 patch properties carry
    # real values (a choice is its index). VST3 controls are normalised: Drop Time
    # 30 s is the top of its range (1), "Linear (Down)" is choice 1 of 6 (1/5),
    # Start Pitch 0 is 72 steps into -72..36 (72/108).
    declare -A SLOW=([LV2]="Drop Time=30;Curve Type=1" [VST3]="Drop Time=1;Curve Type=0.2")
    declare -A START0=([LV2]="Start Pitch=0" [VST3]="Start Pitch=0.666666667")

    for format in LV2 VST3; do
        for variant in start-12 start0; do
            if [ $variant = start-12 ]; then
                PLUGIN_SETTINGS=${SLOW[$format]}
                hz=$(pitch_hz -12)
            else
                PLUGIN_SETTINGS="${SLOW[$format]};${START0[$format]}"
                hz=$(pitch_hz 0)
            fi
            name="${format,,}-$variant"
            render_note "$format" "$(plugin_id $format)" "$name" "$WORK/$name.wav"
            check_wav "$format slow drop, ${variant/start/start pitch }, note $NOTE (want $hz Hz)" \
                "$WORK/$name.wav" --expect-hz "$hz"
        done
    done
    [ -z "$PROBLEMS" ] || fail "$PROBLEMS"
    echo "ok: LV2 and VST3 exports restore the saved parameters: note $NOTE starts at $(pitch_hz -12) Hz (start pitch -12) and $(pitch_hz 0) Hz (start pitch 0)"
    exit 0
fi

# --- cat level ---------------------------------------------------------------------
# The mode file lives in the private HOME that every Ardour process here sees.
# Restoring a session rewrites it with the session's level, so all base renders
# come first and the file is written just before the cat renders.
MODE_FILE="$HOME/.config/Brimvale Audio/Zorvel/Mode.setting"
PLUGIN_SETTINGS=

for format in LV2 VST3; do
    render_note "$format" "$(plugin_id $format)" "${format,,}-base" "$WORK/${format,,}-base.wav"
    check_wav "$format base level" "$WORK/${format,,}-base.wav" --expect-sound
done

{ mkdir -p "$(dirname "$MODE_FILE")" && printf 'Whiskel' >"$MODE_FILE"; } || fail "cannot write $MODE_FILE"

for format in LV2 VST3; do
    base="$WORK/${format,,}-base.wav"
    cat="$WORK/${format,,}-cat.wav"
    render_note "$format" "$(plugin_id $format)" "${format,,}-cat" "$cat"
    check_wav "$format cat level" "$cat" --expect-sound || continue
    if out=$("$PYTHON" "$HOSTCHECK" differ "$base" "$cat"); then
        note "$format cat against base level: $out"
    else
        problem "$format cat level: $(echo "$out" | tail -n 1 | sed 's/^FAIL: //') (same as the base level)"
    fi
done

[ -z "$PROBLEMS" ] || fail "$PROBLEMS"
echo "ok: LV2 and VST3 sound at the cat level (mode file \"Whiskel\") and differ from the base level"
