# Sourced by the benchmarks, with $root and $build set: $dunmere, $database, a scratch folder
# $work removed on exit, and `sandbox NAME`, a fresh unixODBC world in it with the Access
# driver registered.
dunmere="$build/bin/dunmere"
[ -x "$dunmere" ] || { echo "no $dunmere: build the linux preset first" >&2; exit 2; }
database="$root/../shared/testdata/nwind.mdb"
[ -f "$database" ] || database=/data/nwind.mdb

work="$(mktemp -d /tmp/dunmere-bench-XXXXXX)"
trap 'rm -rf "$work"' EXIT

sandbox() {
    local dir="$work/$1"
    rm -rf "$dir"; mkdir -p "$dir/home"
    export ODBCSYSINI="$dir" ODBCINI="$dir/home/.odbc.ini" HOME="$dir/home"
    unset ODBCINSTINI
    "$dunmere" driver install >/dev/null
}
