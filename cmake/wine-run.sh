#!/bin/bash
# Runs a Windows program under Wine: wine-run.sh PREFIX PROGRAM [ARGS...]
# PREFIX is a throwaway WINEPREFIX of the build tree's own; it is made on first use.
# A wineserver started with "wineserver -p" for the same prefix makes each run fast
# (tools/ci/run-win32-tests.sh does that); without one every run starts its own.
set -o pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 WINEPREFIX PROGRAM [ARGS...]" >&2
    exit 2
fi
export WINEPREFIX="$1"
shift
# Neither Mono nor Gecko is needed, so the prefix never asks for them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEDEBUG="${WINEDEBUG:--all}"

ready="$WINEPREFIX/.prefix-ready"
if [ ! -f "$ready" ]; then
    mkdir -p "$WINEPREFIX" || exit 2
    # Parallel test runs share the prefix: the first one makes it, the others wait.
    (
        flock 9
        if [ ! -f "$ready" ]; then
            wineboot -i >/dev/null 2>&1 && touch "$ready"
        fi
    ) 9>"$WINEPREFIX.lock"
    [ -f "$ready" ] || { echo "$0: cannot create the Wine prefix $WINEPREFIX" >&2; exit 2; }
fi

# Windows programs end their lines in CR LF; CTest and GoogleTest's discovery expect LF.
wine "$@" | sed -u 's/\r$//'
