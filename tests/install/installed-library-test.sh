#!/usr/bin/env bash
# installed-library-test.sh BUILD_DIR SOURCE_DIR NWIND_MDB CXX
set -euo pipefail
build=$1 source=$2 nwind=$3 cxx=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/dunmere-install-XXXXXX")
trap 'rm -rf "${work}"' EXIT
prefix="${work}/prefix"
source "${source}/tests/linux/unixodbc-under-test.sh"

cmake --install "${build}" --prefix "${prefix}" >/dev/null

# lib/, lib64/ or Debian's lib/<multiarch>/, as the tree was configured.
pcfile=$(find "${prefix}" -path '*/pkgconfig/dunmere.pc' | head -n 1)
[[ -n "${pcfile}" ]] || { echo "the install holds no pkgconfig/dunmere.pc" >&2; exit 1; }
libdir=$(dirname "$(dirname "${pcfile}")")
export PKG_CONFIG_PATH="${libdir}/pkgconfig"
# The .pc file names the prefix of the build; point it at the scratch prefix.
pcflags=(--define-variable=prefix="${prefix}")

# 1. pkg-config
# shellcheck disable=SC2046
"${cxx}" -std=c++20 -o "${work}/add-user-dsn" "${source}/examples/add-user-dsn/main.cpp" \
  $(pkg-config "${pcflags[@]}" --cflags --libs dunmere) -Wl,-rpath,"${libdir}"

# 2. CMake's find_package
cmake -S "${source}/examples/add-user-dsn" -B "${work}/cmake-build" \
  -DCMAKE_PREFIX_PATH="${prefix}" -DCMAKE_CXX_COMPILER="${cxx}" >/dev/null
cmake --build "${work}/cmake-build" >/dev/null
test -x "${work}/cmake-build/add-user-dsn"

# 3. The component with its form files, both ways.
# shellcheck disable=SC2046
"${cxx}" -std=c++20 -o "${work}/form-setup" "${source}/examples/form-setup/main.cpp" \
  $(pkg-config "${pcflags[@]}" --cflags --libs dunmere) -Wl,-rpath,"${libdir}"
cmake -S "${source}/examples/form-setup" -B "${work}/form-build" \
  -DCMAKE_PREFIX_PATH="${prefix}" -DCMAKE_CXX_COMPILER="${cxx}" >/dev/null
cmake --build "${work}/form-build" >/dev/null

# 4. Every installed header compiles on its own with only the installed headers: none of
# them includes one that was left out. The project's own folders must not be in reach.
includedir="${prefix}/include/dunmere"
while IFS= read -r header; do
  [[ -n "${header}" ]] || continue
  test -f "${includedir}/${header}" || { echo "not installed: ${header}" >&2; exit 1; }
  printf '#include <%s>\nint main() { return 0; }\n' "${header}" > "${work}/one-header.cpp"
  (cd "${work}" && "${cxx}" -std=c++20 -fsyntax-only -I"${includedir}" one-header.cpp) ||
    { echo "the installed ${header} does not compile on its own" >&2; exit 1; }
done < "${build}/installed-headers.txt"
for internal in dsn/AttributeList.h dsn/TextRules.h platform/linux platform/testing framework/vcl/TextForm.h; do
  test ! -e "${includedir}/${internal}" || { echo "an internal header is installed: ${internal}" >&2; exit 1; }
done

# A unixODBC of the test's own.
export ODBCSYSINI="${work}/odbc"
export ODBCINI="${work}/odbc/user.ini"
mkdir -p "${ODBCSYSINI}"
: > "${ODBCSYSINI}/odbcinst.ini"
: > "${ODBCSYSINI}/odbc.ini"

"${prefix}/bin/dunmere-register-driver" install
grep -q "Setup=${libdir}/odbc/libdunmereaccessS.so" "${ODBCSYSINI}/odbcinst.ini" || {
  echo "the driver's Setup does not name the installed setup library:" >&2
  cat "${ODBCSYSINI}/odbcinst.ini" >&2
  exit 1
}

cp "${nwind}" "${work}/nwind.mdb"
chmod u+w "${work}/nwind.mdb"
expect_unixodbc_under_test "${work}/add-user-dsn"
"${work}/add-user-dsn" Northwind "${work}/nwind.mdb"
"${work}/cmake-build/add-user-dsn" NorthwindToo "${work}/nwind.mdb"

# A form file as the designer writes it, with another control around the component.
cat > "${work}/setup.dfm" <<FORM
object Form1: TForm1
  object Button1: TButton
    Caption = 'OK'
  end
  object AccessDSNCreator1: TAccessDSNCreator
    DSNNameOrAlias = 'FromForm'
    DatabaseFile = '${work}/nwind.mdb'
    optThreads = 4
  end
end
FORM
"${work}/form-setup" "${work}/setup.dfm" InCode "${work}/nwind.mdb"
"${work}/form-build/form-setup" "${work}/setup.dfm"   # the same DSN again: an add overwrites it
grep -q '^Threads=4' "${ODBCINI}" || { echo "the form's optThreads did not reach the DSN" >&2; exit 1; }

for dsn in Northwind NorthwindToo FromForm InCode; do
  out=$(echo "SELECT COUNT(*) FROM Customers" | isql -b -v "${dsn}")
  echo "${out}"
  grep -Eq '^\|?[[:space:]]*91[[:space:]]*\|?' <<<"${out}" || { echo "isql ${dsn} did not count 91 customers" >&2; exit 1; }
done
