#!/usr/bin/env bash
# Runs ctest with the arguments given, then fails the run where CTest's own exit status would let
# a hole in the suite pass:
#  - a test that did not run: its program not found ("Not Run"), skipped or disabled;
#  - a GoogleTest case whose program ran no test: a name CTest listed that the program no longer
#    has, which GoogleTest's filter matches to nothing and passes;
#  - a parameterised case named by its index (/0, /1, ...): such names move from build to build,
#    so its INSTANTIATE_TEST_SUITE_P needs a name generator.
# The exit status is ctest's when that is not 0, else 1 for any of the above, else 0.
#   tools/ci/checked-ctest.sh CTEST-ARGS...
set -uo pipefail

report=$(mktemp "${TMPDIR:-/tmp}/dunmere-ctest-XXXXXX.xml")
trap 'rm -f "${report}"' EXIT

ctest "$@" --output-junit "${report}"
status=$?

if [[ ! -s "${report}" ]]; then
  echo "$0: ctest wrote no report of the run" >&2
  exit $(( status ? status : 1 ))
fi

# CTest's JUnit report: one <testcase name="..." ... status="run|fail|notrun|disabled"> per test,
# the test's output in its <system-out>.
holes=$(awk '
  function flag(why) { if (!(name in seen)) { seen[name] = 1; print "  " name ": " why } }
  /<testcase / {
    name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
    state = $0; sub(/.* status="/, "", state); sub(/".*/, "", state)
    if (state == "notrun") flag("did not run")
    if (state == "disabled") flag("is disabled")
    if (name ~ /\/[0-9]+(\.|\/|$)/) flag("is named by its index: give its parameters a name generator")
  }
  /Running 0 tests from 0 test suites/ { flag("ran no test: its program has no test of this name") }
  /<skipped message=/ {
    why = $0; sub(/.*<skipped message="/, "", why); sub(/".*/, "", why)
    print "    (" why ")"
  }
' "${report}")

if [[ -n "${holes}" ]]; then
  echo "$0: tests that CTest listed but that did not run as tests:" >&2
  echo "${holes}" >&2
  (( status )) || status=1
fi
exit "${status}"
