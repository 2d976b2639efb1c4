#!/usr/bin/env bash
# Adds N user DSNs for an Access database three ways, each in a fresh unixODBC sandbox, and
# prints the times side by side:
#   (a) N `dunmere add` processes
#   (b) one `dunmere run` of a form holding N components
#   (c) N `odbcinst -i -s -h -f TEMPLATE` runs of unixODBC's own tool
# then the time of one add into files of 0, 100 and 1,000 DSNs, and how each add rewrites
# the file (renames and in-place truncations, counted with strace).
#   bench/dsn-store.sh [N] [BUILD-DIR]      (defaults: 1000, build/linux)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
n="${1:-1000}"
build="$(cd "${2:-$root/build/linux}" && pwd)"
command -v odbcinst >/dev/null || { echo "odbcinst (Debian unixodbc) is needed" >&2; exit 2; }
command -v strace >/dev/null || { echo "strace (Debian strace) is needed" >&2; exit 2; }
. "$root/bench/sandbox.sh"

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }

# A file of count DSNs, as the setup library writes them.
fill() {
    local count=$1 i
    : > "$ODBCINI"
    for ((i = 0; i < count; i++)); do
        printf '[Old%d]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ=%s\nDatabase=%s\nDefaultDir=/data/\nDescription=Old\n\n' \
            "$i" "$database" "$database" >> "$ODBCINI"
    done
}

# (a)
sandbox a
start=$(now)
for ((i = 0; i < n; i++)); do "$dunmere" add --name "A$i" --database "$database" >/dev/null; done
ta=$(elapsed "$start" "$(now)")

# (b)
sandbox b
form="$work/form.dfm"
{
    echo "object Form1: TForm1"
    for ((i = 0; i < n; i++)); do
        printf "  object AccessDSNCreator%d: TAccessDSNCreator\n    DSNNameOrAlias = 'B%d'\n    DatabaseFile = '%s'\n  end\n" \
            "$((i + 1))" "$i" "$database"
    done
    echo "end"
} > "$form"
start=$(now)
"$dunmere" run "$form" >/dev/null
tb=$(elapsed "$start" "$(now)")

# (c)
sandbox c
for ((i = 0; i < n; i++)); do
    printf '[C%d]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ=%s\nDatabase=%s\n' "$i" "$database" "$database" > "$work/t$i.ini"
done
start=$(now)
for ((i = 0; i < n; i++)); do odbcinst -i -s -h -f "$work/t$i.ini" >/dev/null; done
tc=$(elapsed "$start" "$(now)")

printf 'N = %d user DSNs\n' "$n"
printf '  (a) %d dunmere add:          %8.2f s\n' "$n" "$ta"
printf '  (b) one dunmere run:          %8.2f s\n' "$tb"
printf '  (c) %d odbcinst -i -s -h -f:  %8.2f s\n' "$n" "$tc"
printf '  (c)/(a) = %.1f   (c)/(b) = %.1f\n' "$(echo "$tc / $ta" | bc -l)" "$(echo "$tc / $tb" | bc -l)"

echo "one dunmere add into a file of K DSNs (mean of 20):"
for k in 0 100 1000; do
    sandbox "k$k"
    fill "$k"
    start=$(now)
    for ((i = 0; i < 20; i++)); do "$dunmere" add --name "K$i" --database "$database" >/dev/null; done
    printf '  K = %4d: %6.1f ms\n' "$k" "$(echo "($(now) - $start) * 1000 / 20" | bc -l)"
done

echo "how one add rewrites a file of 100 DSNs (strace):"
sandbox s
fill 100
trace="$work/trace"
strace -f -qq -o "$trace" -e trace=openat,rename,renameat,renameat2,linkat,truncate,ftruncate \
    "$dunmere" add --name Traced --database "$database" >/dev/null
file="$(basename "$ODBCINI")"
renames=$(grep -E 'rename(at2?)?\(' "$trace" | grep -c "$file" || true)
truncs=$(grep -E 'openat\(.*O_TRUNC' "$trace" | grep -c "$file" || true)
reads=$(grep -E 'openat\(.*O_RDONLY' "$trace" | grep -v ENOENT | grep -c "$file\"" || true)
printf '  renames onto the file: %d, in-place truncations: %d, opens to read it: %d\n' \
    "$renames" "$truncs" "$reads"
