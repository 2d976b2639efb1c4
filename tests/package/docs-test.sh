#!/usr/bin/env bash
# docs-test.sh MANPAGE COMPLETION PROGRAM
# The manual page renders with man -l and names every command of --help; the completion,
# run in bash, completes a command, an option and a DSN name from the program's own list.
set -euo pipefail
manpage=$1 completion=$2 program=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/dunmere-docs-XXXXXX")
trap 'rm -rf "${work}"' EXIT

rendered=$(MANWIDTH=100 man -l "${manpage}" 2>"${work}/man.err")
if [[ -s "${work}/man.err" ]]; then cat "${work}/man.err" >&2; exit 1; fi
# The commands as --help lists them: the indented words under SUBCOMMANDS.
mapfile -t commands < <("${program}" --help | sed -n '/^Subcommands:/,/^$/p' | awk '/^  [a-z]/ { print $1 }')
(( ${#commands[@]} >= 10 )) || { echo "--help lists only: ${commands[*]}" >&2; exit 1; }
for command in "${commands[@]}"; do
  grep -q "^   dunmere ${command}\b" <<<"${rendered}" || { echo "the manual page lacks '${command}'" >&2; exit 1; }
done
grep -q -- '--password-stdin' <<<"${rendered}" || { echo "the manual page lacks the options" >&2; exit 1; }
# dunmere-register-driver's hand-written page beside it renders too, with its options.
tool_page="$(dirname "$0")/../../tools/register-access-driver/dunmere-register-driver.1"
tool=$(MANWIDTH=100 man -l "${tool_page}" 2>"${work}/man.err")
if [[ -s "${work}/man.err" ]]; then cat "${work}/man.err" >&2; exit 1; fi
for option in install remove --driver --setup; do
  grep -q -- "${option}" <<<"${tool}" || { echo "dunmere-register-driver(1) lacks ${option}" >&2; exit 1; }
done

# A unixODBC of the test's own with two DSNs, and the program on PATH as "dunmere".
mkdir -p "${work}/bin" "${work}/home"
ln -s "${program}" "${work}/bin/dunmere"
export PATH="${work}/bin:${PATH}" ODBCSYSINI="${work}" ODBCINI="${work}/home/.odbc.ini" HOME="${work}/home"
printf '[Northwind]\nDriver=Microsoft Access Driver (*.mdb)\n[North Sales]\nDriver=x\n[Nor`touch %s`]\nDriver=x\n' \
  "${work}/expanded" > "${ODBCINI}"
printf '[Stock]\nDriver=Microsoft Access Driver (*.mdb)\n' > "${work}/odbc.ini"
: > "${work}/odbcinst.ini"

complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 )); _dunmere
           printf "%s\n" "${COMPREPLY[@]}"' _ "${completion}" "$@"
}
expect() {
  local want=$1; shift
  local got; got=$(complete_words "$@")
  [[ "${got}" == "${want}" ]] || { printf 'completing "%s": want [%s], got [%s]\n' "$*" "${want}" "${got}" >&2; exit 1; }
}
expect 'show' dunmere sh
expect $'drivers\ndriver' dunmere dri
expect 'install' dunmere driver ins
expect '--read-only' dunmere add --read
expect '--password-stdin' dunmere check NW --pass
# Offered quoted, and a name is never expanded.
expect $'Northwind\nNorth\\ Sales\nNor\\`touch\\ '"${work}"$'/expanded\\`' dunmere show Nor
[[ ! -e "${work}/expanded" ]] || { echo "completing a DSN name ran a command in it" >&2; exit 1; }
expect 'Stock' dunmere export --system ''
expect 'Northwind' dunmere remove --name Northw
expect 'Stock' dunmere config --system --name S
# A new DSN's name is no existing one's, and an option's value is no DSN.
expect '' dunmere add --name Nor
expect '' dunmere export Northwind Nor
echo "manual page and completion: ok"
