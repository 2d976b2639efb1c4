#!/usr/bin/env bash
# Reads a user DSN file of N DSNs (2,000, 20,000 and 50,000 by default) as each reading
# command does, and beside it unixODBC's own tools on the same file:
#   dunmere list            against  odbcinst -q -s (unixODBC's list of DSN names)
#   dunmere show, a dry run of an add, and a dry run of a remove
#   dunmere check           against  isql opening the same DSN (and quitting)
# Each time is the best of 3 runs, in seconds.
#   bench/dsn-read.sh [N...] [--build BUILD-DIR]      (build defaults to build/linux)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sizes=()
build="$root/build/linux"
while (($#)); do
    case "$1" in
        --build) build="$2"; shift 2 ;;
        *) sizes+=("$1"); shift ;;
    esac
done
((${#sizes[@]})) || sizes=(2000 20000 50000)
build="$(cd "$build" && pwd)"
command -v odbcinst >/dev/null && command -v isql >/dev/null ||
    { echo "odbcinst and isql (Debian unixodbc) are needed" >&2; exit 2; }
. "$root/bench/sandbox.sh"

best() {  # best of 3 wall times of a command, in seconds
    local b="" t s
    for _ in 1 2 3; do
        s=$(date +%s.%N)
        "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
        t=$(echo "$(date +%s.%N) - $s" | bc -l)
        if [ -z "$b" ] || (($(echo "$t < $b" | bc -l))); then b=$t; fi
    done
    printf '%.3f' "$b"
}

printf '%8s %9s %9s %9s %9s %9s %9s %9s\n' DSNs list odbcinst show add-dry rm-dry check isql
for n in "${sizes[@]}"; do
    sandbox "n$n"
    awk -v n="$n" -v db="$database" 'BEGIN {
        for (i = 0; i < n; i++)
            printf "[Old%d]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ=%s\nDatabase=%s\nDefaultDir=/data/\nDescription=Old\n\n", i, db, db
    }' > "$ODBCINI"
    mid="Old$((n / 2))"
    tl=$(best "$dunmere" list)
    to=$(best odbcinst -q -s)
    ts=$(best "$dunmere" show "$mid")
    ta=$(best "$dunmere" add --name Fresh --database "$database" --dry-run)
    tr=$(best "$dunmere" remove --name "$mid" --dry-run)
    tc=$(best "$dunmere" check "$mid")
    ti=$(best sh -c "echo quit | isql -b '$mid'")
    printf '%8d %9s %9s %9s %9s %9s %9s %9s\n' "$n" "$tl" "$to" "$ts" "$ta" "$tr" "$tc" "$ti"
done
