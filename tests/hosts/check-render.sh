#!/bin/bash
# Checks the render machinery used by `check-ardour.sh --render`, independent
# of whether the instrument makes sound yet:
#   1. the WAV analysis on sox-made signals (tones, a late saw, a falling saw,
#      noise, silence);
#   2. with Ardour installed: a note rendered through the same session
#      builder and ardour7-export with Ardour's own "ACE Reasonable Synth"
#      must start at the note time with the note's pitch;
#   3. the same render with the built LV2 and VST3 must give WAVs of the
#      expected length (their content is reported, not judged).
#
# usage: check-render.sh ARTEFACTS_DIR
# Exit status: 0 pass, 1 fail (last line "FAIL: reason"), 77 sox missing.

set -u

HOSTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$HOSTS_DIR/ardour-common.sh"

REFERENCE_URI=${REFERENCE_SYNTH_URI:-https://community.ardour.org/node/7596}
REFERENCE_LV2_DIR=${REFERENCE_LV2_DIR:-/usr/lib/lv2}
NOTE=69
VELOCITY=100
NOTE_START=0.5
NOTE_LENGTH=1
RENDER_SECONDS=2

[ $# -eq 1 ] || fail "usage: check-render.sh ARTEFACTS_DIR"
ARTEFACTS=$(cd "$1" 2>/dev/null && pwd) || fail "artefacts folder $1 not found"

command -v sox >/dev/null 2>&1 || skip "sox not installed"
require_python

# analyse_expect WAV EXPECTED_HZ|- PATTERN: the analysis must print PATTERN
# (extended regex); with a frequency it must also pass or fail as PATTERN says.
analyse_expect() {
    local wav=$1 hz=$2 pattern=$3 out
    if [ "$hz" = - ]; then
        out=$("$PYTHON" "$HOSTCHECK" analyse "$wav" 2>&1)
    else
        out=$("$PYTHON" "$HOSTCHECK" analyse "$wav" --expect-hz "$hz" 2>&1)
    fi
    echo "$out" | tr '\n' ' ' | grep -Eq "$pattern" \
        || fail "analysis of $(basename "$wav"): wanted /$pattern/, got: $(echo "$out" | tr '\n' ' ')"
    note "$(basename "$wav"): $(echo "$out" | tr '\n' ' ')"
}

make_work zorvel-render

# --- 1. analysis on known signals ------------------------------------------------
t="$WORK/tones"
mkdir -p "$t"
sox -n -r 48000 -c 2 -b 32 -e floating-point "$t/sine440-float.wav" synth 2 sine 440 gain -6 \
    && sox -n -r 44100 -c 2 -b 24 "$t/saw110-late-24bit.wav" synth 0.75 sine 0 gain -120 : synth 1 sawtooth 110 gain -3 \
    && sox -n -r 48000 -c 1 -b 16 "$t/square55-16bit.wav" synth 1 square 55 gain -3 \
    && sox -n -r 48000 -c 1 -b 16 "$t/falling-saw.wav" synth 0.5 sawtooth 76:20 gain -3 \
    && sox -n -r 48000 -c 1 -b 16 "$t/noise.wav" synth 1 whitenoise gain -6 \
    && sox -n -r 48000 -c 2 -b 32 -e floating-point "$t/silence.wav" trim 0 1 \
    || fail "sox could not make the test signals"

analyse_expect "$t/sine440-float.wav" 440 'from 0\.000 s, first pitch 44[0-9]\.[0-9] Hz'
analyse_expect "$t/saw110-late-24bit.wav" 110 'from 0\.75[0-9] s, first pitch 1(09|10)\.[0-9] Hz'
analyse_expect "$t/square55-16bit.wav" 55 'first pitch 5[45]\.[0-9] Hz'
# Its first periods measure 74.5, 72.9, 71.4 Hz; an 80 ms average would say 72.2.
analyse_expect "$t/falling-saw.wav" 76 'first pitch 7[34]\.[0-9] Hz'
analyse_expect "$t/noise.wav" - 'no clear pitch'
analyse_expect "$t/silence.wav" 440 'silent FAIL: the render is silent'
analyse_expect "$t/sine440-float.wav" 493.88 'FAIL: first pitch 440\.0 Hz is -2\.00 semitones'

# --- 2. and 3. through Ardour -------------------------------------------------------
if ! command -v "$ARDOUR_LUA" >/dev/null 2>&1 || ! command -v "$ARDOUR_EXPORT" >/dev/null 2>&1 \
        || [ ! -x "$VST3_SCANNER" ]; then
    echo "ok: analysis checked; Ardour not installed, render machinery not run"
    exit 0
fi

if [ -f "$REFERENCE_LV2_DIR/reasonablesynth.lv2/manifest.ttl" ]; then
    LV2_PATH="$REFERENCE_LV2_DIR"
    render_note LV2 "$REFERENCE_URI" reference "$WORK/reference.wav"
    # Note 69 at 0.5 s. In ardour7-export the note reaches the instrument 256
    # samples late (measured: sound from 0.50533 s at every note time tried).
    analyse_expect "$WORK/reference.wav" 440 '^2\.00 s at 48000 Hz.*from 0\.50[05] s, first pitch 4(39|40|41)\.[0-9] Hz'
else
    note "ACE Reasonable Synth not installed, reference render skipped"
fi

[ -f "$ARTEFACTS/LV2/Zorvel.lv2/manifest.ttl" ] || fail "no LV2 bundle in $ARTEFACTS/LV2"
[ -d "$ARTEFACTS/VST3/Zorvel.vst3/Contents" ] || fail "no VST3 bundle in $ARTEFACTS/VST3"
stage_bundles "$ARTEFACTS"
scan_vst3 "$VST3_BUNDLE"

render_note LV2 "$LV2_URI" zorvel-lv2 "$WORK/zorvel-lv2.wav"
analyse_expect "$WORK/zorvel-lv2.wav" - '^2\.00 s at 48000 Hz'
render_note VST3 "$VST3_UID" zorvel-vst3 "$WORK/zorvel-vst3.wav"
analyse_expect "$WORK/zorvel-vst3.wav" - '^2\.00 s at 48000 Hz'

echo "ok: analysis and render machinery work (reference synth and both plug-in formats)"
