#!/bin/bash
# Renders notes through the built LV2 and VST3 in headless Ardour 7: one
# ardour7-lua process builds and saves a session (setting instrument parameters
# through Ardour's generic controls), a second process, ardour7-export, loads
# that session, restores the plug-in from it and renders offline.
#
# usage: check-ardour-render.sh [--cat | --automation | --jalv-state] [--keep] ARTEFACTS_DIR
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
#            above -60 dBFS) and differ from the base render. The cat sessions
#            are then exported again with the mode file saying "Zorvel": a new
#            instance starts at the base level, and only the plug-in's own state
#            in the session can bring back the cat level, so the render must sound
#            at the cat render's pitch and differ from the base level (this holds
#            the VST3 to its state restore too, where Ardour also keeps the
#            parameter values itself).
#   --automation
#            At the cat level, a held saw through the filter at 1 kHz, loud into
#            the limiter, with two automation lanes on choice parameters: Filter
#            Type from LP12 to HP12 at 1.4 s and Limiter Mode from Transparent to
#            Soft Clip at 2.2 s. The export must render both options: the share
#            of the energy below 1 kHz falls at the first change, the level rises
#            and the crest factor falls at the second.
#   --jalv-state
#            Saves an LV2 session with Start Pitch and End Pitch 0 and a slow
#            drop, then has jalv (on a private JACK dummy server, see
#            check-jalv.sh) load the plug-in state Ardour saved and play note 60:
#            it must sound at 261.63 Hz (the default patch would fall from -12).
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
        --automation) MODE='automation'; shift ;;
        --jalv-state) MODE='jalv-state'; shift ;;
        --keep) KEEP_WORK=1; shift ;;
        -h|--help) sed -n '2,41p' "$0"; exit 0 ;;
        -*) fail "unknown option $1" ;;
        *) [ -z "$ARTEFACTS" ] || fail "more than one artefacts folder given"; ARTEFACTS=$1; shift ;;
    esac
done
[ -n "$ARTEFACTS" ] || fail "usage: check-ardour-render.sh [--cat | --automation | --jalv-state] [--keep] ARTEFACTS_DIR"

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

# --- the mode file --------------------------------------------------------------------
# It lives in the private HOME that every Ardour process here sees. Restoring a
# session rewrites it with the session's level, so it is written just before the
# process that is to read it.
MODE_FILE="$HOME/.config/Brimvale Audio/Zorvel/Mode.setting"
set_mode_file() {
    { mkdir -p "$(dirname "$MODE_FILE")" && printf '%s' "$1" >"$MODE_FILE"; } || fail "cannot write $MODE_FILE"
}

# --- automation lanes on choice parameters ----------------------------------------------
if [ "$MODE" = automation ]; then
    FILTER_AT=1.4
    LIMITER_AT=2.2
    RENDER_SECONDS=3
    NOTE_LENGTH=2.5
    # A saw held at the note's pitch, no modulation or effects besides the filter (mix 1,
    # cutoff 1 kHz), +6 dB into the limiter at full amount. LV2 takes real values (a choice
    # its index); VST3 normalised ones (Start Pitch 0 is 72/108 of its travel, End Pitch 0
    # 84/108, Waveform Saw choice 2 of 30, Filter Cutoff 1 kHz the middle, Output +6 dB
    # the top; Filter Type HP12 is choice 2 of 8, Limiter Mode Soft Clip 2 of 3).
    common="Drop Time Sync=0;Filter Mix=1;Delay Mix=0;Reverb Mix=0;Limiter=1;Filter Auto Mod Amount=0"
    declare -A SOUND=(
        [LV2]="$common;Start Pitch=0;End Pitch=0;Drop Time=30;Waveform=2;Filter Cutoff=1000;Output=6;LFO 1 Depth=0;LFO 2 Depth=0;LFO 3 Depth=0;LFO 4 Depth=0;Mod Env Amount=0;Step Depth=0"
        [VST3]="$common;Start Pitch=0.666666667;End Pitch=0.777777778;Drop Time=1;Waveform=0.068965517;Filter Cutoff=0.5;Output=1;LFO 1 Depth=0.5;LFO 2 Depth=0.5;LFO 3 Depth=0.5;LFO 4 Depth=0.5;Mod Env Amount=0.5;Step Depth=0.5")
    declare -A HIGH_PASS=([LV2]=2 [VST3]=0.285714286)
    declare -A SOFT_CLIP=([LV2]=2 [VST3]=1)
    # Each lane holds its first option up to just before the change, whatever the
    # host's interpolation between points.
    lanes() {
        local before_filter before_limiter
        before_filter=$(awk -v t="$FILTER_AT" 'BEGIN { printf "%.3f", t - 0.005 }')
        before_limiter=$(awk -v t="$LIMITER_AT" 'BEGIN { printf "%.3f", t - 0.005 }')
        echo "Filter Type=0:0,$before_filter:0,$FILTER_AT:${HIGH_PASS[$1]};Limiter Mode=0:0,$before_limiter:0,$LIMITER_AT:${SOFT_CLIP[$1]}"
    }

    set_mode_file Whiskel
    for format in LV2 VST3; do
        name="${format,,}-automation"
        PLUGIN_SETTINGS=${SOUND[$format]}
        PLUGIN_AUTOMATION=$(lanes "$format")
        make_session "$format" "$(plugin_id $format)" "$name"
        set_mode_file Whiskel
        export_session "$name" "$WORK/$name.wav" "$format"
        if out=$("$PYTHON" "$HOSTCHECK" choice-automation "$WORK/$name.wav" --filter-at "$FILTER_AT" --limiter-at "$LIMITER_AT"); then
            note "$format automation lanes: $out"
        else
            note "$format automation lanes: $(echo "$out" | head -n 1)"
            problem "$format: $(echo "$out" | tail -n 1 | sed 's/^FAIL: //')"
        fi
    done
    [ -z "$PROBLEMS" ] || fail "$PROBLEMS"
    echo "ok: LV2 and VST3 exports play the automation lanes on Filter Type (LP12 to HP12) and Limiter Mode (Transparent to Soft Clip)"
    exit 0
