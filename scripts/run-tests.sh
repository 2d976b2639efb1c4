#!/usr/bin/env bash
# Builds every preset and runs every suite: linux, linux-asan, win32 under Wine, and every
# fuzz target for a short while (DUNMERE_FUZZ_SECONDS, 20 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --win32

jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
# A compiler warning stops the build (cmake/Warnings.cmake).
strict=-DDUNMERE_WARNINGS_AS_ERRORS=ON
status=0
for preset in linux linux-asan; do
  echo "=== ${preset}"
  cmake --preset "${preset}" "${strict}" >/dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  tools/ci/checked-ctest.sh --preset "${preset}" -j "${jobs}" || status=1
done

# The Linux end-to-end suites again, against the unixODBC that newer distributions ship.
echo "=== linux on unixODBC 2.3.14"
if scripts/build-unixodbc.sh; then
  tools/ci/checked-ctest.sh --preset linux-unixodbc-2.3.14 -j "${jobs}" || status=1
else
  status=1
fi

echo "=== win32"
cmake --preset win32 "${strict}" >/dev/null
cmake --build --preset win32 -j "${jobs}"
tools/ci/run-win32-tests.sh --xvfb || status=1

echo "=== fuzz"
scripts/fuzz.sh "${DUNMERE_FUZZ_SECONDS:-20}" || status=1
exit "${status}"
