#!/bin/bash
# Checks the built package modules on the build machine: check-module-files.sh OBJDUMP FOLDER
# Each imports only its runtime, kernel32, odbccp32, shell32 and the C and C++ runtime
# libraries; both export the package entry points and the units' public symbols; and
# Dunmere5's exports are Dunmere4's less exactly dsncompreg's three.
set -u
objdump="$1" folder="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

imports() { "$objdump" -p "$1" | sed -n 's/^\tDLL Name: *//p' | tr 'A-Z' 'a-z' | sort; }
exports() {
    "$objdump" -p "$1" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        sed -n 's/^\t\[ *[0-9]*\] //p' | sort
}

for version in 4 5; do
    module="$folder/Dunmere$version.dll"
    [ -f "$module" ] || { fail "$module is not there"; continue; }
    allowed="vcl${version}0.dll kernel32.dll odbccp32.dll shell32.dll msvcrt.dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll"
    found=$(imports "$module")
    for dll in $found; do
        [[ " $allowed " == *" $dll "* ]] || fail "Dunmere$version imports $dll"
    done
    for dll in "vcl${version}0.dll" kernel32.dll odbccp32.dll shell32.dll; do
        grep -qx "$dll" <<<"$found" || fail "Dunmere$version does not import $dll"
    done
    names=$(exports "$module")
    # Every public part of the units, by the compiler's names, and the plain names.
    for name in Initialize Finalize GetPackageInfoTable \
        TavixAbout_Initialization TavixAbout_Finalization \
        AccessDSNCodeUnit_Initialization AccessDSNCodeUnit_Finalization \
        AccessDSNCreateUnit_Initialization AccessDSNCreateUnit_Finalization \
        _ZN19AccessDSNCreateUnit8RegisterEv _ZN10TavixAbout14TavixAboutFormE \
        _ZTVN10TavixAbout15TTavixAboutFormE _ZTIN10TavixAbout15TTavixAboutFormE \
        _ZTVN19AccessDSNCreateUnit17TAccessDSNCreatorE _ZTIN19AccessDSNCreateUnit17TAccessDSNCreatorE \
        _ZTVN19AccessDSNCreateUnit15TDBPathPropertyE _ZTVN19AccessDSNCreateUnit19TWGFilePathPropertyE \
        _ZTVN19AccessDSNCreateUnit14TAboutPropertyE \
        _ZTIN19AccessDSNCreateUnit17TDSNExecuteActionE _ZTIN19AccessDSNCreateUnit13TDatabaseTypeE \
        _ZN19AccessDSNCreateUnit17TAccessDSNCreator7ExecuteEv; do
        grep -qx "$name" <<<"$names" || fail "Dunmere$version does not export $name"
    done
    for function in GetDSNTypeString GetODBCInfo CreateDSN ConfigureDSN RemoveDSN RegisterSystemMDW RegisterMDW; do
        grep -q "^_ZN17AccessDSNCodeUnit${#function}${function}E" <<<"$names" ||
            fail "Dunmere$version does not export AccessDSNCodeUnit::$function"
    done
    for function in GetDSNActionFromEnumType GetDSNDatabaseFromEnumType GetYNStringFromBoolean GetIntegerFromBoolean; do
        grep -q "^_ZN19AccessDSNCreateUnit${#function}${function}" <<<"$names" ||
            fail "Dunmere$version does not export AccessDSNCreateUnit::$function"
    done
    # Nothing of the platform or the language runtime leaves the module.
    leaked=$(grep -E '^_Z(N|TV|TI|TS)N?(8platform|St|9__gnu_cxx)' <<<"$names")
    [ -z "$leaked" ] || fail "Dunmere$version exports platform or library symbols: $(echo $leaked)"
done

extra=$(comm -23 <(exports "$folder/Dunmere4.dll") <(exports "$folder/Dunmere5.dll"))
missing=$(comm -13 <(exports "$folder/Dunmere4.dll") <(exports "$folder/Dunmere5.dll"))
expected=$(printf '%s\n' _ZN10dsncompreg8RegisterEv dsncompreg_Finalization dsncompreg_Initialization | sort)
[ "$extra" = "$expected" ] || fail "Dunmere4 exports beyond Dunmere5's: $(echo $extra), not dsncompreg's three"
[ -z "$missing" ] || fail "Dunmere5 exports what Dunmere4 does not: $(echo $missing)"

echo "Dunmere4 exports $(exports "$folder/Dunmere4.dll" | wc -l) names, Dunmere5 $(exports "$folder/Dunmere5.dll" | wc -l)"
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
