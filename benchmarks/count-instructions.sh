#!/usr/bin/env bash
# Instructions per sample of every benchmark case under callgrind: the figure that
# stays the same from run to run on a shared machine. Prints a table and the full
# chain's count as a multiple of the reference chain's.
#   benchmarks/count-instructions.sh [BUILD_DIR] [SECONDS] [CASE...]
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
seconds="${2:-2}"
shift $(( $# > 2 ? 2 : $# ))
bench="$build/benchmarks/zorvel-benchmarks"
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
    cases=(BaseLevelDrop BaseLevelDrop/block32 BaseLevelDrop/block4096 CatLevelDropWithModulation
           CatLevelFullChain CatLevelFullChain/block32 CatLevelFullChain/block4096
           CatLevelFullChain/1notePerBlock CatLevelFullChain/16notesPerBlock ReferenceChain OfflineExportCatDrop10s)
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-36s %14s\n' case instr/sample
declare -A perSample
for c in "${cases[@]}"; do
    out="$work/callgrind.out"
    frames="$(valgrind --tool=callgrind --dump-instr=no --toggle-collect='*renderSeconds*' \
                  --callgrind-out-file="$out" "$bench" --render "$c" "$seconds" 2>/dev/null | sed -n 's/^frames //p')"
    total="$(callgrind_annotate "$out" 2>/dev/null | sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)"
    perSample[$c]="$(awk -v t="$total" -v f="$frames" 'BEGIN { printf "%.0f", t / f }')"
    printf '%-36s %14s\n' "$c" "${perSample[$c]}"
done

if [ -n "${perSample[CatLevelFullChain]:-}" ] && [ -n "${perSample[ReferenceChain]:-}" ]; then
    awk -v a="${perSample[CatLevelFullChain]}" -v b="${perSample[ReferenceChain]}" \
        'BEGIN { printf "\nfull chain / reference chain: %.2f\n", a / b }'
fi
