#!/usr/bin/env bash
# A playbook of the dunmere.odbc collection over HOSTS hosts of DSNS DSNs each (defaults 100 and
# 10): the first run, which adds every DSN, the second, which changes nothing, and a check and
# diff run of one option changed on every host (which writes nothing); then, for Ansible's own
# share, the same loop of ansible.builtin.command running /bin/true. Each host is a local
# connection with unixODBC files of its own, as in the collection's tests. Prints each run's
# wall time and what it changed; exits 1 where a run did not change what it should.
#   bench/fleet.sh [BUILD-DIR] [HOSTS] [DSNS] [FORKS]   (defaults: build/linux, 100, 10, 25)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/linux}" && pwd)"
hosts="${2:-100}" dsns="${3:-10}" forks="${4:-25}"
. "$root/bench/sandbox.sh"
command -v ansible-playbook >/dev/null || { echo "ansible-playbook (Debian ansible-core) is needed" >&2; exit 2; }

# The fleet: each host's sandbox, with the driver registered by the dunmere under test.
inventory="$work/inventory.yml"
{
    echo "all:"
    echo "  vars: {ansible_connection: local, ansible_python_interpreter: /usr/bin/python3}"
    echo "  hosts:"
    for ((h = 1; h <= hosts; h++)); do
        name=$(printf 'host%03d' "$h")
        sandbox "$name"
        echo "    $name: {odbc_ini: '$ODBCINI', odbc_etc: '$ODBCSYSINI'}"
    done
} > "$inventory"
unset ODBCINI ODBCSYSINI

playbook="$work/fleet.yml"
cat > "$playbook" <<PLAY
- hosts: all
  gather_facts: false
  environment:
    ODBCINI: "{{ odbc_ini }}"
    ODBCSYSINI: "{{ odbc_etc }}"
  tasks:
    - name: The office's Access DSNs
      dunmere.odbc.access_dsn:
        name: "Office{{ item }}"
        database: $database
        description: "Office data {{ item }}"
        read_only: "{{ read_only | default(false) }}"
        max_scan_rows: 16
      loop: "{{ range(1, $dsns + 1) | list }}"
PLAY
baseline="$work/baseline.yml"
cat > "$baseline" <<PLAY
- hosts: all
  gather_facts: false
  tasks:
    - name: A command that does nothing, as often
      ansible.builtin.command: /bin/true
      loop: "{{ range(1, $dsns + 1) | list }}"
PLAY

export HOME="$work" ANSIBLE_CONFIG="$work/none.cfg" PATH="$build/bin:$PATH"
export ANSIBLE_COLLECTIONS_PATH="$root/contrib/ansible" ANSIBLE_FORKS="$forks"
# ansible-core has no JSON callback of its own: the tests' (tests/ansible/callback_plugins).
export ANSIBLE_STDOUT_CALLBACK=fleet_json ANSIBLE_CALLBACK_PLUGINS="$root/tests/ansible/callback_plugins"
export ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0

# run LABEL WANT-CHANGED ANSIBLE-ARGS...: one playbook run, timed, and what it changed.
status=0
run() {
    local label=$1 want=$2 start end report="$work/report.json"
    shift 2
    start=$(date +%s.%N)
    ansible-playbook -i "$inventory" "${play:-$playbook}" "$@" > "$report" || true
    end=$(date +%s.%N)
    read -r changed failed < <(python3 - "$report" <<'SUM'
import json, sys
report = json.load(open(sys.argv[1]))
results = [item for task in report["plays"][0]["tasks"] for host in task["hosts"].values()
           for item in host.get("results", [host])]
print(sum(bool(r.get("changed")) for r in results), sum(bool(r.get("failed")) for r in results))
SUM
)
    printf '%-34s %6.1f s wall   %4d of %d DSNs changed, %d failed\n' "$label" \
        "$(awk "BEGIN { print $end - $start }")" "$changed" "$((hosts * dsns))" "$failed"
    if [ "$changed" != "$want" ] || [ "$failed" != 0 ]; then
        echo "  expected $want changed and none failed" >&2
        status=1
    fi
}

echo "bench/fleet.sh: $hosts hosts x $dsns DSNs, $forks forks, $(nproc) processors"
run "first run (adds every DSN)" "$((hosts * dsns))"
run "second run (changes nothing)" 0
before=$(cat "$work"/host*/home/.odbc.ini | md5sum)
run "check + diff, read_only changed" "$((hosts * dsns))" --check --diff -e read_only=true
[ "$(cat "$work"/host*/home/.odbc.ini | md5sum)" = "$before" ] || { echo "  check mode wrote" >&2; status=1; }
play="$baseline" run "Ansible alone (command: /bin/true)" "$((hosts * dsns))"
exit "$status"
