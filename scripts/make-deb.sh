#!/usr/bin/env bash
# Builds the Debian package dist/dunmere_<version>_<arch>.deb with Debian's own tools: the
# programs, the library, the setup library (in the ODBC plugin folder), headers, pkg-config
# file, CMake package, manual pages, bash completion and the Ansible collection dunmere.odbc,
# installed under /usr, stripped as dh_strip strips them. Depends comes from the shared-library
# dependencies (dpkg-shlibdeps) plus odbc-mdbtools, whose driver the package registers. The
# version and the maintainer come from packaging/debian/changelog, whose version must be the
# project's.
#   scripts/make-deb.sh [BUILD_DIR]          builds BUILD_DIR (default build/deb) for the package
#   scripts/make-deb.sh --built BUILD_DIR    packages a tree already built for /usr, such as the
#                                            linux preset's, building nothing
# Either prints the package's path. DUNMERE_DIST_DIR chooses another folder than dist/ for the
# package; CMAKE_BUILD_PARALLEL_LEVEL the number of build jobs (default: the processors, at most 8).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
built=0
if [[ "${1:-}" == "--built" ]]; then
  built=1
  shift
  [[ -n "${1:-}" ]] || { echo "make-deb.sh: --built needs the build folder" >&2; exit 2; }
fi
build=${1:-"${root}/build/deb"}
# Absolute: the steps below change folder.
mkdir -p "${build}" && build=$(cd "${build}" && pwd)

if (( built )); then
  # The package's files are laid out where the tree was configured to install them.
  prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "${build}/CMakeCache.txt" 2>/dev/null || true)
  if [[ "${prefix}" != /usr ]]; then
    echo "make-deb.sh: ${build} is no build configured for /usr (CMAKE_INSTALL_PREFIX: ${prefix:-none})" >&2
    exit 1
  fi
else
  cmake -S "${root}" -B "${build}" -DCMAKE_BUILD_TYPE=Release -DDUNMERE_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
  cmake --build "${build}" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}" >/dev/null
fi

debian="${root}/packaging/debian"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "${build}/CMakeCache.txt")
if [[ $(dpkg-parsechangelog -l "${debian}/changelog" -S Version) != "${version}" ]]; then
  echo "make-deb.sh: packaging/debian/changelog has no entry for version ${version} at its top" >&2
  exit 1
fi
maintainer=$(dpkg-parsechangelog -l "${debian}/changelog" -S Maintainer)
arch=$(dpkg --print-architecture)
stage="${build}/deb-stage"
rm -rf "${stage}"
DESTDIR="${stage}" cmake --install "${build}" >/dev/null
gzip -9n "${stage}"/usr/share/man/man1/*.1
doc="${stage}/usr/share/doc/dunmere"
install -d "${doc}"
install -m 644 "${root}/README.md" "${doc}/README.md"
install -m 644 "${debian}/copyright" "${doc}/copyright"
gzip -9nc "${debian}/changelog" > "${doc}/changelog.gz" && chmod 644 "${doc}/changelog.gz"
install -D -m 644 "${debian}/lintian-overrides" "${stage}/usr/share/lintian/overrides/dunmere"

# dpkg-shlibdeps reads a debian/control; a scratch one beside the staging tree serves.
shlibs="${build}/deb-shlibs"
rm -rf "${shlibs}" && mkdir -p "${shlibs}/debian"
printf 'Source: dunmere\n\nPackage: dunmere\nArchitecture: any\n' > "${shlibs}/debian/control"
mapfile -t objects < <(find "${stage}/usr" -type f \( -name '*.so*' -o -path '*/bin/*' \) \
  -exec sh -c 'file -b "$1" | grep -q ELF' _ {} \; -print)
# As dh_strip does: the programs lose their symbols, the libraries all but the dynamic ones.
for object in "${objects[@]}"; do
  if [[ "${object}" == *.so* ]]; then
    strip --remove-section=.comment --remove-section=.note --strip-unneeded "${object}"
  else
    strip --remove-section=.comment --remove-section=.note "${object}"
  fi
done
# The package's own library is known to dpkg-shlibdeps through the package's shlibs file;
# the dependency on the package itself is left out.
install -d -m 755 "${stage}/DEBIAN"
echo "libdunmere ${version%%.*} dunmere (>= ${version})" > "${stage}/DEBIAN/shlibs"
depends=$(cd "${shlibs}" && dpkg-shlibdeps -O -S"${stage}" -xdunmere "${objects[@]}" 2>"${shlibs}/log" |
  sed -n 's/^shlibs:Depends=//p') || true
if [[ -z "${depends}" ]]; then
  cat "${shlibs}/log" >&2
  echo "make-deb.sh: dpkg-shlibdeps gave no dependencies" >&2
  exit 1
fi
depends="${depends}, odbc-mdbtools"

installed_size=$(du -sk --exclude=DEBIAN "${stage}" | cut -f1)
cat > "${stage}/DEBIAN/control" <<CONTROL
Package: dunmere
Version: ${version}
Architecture: ${arch}
Maintainer: ${maintainer}
Installed-Size: ${installed_size}
Depends: ${depends}
Section: database
Priority: optional
Description: ODBC data sources for Microsoft Access databases
 dunmere adds, configures, shows, exports, checks and removes ODBC data
 sources (DSNs) for Microsoft Access databases through unixODBC and the
 MDB Tools driver, as a command and as a C++ library with the
 TAccessDSNCreator component. Installing the package registers the Access
 driver with unixODBC; removing it removes the registration and keeps the
 DSNs.
CONTROL
install -m 755 "${debian}/postinst" "${debian}/prerm" "${debian}/postrm" "${stage}/DEBIAN/"
# A shared library in the package: ldconfig runs after install and removal.
echo "activate-noawait ldconfig" > "${stage}/DEBIAN/triggers"
(cd "${stage}" && find usr -type f -exec md5sum {} + | sort -k 2) > "${stage}/DEBIAN/md5sums"

dist=${DUNMERE_DIST_DIR:-"${root}/dist"}
mkdir -p "${dist}"
package="${dist}/dunmere_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "${stage}" "${package}" >/dev/null
echo "${package}"
