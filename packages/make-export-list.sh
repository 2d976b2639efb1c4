#!/bin/bash
# Writes a package module's export list (a .def file) from its object files:
#   make-export-list.sh NM CXXFILT MODULE DEF OBJECT...
# Exported are the public symbols of the module's units, as the compiler names them (every
# external symbol in the namespaces AccessDSNCodeUnit, AccessDSNCreateUnit, TavixAbout and
# dsncompreg, with the classes' virtual tables and type information, but nothing of their
# `detail` parts), and the plain names of the package entry points and unit routines.
set -euo pipefail
nm="$1" cxxfilt="$2" module="$3" def="$4"
shift 4

units='AccessDSNCodeUnit|AccessDSNCreateUnit|TavixAbout|dsncompreg'
plain="^(Initialize|Finalize|GetPackageInfoTable|PackageUnitCounters|($units)_(Initialization|Finalization))\$"
cxx="^((vtable|typeinfo|typeinfo name) for )?($units)::"

# "symbol kind" for every defined external symbol; i686 names carry one leading underscore.
symbols=$("$nm" -g --defined-only -P "$@" | awk 'NF >= 2 && $1 !~ /:$/ { print substr($1, 2), $2 }' | sort -u)
{
    echo "LIBRARY \"$module.dll\""
    echo "EXPORTS"
    while read -r name kind; do
        [ -n "$name" ] || continue
        if [[ "$name" == _Z* ]]; then
            readable=$("$cxxfilt" "$name")
            [[ "$readable" =~ $cxx ]] || continue
            [[ "$readable" == *"::detail::"* || "$readable" == *"(anonymous namespace)"* ]] && continue
        else
            [[ "$name" =~ $plain ]] || continue
        fi
        case "$kind" in
            T|t) echo "    $name" ;;
            *) echo "    $name DATA" ;;
        esac
    done <<<"$symbols"
} >"$def.tmp"
mv "$def.tmp" "$def"
