#!/usr/bin/env bash
# package-test.sh SOURCE_DIR NWIND_MDB MAKE-DEB-ARGUMENTS...
# Builds the Debian package, checks it with lintian (no error), its control fields, file list
# and maintainer scripts, then installs, upgrades and removes it with dpkg and purges it with
# apt-get in a throwaway root (no chroot: the maintainer scripts see DPKG_ROOT) against a
# unixODBC of the test's own.
set -euo pipefail
source=$1 nwind=$2
shift 2  # the rest for make-deb.sh: the build folder, after --built where it is built already
work=$(mktemp -d "${TMPDIR:-/tmp}/dunmere-package-XXXXXX")
trap 'rm -rf "${work}"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }
source "${source}/tests/linux/unixodbc-under-test.sh"

# Built as on Debian, against its unixODBC, whichever unixODBC the run then installs it beside.
package=$(env -u LD_LIBRARY_PATH DUNMERE_DIST_DIR="${work}/dist" "${source}/scripts/make-deb.sh" "$@" | tail -n 1)
[[ -f "${package}" ]] || fail "make-deb.sh wrote no package"
[[ $(basename "${package}") =~ ^dunmere_[0-9.]+_$(dpkg --print-architecture)\.deb$ ]] || fail "badly named: ${package}"

# Debian's own check: the warnings kept are explained in README.md.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh installs it)"
lintian_out=$(lintian --fail-on error "${package}" 2>&1) || fail "lintian reports errors: ${lintian_out}"
! grep -q '^E:' <<<"${lintian_out}" || fail "lintian reports errors: ${lintian_out}"

field() { dpkg-deb -f "${package}" "$1"; }
[[ $(field Package) == dunmere ]] || fail "Package: $(field Package)"
for dependency in libodbc2 libodbcinst2 odbc-mdbtools; do
  grep -q "\b${dependency}\b" <<<"$(field Depends)" || fail "Depends lacks ${dependency}: $(field Depends)"
done
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[a-z0-9.-]+\.[a-z]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
contents=$(dpkg-deb -c "${package}" | awk '{ print $6 }')
for file in ./usr/bin/dunmere ./usr/include/dunmere/component/AccessDSNCreateUnit.h \
            ./usr/include/dunmere/framework/vcl/Classes.h ./usr/share/man/man1/dunmere.1.gz \
            ./usr/share/man/man1/dunmere-register-driver.1.gz \
            ./usr/share/doc/dunmere/copyright ./usr/share/doc/dunmere/changelog.gz \
            ./usr/share/bash-completion/completions/dunmere \
            "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/odbc/libdunmereaccessS.so" \
            "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/pkgconfig/dunmere.pc" \
            "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake/dunmere/dunmereConfig.cmake" \
            ./usr/share/lintian/overrides/dunmere \
            ./usr/share/ansible/collections/ansible_collections/dunmere/odbc/galaxy.yml \
            ./usr/share/ansible/collections/ansible_collections/dunmere/odbc/meta/runtime.yml \
            ./usr/share/ansible/collections/ansible_collections/dunmere/odbc/plugins/modules/access_dsn.py \
            ./usr/share/ansible/collections/ansible_collections/dunmere/odbc/plugins/modules/access_dsn_form.py \
            ./usr/share/ansible/collections/ansible_collections/dunmere/odbc/plugins/module_utils/dunmere.py; do
  grep -qxF "${file}" <<<"${contents}" || fail "the package lacks ${file}"
done
! grep -q 'AttributeList.h\|/testing/\|/linux/' <<<"${contents}" || fail "the package holds internal headers"
! grep -q '__pycache__\|\.pyc$' <<<"${contents}" || fail "the package holds Python's compiled files"
dpkg-deb -e "${package}" "${work}/control"
for script in postinst prerm postrm; do
  sh -n "${work}/control/${script}" || fail "${script} does not parse"
  [[ -x "${work}/control/${script}" ]] || fail "${script} is not executable"
done

