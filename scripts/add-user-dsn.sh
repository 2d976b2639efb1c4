#!/usr/bin/env bash
# The main job on a fresh Debian machine: build the Debian package, install it with apt-get
# (which brings unixODBC and MDB Tools and registers the Microsoft Access driver), and add a
# user DSN for an Access database. `apt-get remove dunmere` undoes the installation and the
# driver's registration; the DSNs stay.
#   scripts/add-user-dsn.sh NAME DATABASE.mdb [DESCRIPTION]
set -euo pipefail
if [[ $# -lt 2 ]]; then
  echo "usage: $0 NAME DATABASE.mdb [DESCRIPTION]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)

"${root}/scripts/install-deps.sh"

package=$("${root}/scripts/make-deb.sh" | tail -n 1)
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${package}" >/dev/null

dunmere add --name "$1" --database "$2" ${3:+--description "$3"}
echo "Open it with: isql $1"