fi

# --- jalv loads the LV2 state Ardour saved ---------------------------------------------
if [ "$MODE" = jalv-state ]; then
    PLUGIN_SETTINGS="Start Pitch=0;End Pitch=0;Drop Time=30;Curve Type=1"
    make_session LV2 "$LV2_URI" lv2-state
    state_ttl=$(find "$WORK/lv2-state/plugins" -name state.ttl 2>/dev/null | head -n 1)
    [ -n "$state_ttl" ] || fail "the saved LV2 session holds no plug-in state (no plugins/*/state.ttl)"
    note "Ardour saved the LV2 state in ${state_ttl#$WORK/}"
    out=$(bash "$HOSTS_DIR/check-jalv.sh" --state "$(dirname "$state_ttl")" --expect-hz "$(pitch_hz 0)" "$LV2_BUNDLE")
    rc=$?
    echo "$out" | sed -n 's/^-- /-- jalv: /p'
    [ $rc -eq 0 ] || fail "jalv with the state Ardour saved: $(echo "$out" | tail -n 1 | sed 's/^FAIL: //')"
    echo "ok: jalv loads the LV2 state Ardour saved and plays note $NOTE at the saved start pitch ($(pitch_hz 0) Hz)"
    exit 0
fi

# --- cat level ---------------------------------------------------------------------
PLUGIN_SETTINGS=

for format in LV2 VST3; do
    render_note "$format" "$(plugin_id $format)" "${format,,}-base" "$WORK/${format,,}-base.wav"
    check_wav "$format base level" "$WORK/${format,,}-base.wav" --expect-sound
done

set_mode_file Whiskel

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

    # A new instance that starts at the base level plays the cat session from its state:
    # the cat sound again, at its pitch (the free-running modulation of the cat patch may
    # stand at another phase when the note comes, as it has run for less time) and unlike
    # the base level.
    set_mode_file Zorvel
    again="$WORK/${format,,}-cat-restored.wav"
    export_session "${format,,}-cat" "$again" "$format cat session from a base-level start"
    cat_hz=$("$PYTHON" "$HOSTCHECK" analyse "$cat" | sed -n 's/.*first pitch \([0-9.]*\) Hz.*/\1/p')
    [ -n "$cat_hz" ] || { problem "$format cat level: no pitch found in the cat render"; continue; }
    check_wav "$format cat session exported by a base-level instance (want $cat_hz Hz)" "$again" --expect-hz "$cat_hz" || continue
    if out=$("$PYTHON" "$HOSTCHECK" differ "$base" "$again"); then
        note "$format cat session exported by a base-level instance against the base level: $out"
    else
        problem "$format cat session exported by a base-level instance: $(echo "$out" | tail -n 1 | sed 's/^FAIL: //') (it plays the base level)"
    fi
    set_mode_file Whiskel
done

[ -z "$PROBLEMS" ] || fail "$PROBLEMS"
echo "ok: LV2 and VST3 sound at the cat level (mode file \"Whiskel\"), differ from the base level, and a base-level instance restores a cat session to the cat sound"
