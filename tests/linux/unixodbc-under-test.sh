# Sourced by the shell suites. Where DUNMERE_EXPECT_UNIXODBC_LIB names the unixODBC that a run
# is for (ctest --preset linux-unixodbc-2.3.14), fails unless a program linked with unixODBC
# loads that one and isql is that one's: a run that silently used another would prove nothing.
expect_unixodbc_under_test() {  # PROGRAM, linked with libodbcinst
  [[ -n "${DUNMERE_EXPECT_UNIXODBC_LIB:-}" ]] || return 0
  local want loaded isql
  want=$(realpath -e "${DUNMERE_EXPECT_UNIXODBC_LIB}" 2>/dev/null) ||
    { echo "FAIL: no unixODBC at ${DUNMERE_EXPECT_UNIXODBC_LIB}: run scripts/build-unixodbc.sh" >&2; exit 1; }
  loaded=$(ldd "$1" | awk '/libodbcinst\.so/ { print $3 }')
  [[ -n "${loaded}" && $(realpath "${loaded}") == "${want}"/* ]] ||
    { echo "FAIL: $1 loads ${loaded:-no libodbcinst}, not the unixODBC in ${want}" >&2; exit 1; }
  isql=$(command -v isql || true)
  [[ -n "${isql}" && $(realpath "${isql}") == "$(dirname "${want}")/bin/isql" ]] ||
    { echo "FAIL: isql is ${isql:-missing}, not the one beside ${want}" >&2; exit 1; }
}