# A throwaway root with an empty dpkg database, and unixODBC's files in a folder of the test's.
root="${work}/root"
mkdir -p "${root}/var/lib/dpkg/info" "${root}/var/lib/dpkg/updates" "${work}/odbc/home"
: > "${root}/var/lib/dpkg/status"
export ODBCSYSINI="${work}/odbc" ODBCINI="${work}/odbc/home/.odbc.ini" HOME="${work}/odbc/home"
: > "${ODBCSYSINI}/odbcinst.ini"
dpkg_root() {
  dpkg --root="${root}" --log=/dev/null --force-script-chrootless --force-depends \
    --force-not-root --path-exclude='/usr/share/doc/*' "$@"
}
driver='Microsoft Access Driver (*.mdb)'
sections() { grep -c "^\[${driver//[()*]/.}\]" "${ODBCSYSINI}/odbcinst.ini" || true; }

dpkg_root -i "${package}" >/dev/null
[[ -x "${root}/usr/bin/dunmere" ]] || fail "dpkg did not install the program"
[[ $(sections) == 1 ]] || fail "configure did not register the driver: $(cat "${ODBCSYSINI}/odbcinst.ini")"
grep -q "^Setup=${root}/usr/lib/.*/odbc/libdunmereaccessS.so" "${ODBCSYSINI}/odbcinst.ini" ||
  fail "the registration does not name the package's setup library: $(cat "${ODBCSYSINI}/odbcinst.ini")"

# The collection lies where Ansible looks for the system's collections, and ansible-doc finds
# its modules there.
command -v ansible-doc >/dev/null || fail "ansible-core is not installed (scripts/install-deps.sh installs it)"
HOME="${work}/odbc/home" ANSIBLE_CONFIG="${work}/no-ansible.cfg" ansible-config dump 2>/dev/null |
  grep -q "^COLLECTIONS_PATHS.*'/usr/share/ansible/collections'" ||
  fail "Ansible does not look in /usr/share/ansible/collections by default"
for module in access_dsn access_dsn_form; do
  doc=$(HOME="${work}/odbc/home" ANSIBLE_CONFIG="${work}/no-ansible.cfg" \
    ANSIBLE_COLLECTIONS_PATH="${root}/usr/share/ansible/collections" \
    ansible-doc "dunmere.odbc.${module}" 2>&1) || fail "ansible-doc does not find dunmere.odbc.${module}: ${doc}"
  grep -q "^> DUNMERE.ODBC.${module^^} .*(${root}/usr/share/ansible/collections/" <<<"${doc}" ||
    fail "ansible-doc shows dunmere.odbc.${module} from elsewhere: $(head -n 1 <<<"${doc}")"
done

# The installed program adds a DSN that isql opens.
expect_unixodbc_under_test "${root}/usr/bin/dunmere"
cp "${nwind}" "${work}/nwind.mdb" && chmod u+w "${work}/nwind.mdb"
"${root}/usr/bin/dunmere" add --name Northwind --database "${work}/nwind.mdb" >/dev/null
out=$(echo "SELECT COUNT(*) FROM Customers" | isql -b -v Northwind)
grep -Eq '^\|?[[:space:]]*91[[:space:]]*\|?' <<<"${out}" || fail "isql did not count 91 customers: ${out}"

# An upgrade (the same package again) leaves one registration with a usage count of one.
dpkg_root -i "${package}" >/dev/null
[[ $(sections) == 1 ]] || fail "the upgrade left $(sections) registrations"
grep -qx 'UsageCount=1' "${ODBCSYSINI}/odbcinst.ini" || fail "usage count after upgrade: $(cat "${ODBCSYSINI}/odbcinst.ini")"

# Removing the package removes the registration and keeps the DSN.
dpkg_root -r dunmere >/dev/null
[[ ! -e "${root}/usr/bin/dunmere" ]] || fail "dpkg -r left the program"
[[ $(sections) == 0 ]] || fail "remove left the registration: $(cat "${ODBCSYSINI}/odbcinst.ini")"
grep -q '^\[Northwind\]' "${ODBCINI}" || fail "remove took the DSN"
[[ ! -s "${ODBCSYSINI}/odbcinst.ini" ]] || fail "remove left bytes in the driver file: $(cat -A "${ODBCSYSINI}/odbcinst.ini")"

