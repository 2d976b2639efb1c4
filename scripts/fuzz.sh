#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for SECONDS each (default 60), all at once
# where the machine has the cores. Exits non-zero on a finding, whose input is left in
# build/fuzz/findings/. The seed corpora in tests/fuzz/corpus are copied, never written.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true

targets=("$@")
(( ${#targets[@]} )) || targets=(ini_read ini_write config_dsn text_form binary_form)

scripts/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
# Only the targets and what they link: the rest of the tree is built by the other presets.
cmake --build --preset fuzz -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" \
    $(printf -- '--target fuzz_%s ' "${targets[@]}") >/dev/null
dictionary() {
    case "$1" in
        ini_*|config_dsn) echo tests/fuzz/dict/ini.dict ;;
        *) echo tests/fuzz/dict/form.dict ;;
    esac
}

findings=build/fuzz/findings
mkdir -p "$findings"
parallel=$(( $(nproc) < ${#targets[@]} ? $(nproc) : ${#targets[@]} ))
status=0
pids=()
run_one() {
    local target=$1 corpus=build/fuzz/corpus/$1
    mkdir -p "$corpus"
    cp -n tests/fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
    # Leaks are checked too; rss and per-input time limits turn a blow-up into a finding.
    build/fuzz/fuzz/fuzz_"$target" "$corpus" -dict="$(dictionary "$target")" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
        -artifact_prefix="$findings/$target-" -print_final_stats=1 \
        > "build/fuzz/$target.log" 2>&1
}
for target in "${targets[@]}"; do
    run_one "$target" &
    pids+=($!)
    if (( ${#pids[@]} >= parallel )); then
        wait "${pids[0]}" || status=1
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

for target in "${targets[@]}"; do
    log=build/fuzz/$target.log
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
    features=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || echo "?")
    found=$(ls "$findings" | grep -c "^$target-" || true)
    echo "fuzz $target: ${seconds} s, $runs inputs, $features features, $found findings"
done
if (( status )); then
    echo "fuzz: a target found a fault; its input is in $findings (see build/fuzz/TARGET.log)" >&2
fi
exit "$status"
