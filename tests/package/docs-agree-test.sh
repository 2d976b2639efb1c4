#!/usr/bin/env bash
# docs-agree-test.sh MANPAGE COMPLETION PROGRAM
# The help, the manual page and the bash completion name the same commands and, for each
# command, the same options; and the command takes every one of them (none is an unknown
# option to it). What the command refuses on purpose (--password) is in none of them.
set -euo pipefail
manpage=$1 completion=$2 program=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/dunmere-docs-agree-XXXXXX")
trap 'rm -rf "${work}"' EXIT
fail() { echo "docs agree test: $*" >&2; exit 1; }

# A unixODBC of the test's own: taking an option may go as far as a request.
mkdir -p "${work}/home"
export ODBCSYSINI="${work}" ODBCINI="${work}/home/.odbc.ini" HOME="${work}/home"
: > "${work}/odbcinst.ini" && : > "${work}/odbc.ini" && : > "${ODBCINI}"

# The indented words under a heading of --help ("Subcommands:", "Positionals:").
under() { sed -n "/^$1:/,/^\$/p" | awk '/^  [^ ]/ { print $1 }'; }
# The long options of a command's --help, one a line, --help left out: the names an option
# line begins with, before its value type or notes ("Excludes: --check").
help_options() {
  "${program}" $1 --help | sed -n '/^Options:/,/^$/p' | grep '^  -' |
    awk '{ n = split($0, w, /[, ]+/); for (i = 2; i <= n && w[i] ~ /^-/; i++) print w[i] }' |
    { grep '^--' || true; } | { grep -vx -- '--help' || true; } | sort
}
# The same of the manual page's section of the command: the bold names after each .TP.
man_options() {
  awk -v head=".SS \"dunmere $1\"" '$0 == head { on = 1; next } /^\.S[SH]/ { on = 0 } on' "${manpage}" |
    awk 'tp { print; tp = 0 } /^\.TP$/ { tp = 1 }' | sed 's/\\-/-/g; s/\\f[BIR]//g' |
    tr ', ' '\n\n' | grep '^--' | sort || true
}
completion_options() {
  bash -c 'source "$1"; _dunmere_options "$2"' _ "${completion}" "$1" | tr ' ' '\n' | { grep -vx -- '--help' || true; } | sort
}
completion_values() { bash -c 'source "$1"; _dunmere_values "$2"' _ "${completion}" "$1"; }

mapfile -t top < <("${program}" --help | under Subcommands)
(( ${#top[@]} >= 10 )) || fail "--help lists only: ${top[*]}"
commands=()
for command in "${top[@]}"; do
  mapfile -t subs < <("${program}" "${command}" --help | under Subcommands)
  if (( ${#subs[@]} )); then
    for sub in "${subs[@]}"; do commands+=("${command} ${sub}"); done
  else
    commands+=("${command}")
  fi
done
[[ " ${commands[*]} " == *" driver install "* ]] || fail "no 'driver install' among: ${commands[*]}"

checked=0
for command in "${commands[@]}"; do
  help=$(help_options "${command}")
  man=$(man_options "${command}")
  completed=$(completion_options "${command}")
  [[ "${man}" == "${help}" ]] ||
    fail "dunmere ${command}: the manual page has [$(echo ${man})], --help [$(echo ${help})]"
  [[ "${completed}" == "${help}" ]] ||
    fail "dunmere ${command}: the completion has [$(echo ${completed})], --help [$(echo ${help})]"
  ! grep -qx -- '--password' <<<"${help}${man}${completed}" || fail "dunmere ${command} shows --password"

  # The command takes each: the positionals filled in, the option given alone (with a value
  # if it takes one), and no parse error about an option it does not know.
  positionals=()
  for positional in $("${program}" ${command} --help | under Positionals); do
    case ${positional} in
      NAME) positionals+=(Nope) ;;
      *) positionals+=("${work}/form.dfm") ;;
    esac
  done
  values=" $(completion_values "${command}") "
  for option in ${help}; do
    arguments=(${command} "${positionals[@]}" "${option}")
    [[ "${values}" == *" ${option} "* ]] && arguments+=(1)
    err=$("${program}" "${arguments[@]}" </dev/null 2>&1 >/dev/null) || true
    if grep -qiE 'unexpected arguments|not expected|did you mean|unknown command|unrecognized' <<<"${err}"; then
      fail "dunmere ${arguments[*]}: the option is not taken: ${err}"
    fi
    checked=$(( checked + 1 ))
  done
done
(( checked >= 60 )) || fail "only ${checked} options were checked"
# --password is taken only to be refused, as help, manual and completion leave it out.
err=$("${program}" add --name x --database /x.mdb --password s3cret 2>&1 >/dev/null) && fail "--password was taken"
grep -q 'use --password-stdin' <<<"${err}" || fail "--password: ${err}"
echo "help, manual page and completion agree on ${#commands[@]} commands and ${checked} options"
