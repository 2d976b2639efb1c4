#!/usr/bin/env bash
# The time of `dunmere run` over a form of 1,000 and of 10,000 TAccessDSNCreator components,
# as a dry run and as a real run, each in a fresh unixODBC sandbox; the run of 10,000 must
# take at most 12 times the run of 1,000 (linear, with room for noise), else exit 1. The
# ratio is taken of the processor time (user + system), which other work on a busy machine
# disturbs less than the wall-clock time; both are printed.
#   bench/form-run.sh [BUILD-DIR] [NAMES]      (defaults: build/linux, 10)
# The dry run's components add DSNs of distinct names. The real run's cycle over NAMES DSN
# names: every request rewrites its DSN file whole (locked, synced, renamed), so a real run
# of N distinct names writes a file that grows with N, N times, which no reading can make
# linear; over a fixed set of names each request's work stays the same.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/linux}" && pwd)"
names="${2:-10}"
. "$root/bench/sandbox.sh"

# A form of count components; modulo 0 gives each its own DSN name.
form() {
    local file=$1 count=$2 modulo=$3 i name
    {
        echo "object Form1: TForm1"
        for ((i = 0; i < count; i++)); do
            name=$i
            [ "$modulo" -gt 0 ] && name=$((i % modulo))
            printf "  object AccessDSNCreator%d: TAccessDSNCreator\n    DSNNameOrAlias = 'B%s'\n    DatabaseFile = '%s'\n  end\n" \
                "$((i + 1))" "$name" "$database"
        done
        echo "end"
    } > "$file"
}

command -v /usr/bin/time >/dev/null || { echo "/usr/bin/time (Debian time) is needed" >&2; exit 2; }

declare -A seconds cpu
for kind in dry real; do
    for count in 1000 10000; do
        sandbox "$kind$count"
        file="$work/$kind$count.dfm"
        if [ "$kind" = dry ]; then form "$file" "$count" 0; else form "$file" "$count" "$names"; fi
        extra=()
        [ "$kind" = dry ] && extra=(--dry-run)
        /usr/bin/time -o "$work/time" -f "%e %U %S" "$dunmere" run "$file" "${extra[@]}" >/dev/null
        read -r wall user system < "$work/time"
        seconds[$kind$count]=$wall
        cpu[$kind$count]=$(echo "$user + $system" | bc -l)
    done
done

status=0
for kind in dry real; do
    ratio=$(echo "${cpu[${kind}10000]} / ${cpu[${kind}1000]}" | bc -l)
    verdict=ok
    if (( $(echo "$ratio > 12" | bc -l) )); then verdict="NOT LINEAR (more than 12x)"; status=1; fi
    printf '%-4s run:  1,000 components %6.2f s (cpu %6.2f s)   10,000 components %6.2f s (cpu %6.2f s)   cpu ratio %5.1f  %s\n' \
        "$kind" "${seconds[${kind}1000]}" "${cpu[${kind}1000]}" "${seconds[${kind}10000]}" \
        "${cpu[${kind}10000]}" "$ratio" "$verdict"
done
exit $status
