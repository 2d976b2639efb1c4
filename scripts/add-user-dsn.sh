#!/usr/bin/env bash
# The main job on a fresh Debian machine: build and install dunmere, register the
# Microsoft Access driver (MDB Tools with dunmere's setup library) with unixODBC, and add a
# user DSN for an Access database.
#   scripts/add-user-dsn.sh NAME DATABASE.mdb [DESCRIPTION]
set -euo pipefail
if [[ $# -lt 2 ]]; then
  echo "usage: $0 NAME DATABASE.mdb [DESCRIPTION]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${DUNMERE_PREFIX:-/usr/local}
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)

"${root}/scripts/install-deps.sh"

build="${root}/build/release"
cmake -S "${root}" -B "${build}" -DCMAKE_BUILD_TYPE=Release -DDUNMERE_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX="${prefix}" >/dev/null
cmake --build "${build}" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" >/dev/null
"${sudo_cmd[@]}" cmake --install "${build}" >/dev/null
"${sudo_cmd[@]}" ldconfig

# Registering a driver writes the system's driver file; doing it again changes nothing.
"${sudo_cmd[@]}" "${prefix}/bin/dunmere" driver install

"${prefix}/bin/dunmere" add --name "$1" --database "$2" ${3:+--description "$3"}
echo "Open it with: isql $1"
