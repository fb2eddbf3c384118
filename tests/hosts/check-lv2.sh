#!/bin/bash
# Checks the built LV2 bundle with the LV2 tools a host would rely on:
#   - lv2ls, searching only the bundle's parent folder, lists the stable URI;
#   - every .ttl file of the bundle parses (serdi);
#   - lv2info loads the description; every control input port is a host
#     designation (JUCE publishes the parameters as patch properties, not ports);
#   - the plug-in declares exactly the parameters of
#     source/parameters/ParameterTable.cpp as writable and readable
#     lv2:Parameters, labelled with their display names;
#   - every choice and switch parameter has its range (0 to the last option) and one
#     scale point at each whole value of it, named as in the table (JUCE's LV2 helper
#     writes them normalised; the build's zorvel-lv2-scale-points step mends that).
#
# usage: check-lv2.sh BUNDLE_DIR
# Exit status: 0 pass, 1 fail (last line "FAIL: reason"), 77 LV2 tools missing.

set -u

HOSTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TABLE=${ZORVEL_PARAMETER_TABLE:-$HOSTS_DIR/../../source/parameters/ParameterTable.cpp}
URI=${ZORVEL_LV2_URI:-https://brimvale.example/plugins/zorvel}
PYTHON=${PYTHON:-python3}
WORK=

. "$HOSTS_DIR/check-common.sh"

cleanup() {
    [ -n "$WORK" ] && rm -rf "$WORK"
}

[ $# -eq 1 ] || fail "usage: check-lv2.sh BUNDLE_DIR"
require_tools lv2ls lv2info serdi
command -v "$PYTHON" >/dev/null 2>&1 || fail "$PYTHON is not installed"

BUNDLE=$(cd "$1" 2>/dev/null && pwd) || fail "bundle folder $1 not found"
[ -f "$BUNDLE/manifest.ttl" ] || fail "$BUNDLE has no manifest.ttl"
[ -f "$TABLE" ] || fail "parameter table not found at $TABLE"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zorvel-lv2.XXXXXX") || fail "cannot create a temporary folder"
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Only the bundle's parent folder is searched: no installed copy can stand in for the build.
LV2_PATH=$(dirname "$BUNDLE")
export LV2_PATH
export HOME="$WORK"

# --- URI -------------------------------------------------------------------------
timeout 60 lv2ls >"$WORK/lv2ls.txt" 2>&1 || fail "lv2ls failed: $(head -n 1 "$WORK/lv2ls.txt")"
grep -qxF "$URI" "$WORK/lv2ls.txt" \
    || fail "lv2ls does not list $URI (it lists: $(tr '\n' ' ' <"$WORK/lv2ls.txt"))"
echo "-- lv2ls lists $URI"

# --- Turtle ------------------------------------------------------------------------
count=0
for ttl in "$BUNDLE"/*.ttl; do
    [ -f "$ttl" ] || continue
    count=$((count + 1))
    name=$(basename "$ttl")
    if ! serdi -q -i turtle -o ntriples -p "f${count}_" "$ttl" >"$WORK/$count.nt"; then
        # -q hides the reason; ask again for the message.
        reason=$(serdi -i turtle "$ttl" 2>&1 >/dev/null | grep -m 1 -i error)
        fail "$name does not parse: ${reason:-serdi reports an error}"
    fi
done
[ $count -gt 0 ] || fail "no .ttl files in $BUNDLE"
echo "-- $count Turtle files parse"

# --- lv2info: ports ------------------------------------------------------------------
timeout 60 lv2info "$URI" >"$WORK/lv2info.txt" 2>&1 || fail "lv2info $URI failed: $(head -n 1 "$WORK/lv2info.txt")"
grep -q 'Name: *Zorvel$' "$WORK/lv2info.txt" || fail "lv2info does not show the name Zorvel"
# One record per port block: "<input/output> <control?> <designation?> <name>".
awk '
    function flush() { if (inport) print (input ? "in" : "out") "\t" (control ? "control" : "other") "\t" (designated ? "designated" : "-") "\t" name }
    /^\tPort [0-9]+:/ { flush(); inport = 1; input = control = designated = 0; name = ""; next }
    inport && /#InputPort/ { input = 1 }
    inport && /#ControlPort/ { control = 1 }
    inport && /^\t\tDesignation:/ { designated = 1 }
    inport && /^\t\tName:/ { sub(/^\t\tName: */, ""); name = $0 }
    END { flush() }
' "$WORK/lv2info.txt" >"$WORK/ports.txt"
grep -q . "$WORK/ports.txt" || fail "lv2info shows no ports"
undesignated=$(awk -F '\t' '$1 == "in" && $2 == "control" && $3 == "-" { print $4 }' "$WORK/ports.txt" | tr '\n' ',' | sed 's/,$//')
[ -z "$undesignated" ] || fail "control input ports without a host designation: $undesignated"
controls=$(awk -F '\t' '$1 == "in" && $2 == "control" { print $4 }' "$WORK/ports.txt" | tr '\n' ',' | sed 's/,$//')
echo "-- lv2info: $(wc -l <"$WORK/ports.txt") ports; control inputs are host designations only (${controls:-none})"

# --- parameters ----------------------------------------------------------------------
"$PYTHON" "$HOSTS_DIR/hostcheck.py" table-names "$TABLE" >"$WORK/expected.txt" \
    || fail "$(sed -n 's/^FAIL: //p' "$WORK/expected.txt")"
"$PYTHON" "$HOSTS_DIR/hostcheck.py" lv2-params "$URI" "$WORK"/*.nt >"$WORK/listing.txt" \
    || fail "$(sed -n 's/^FAIL: //p' "$WORK/listing.txt")"
out=$("$PYTHON" "$HOSTS_DIR/hostcheck.py" compare-lv2 "$WORK/expected.txt" "$WORK/listing.txt") \
    || fail "${out#FAIL: }"
expected=$(wc -l <"$WORK/expected.txt")
echo "-- the bundle declares the $expected parameters as patch:writable/readable lv2:Parameters"


# --- scale points ----------------------------------------------------------------------
out=$("$PYTHON" "$HOSTS_DIR/hostcheck.py" scale-points "$TABLE" "$URI" "$WORK"/*.nt) || fail "scale points: ${out#FAIL: }"
echo "-- $out"

echo "ok: LV2 bundle $(basename "$BUNDLE") ($URI, $expected parameters, scale points at their values)"
