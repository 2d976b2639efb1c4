#!/usr/bin/env bash
# Builds a unixODBC release from its source archive into a folder of the build tree, once:
# the Linux end-to-end suites run against it as well as against Debian's unixODBC
# (ctest --preset linux-unixodbc-2.3.14).
#   build-unixodbc.sh [ARCHIVE] [PREFIX]
# ARCHIVE defaults to ../shared/deps/unixODBC-2.3.14.tar.gz beside the checkout, PREFIX to
# build/unixodbc-2.3.14. A PREFIX built from the same archive is kept as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

archive=${1:-../shared/deps/unixODBC-2.3.14.tar.gz}
prefix=${2:-build/unixodbc-2.3.14}
[[ -f "${archive}" ]] || { echo "$0: no unixODBC source archive at ${archive}" >&2; exit 2; }
mkdir -p "${prefix}"
prefix=$(cd "${prefix}" && pwd)

stamp="${prefix}/built-from.sha256"
sum=$(sha256sum "${archive}" | cut -d' ' -f1)
if [[ -f "${stamp}" && $(cat "${stamp}") == "${sum}" && -e "${prefix}/lib/libodbcinst.so.2" ]]; then
  exit 0
fi

echo "Building unixODBC from ${archive} into ${prefix} (once per build tree)"
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
tar -xzf "${archive}" -C "${work}" --strip-components=1
(
  cd "${work}"
  autoreconf -fi >/dev/null 2>&1
  # Its own system folder inside the prefix: tests point ODBCSYSINI at sandboxes anyway.
  ./configure --prefix="${prefix}" --sysconfdir="${prefix}/etc" --disable-static >/dev/null
  make -j "$(nproc)" >/dev/null
  make install >/dev/null
) || { echo "$0: building unixODBC failed" >&2; exit 1; }
echo "${sum}" > "${stamp}"