# Removed but not purged, the package stays known, so that apt-get purge finds it and ends it.
[[ $(dpkg-query --admindir="${root}/var/lib/dpkg" -W -f '${db:Status-Status}' dunmere) == config-files ]] ||
  fail "after remove dpkg does not keep the package for purge"
mkdir -p "${root}/etc/apt/apt.conf.d" "${root}/etc/apt/preferences.d" "${root}/etc/apt/sources.list.d" \
  "${root}/var/lib/apt/lists/partial" "${root}/var/cache/apt/archives/partial" "${root}/var/log/apt"
apt-get -qq -y -o Dir="${root}" -o Dir::State::status="${root}/var/lib/dpkg/status" \
  -o Dir::Bin::dpkg=/usr/bin/dpkg -o Debug::NoLocking=true -o DPkg::Use-Pty=false \
  -o DPkg::Options::=--root="${root}" -o DPkg::Options::=--log=/dev/null \
  -o DPkg::Options::=--force-script-chrootless -o DPkg::Options::=--force-not-root \
  purge dunmere >"${work}/purge.log" 2>&1 || fail "apt-get purge after remove failed: $(cat "${work}/purge.log")"
! dpkg-query --admindir="${root}/var/lib/dpkg" -W dunmere >/dev/null 2>&1 || fail "purge left the package known"
grep -q '^\[Northwind\]' "${ODBCINI}" || fail "purge took the DSN"

# The same cycle on a driver file an administrator keeps: their own registration of the driver
# (their Driver, a count of 2, a key and a comment of their own) beside MDB Tools' and another
# driver's. The package counts itself in and out, its setup library serves in between, and the
# file is byte for byte as it was afterwards.
mdbtools=$(dpkg -L odbc-mdbtools | grep '/libmdbodbc\.so$' | head -n 1)
[[ -n "${mdbtools}" ]] || fail "MDB Tools' driver is not installed"
printf '%s\n' "# drivers of this machine, kept by hand" "[MDBTools]" "Description=MDBTools Driver" \
  "Driver=${mdbtools}" "Setup=${mdbtools}" "UsageCount=1" "" "[${driver}]" \
  "Description = Access files, read by MDB Tools" "Driver      = ${mdbtools}" \
  "; two packages counted it up" "UsageCount  = 2" "CPTimeout   = 60" "" "[PostgreSQL]" \
  "Driver=/usr/lib/psqlodbcw.so" > "${ODBCSYSINI}/odbcinst.ini"
cp "${ODBCSYSINI}/odbcinst.ini" "${work}/odbcinst.before"
rm -f "${ODBCINI}"
dpkg_root -i "${package}" >/dev/null
dpkg_root -i "${package}" >/dev/null  # an upgrade counts nothing more
count=$(odbcinst -q -d -n "${driver}" | sed -n 's/^UsageCount=//p')
[[ ${count} == 3 ]] || fail "usage count with the administrator's registration: ${count}: $(cat "${ODBCSYSINI}/odbcinst.ini")"
grep -q "^Setup=${root}/usr/lib/.*/libdunmereaccessS.so" "${ODBCSYSINI}/odbcinst.ini" ||
  fail "the administrator's registration does not name the package's setup library: $(cat "${ODBCSYSINI}/odbcinst.ini")"
grep -qx "CPTimeout   = 60" "${ODBCSYSINI}/odbcinst.ini" || fail "the administrator's key is gone"
"${root}/usr/bin/dunmere" add --name Northwind --database "${work}/nwind.mdb" >/dev/null
out=$(echo "SELECT COUNT(*) FROM Customers" | isql -b -v Northwind)
grep -Eq '^\|?[[:space:]]*91[[:space:]]*\|?' <<<"${out}" || fail "isql did not count 91 customers: ${out}"
dpkg_root -r dunmere >/dev/null
cmp -s "${work}/odbcinst.before" "${ODBCSYSINI}/odbcinst.ini" ||
  fail "remove did not leave the administrator's driver file as it was: $(diff "${work}/odbcinst.before" "${ODBCSYSINI}/odbcinst.ini")"
echo "package: ok"
