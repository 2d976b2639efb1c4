#!/usr/bin/env python3
"""The dunmere.odbc collection driven by Debian's ansible-playbook over a fleet of hosts on this
machine: each host is a local connection with a unixODBC sandbox of its own (its ODBCINI and
ODBCSYSINI in host variables, the play's environment: taking them), the Access driver
registered there by the dunmere under test.

    fleet_test.py [unittest arguments]      e.g. FleetTest.test_second_run_changes_nothing

The environment names what is under test: DUNMERE (the program), DUNMERE_COLLECTIONS (the
folder holding ansible_collections/) and DUNMERE_NWIND (the test database).
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

DUNMERE = os.environ.get("DUNMERE", "dunmere")
COLLECTIONS = os.environ.get("DUNMERE_COLLECTIONS", "")
NWIND = os.environ.get("DUNMERE_NWIND", "")
DRIVER = "Microsoft Access Driver (*.mdb)"
CALLBACKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "callback_plugins")


def ansible_python():
    """The Python that runs ansible-playbook (Debian's python3), for the hosts' modules too."""
    with open(shutil.which("ansible-playbook")) as program:
        first = program.readline()
    return first[2:].split()[0] if first.startswith("#!") else sys.executable


def read_sections(path):
    """The sections of an INI file as unixODBC writes them: {name: {key: value}} in file order."""
    sections = {}
    current = None
    if not os.path.exists(path):
        return sections
    with open(path, encoding="utf-8", errors="surrogateescape") as ini:
        for line in ini.read().splitlines():
            if line.startswith("["):
                current = sections.setdefault(line[1:line.index("]")], {})
            elif current is not None and "=" in line and not line.startswith((";", "#")):
                key, value = line.split("=", 1)
                current[key.strip()] = value.strip()
    return sections


def section_of_text(text):
    """Ansible's diff text of one DSN ('[Name]' then KEY=VALUE lines) as {key: value}."""
    keys = {}
    for line in text.splitlines()[1:]:
        key, value = line.split("=", 1)
        keys[key] = value
    return keys


def host_names(count):
    return ["host%02d" % number for number in range(1, count + 1)]


class Fleet:
    """Hosts host01..hostNN, each with its own unixODBC files under ROOT/hostNN."""

    def __init__(self, root, count, **host_vars):
        self.root = root
        self.hosts = host_names(count)
        self.host_vars = {host: {} for host in self.hosts}
        for host in self.hosts:
            etc, home = self.etc(host), os.path.join(root, host, "home")
            os.makedirs(etc)
            os.makedirs(home)
            self.host_vars[host].update(odbc_etc=etc, odbc_ini=os.path.join(home, ".odbc.ini"),
                                        database=NWIND)
            self.dunmere(host, "driver", "install")
        for key, values in host_vars.items():
            for host, value in values.items():
                self.host_vars[host][key] = value
        self.control = os.path.join(root, "control")
        os.makedirs(self.control)

    def etc(self, host):
        return os.path.join(self.root, host, "etc")

    def user_file(self, host):
        return self.host_vars[host]["odbc_ini"]

    def environment(self, host):
        return dict(os.environ, ODBCINI=self.user_file(host), ODBCSYSINI=self.etc(host))

    def dunmere(self, host, *arguments):
        subprocess.run([DUNMERE, *arguments], env=self.environment(host), check=True,
                       stdout=subprocess.DEVNULL)

    def snapshot(self):
        """Every file of every sandbox, with its bytes."""
        files = {}
        for host in self.hosts:
            for folder, _, names in os.walk(os.path.join(self.root, host)):
                for name in names:
                    path = os.path.join(folder, name)
                    with open(path, "rb") as content:
                        files[os.path.relpath(path, self.root)] = content.read()
        return files

    def play(self, tasks, *options, callback="fleet_json"):
        """Runs a play of TASKS over the fleet; (report, raw output). The report is the JSON
        document of callback_plugins/fleet_json.py (None with another callback)."""
        inventory = os.path.join(self.control, "inventory.yml")
        playbook = os.path.join(self.control, "play.yml")
        # JSON is YAML: the files are written with json, with no quoting of our own.
        with open(inventory, "w") as out:
            json.dump({"all": {"hosts": self.host_vars, "vars": {
                "ansible_connection": "local",
                "ansible_python_interpreter": ansible_python()}}}, out)
        with open(playbook, "w") as out:
            json.dump([{"hosts": "all", "gather_facts": False,
                        "environment": {"ODBCINI": "{{ odbc_ini }}",
                                        "ODBCSYSINI": "{{ odbc_etc }}"},
                        "tasks": tasks}], out)
        env = dict(os.environ,
                   PATH=os.path.dirname(os.path.abspath(DUNMERE)) + os.pathsep + os.environ["PATH"],
                   HOME=self.control,
                   ANSIBLE_CONFIG=os.path.join(self.control, "none.cfg"),
                   ANSIBLE_COLLECTIONS_PATH=COLLECTIONS,
                   ANSIBLE_STDOUT_CALLBACK=callback,
                   ANSIBLE_CALLBACK_PLUGINS=CALLBACKS,
                   ANSIBLE_LOCAL_TEMP=os.path.join(self.control, "tmp"),
                   ANSIBLE_REMOTE_TEMP=os.path.join(self.control, "remote-tmp"),
                   ANSIBLE_FORKS=str(len(self.hosts)),
                   ANSIBLE_NOCOLOR="1",
                   ANSIBLE_RETRY_FILES_ENABLED="0")
        env.pop("ODBCINI", None)
        env.pop("ODBCSYSINI", None)
        done = subprocess.run(["ansible-playbook", "-i", inventory, playbook, *options], env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=240)
        output = done.stdout + done.stderr
        if callback != "fleet_json":
            return None, output
        try:
            report = json.loads(done.stdout)
        except ValueError:
            raise AssertionError("ansible-playbook printed no JSON report (status %d):\n%s"
                                 % (done.returncode, output))
        return report, output


def task_results(report, index=0):
    """{host: result} of the play's task INDEX."""
    return report["plays"][0]["tasks"][index]["hosts"]


def northwind(**options):
    return {"name": "the Northwind DSN",
            "dunmere.odbc.access_dsn": dict({"name": "Northwind", "database": "{{ database }}"},
                                            **options)}


class FleetTest(unittest.TestCase):
    HOSTS = 12
    maxDiff = None

    def setUp(self):
        for program in ("ansible-playbook", "ansible-doc", "isql"):
            if shutil.which(program) is None:
                self.fail("%s is not installed (scripts/install-deps.sh installs it)" % program)
        self.work = tempfile.mkdtemp(prefix="dunmere-ansible-")
        self.addCleanup(shutil.rmtree, self.work, True)

    def fleet(self, count=None, **host_vars):
        return Fleet(self.work, count or self.HOSTS, **host_vars)

    def assert_changed_hosts(self, fleet, report, expected, what):
        results = task_results(report)
        failed = {host: r.get("msg") for host, r in results.items() if r.get("failed")}
        self.assertEqual(failed, {}, what + ": hosts failed")
        changed = sorted(host for host, r in results.items() if r.get("changed"))
        self.assertEqual(changed, sorted(expected), what + ": the hosts changed")
        recap = {host: report["stats"][host]["changed"] for host in fleet.hosts}
        self.assertEqual(recap, {h: int(h in expected) for h in fleet.hosts}, what + ": recap")

    def converge(self, fleet, tasks):
        report, _ = fleet.play(tasks)
        self.assert_changed_hosts(fleet, report, fleet.hosts, "the first run")
        return report

    def test_first_run_changes_every_host_as_check_mode_predicted_and_isql_opens_it(self):
        fleet = self.fleet()
        tasks = [northwind(read_only=True, max_scan_rows=16)]
        before = fleet.snapshot()
        predicted, _ = fleet.play(tasks, "--check", "--diff")
        self.assertEqual(fleet.snapshot(), before, "check mode wrote to a sandbox")
        self.assert_changed_hosts(fleet, predicted, fleet.hosts, "check mode")

        real, _ = fleet.play(tasks, "--diff")
        self.assert_changed_hosts(fleet, real, fleet.hosts, "the first run")
        for host in fleet.hosts:
            guess, done = task_results(predicted)[host], task_results(real)[host]
            stored = read_sections(fleet.user_file(host)).get("Northwind")
            self.assertIsNotNone(stored, host + ": no Northwind section in its own file")
            self.assertEqual(stored["DBQ"], NWIND)
            self.assertEqual((stored["ReadOnly"], stored["MaxScanRows"]), ("1", "16"))
            # Each host's DSN is in its own sandbox only, as the play's environment: put it.
            self.assertNotIn("Northwind", read_sections(os.path.join(fleet.etc(host), "odbc.ini")))
            self.assertEqual(done["attributes"], stored, host + ": attributes returned")
            self.assertEqual(done["diff"]["before"], "", host + ": a new DSN has no before")
            self.assertTrue(done["diff"]["after"].startswith("[Northwind]\n"), done["diff"])
            self.assertEqual(section_of_text(done["diff"]["after"]), stored, host + ": diff after")
            for key in ("changed", "diff", "attributes", "outcome", "command"):
                self.assertEqual(guess.get(key), done.get(key), host + ": check mode's " + key)

        # The DSN opens through the driver manager with MDB Tools' driver.
        query = subprocess.run(["isql", "-b", "-v", "Northwind"], input="SELECT COUNT(*) FROM Customers\n",
                               env=fleet.environment("host01"), stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, timeout=60)
        self.assertRegex(query.stdout, r"(?m)^\|?\s*91\s*\|?\s*$", "isql on host01")

    def test_second_run_changes_nothing(self):
        fleet = self.fleet()
        tasks = [northwind(description="Sales", page_timeout=10)]
        self.converge(fleet, tasks)
        after_first = fleet.snapshot()
        for options in ((), ("--check", "--diff"), ("--diff",)):
            report, _ = fleet.play(tasks, *options)
            self.assert_changed_hosts(fleet, report, [], "a later run %s" % (options,))
            self.assertEqual(fleet.snapshot(), after_first, "a later run %s wrote" % (options,))
            for host, result in task_results(report).items():
                self.assertEqual(result["attributes"]["Description"], "Sales", host)
                if "--diff" in options:
                    self.assertEqual(result["diff"]["before"], result["diff"]["after"], host)

    def test_check_mode_predicts_exactly_the_hosts_a_change_reaches(self):
        # Every other host is asked for a page timeout it has already.
        timeouts = {host: 10 if number % 2 else 5 for number, host in enumerate(host_names(self.HOSTS), 1)}
        fleet = self.fleet(page_timeout=timeouts)
        self.converge(fleet, [northwind()])
        reached = [host for host, timeout in timeouts.items() if timeout != 5]
        tasks = [{"dunmere.odbc.access_dsn": {"name": "Northwind", "page_timeout": "{{ page_timeout }}"}}]

        before = fleet.snapshot()
        predicted, _ = fleet.play(tasks, "--check", "--diff")
        self.assertEqual(fleet.snapshot(), before, "check mode wrote to a sandbox")
        self.assert_changed_hosts(fleet, predicted, reached, "check mode")
        real, _ = fleet.play(tasks, "--diff")
        self.assert_changed_hosts(fleet, real, reached, "the real run")
        for host in fleet.hosts:
            guess, done = task_results(predicted)[host], task_results(real)[host]
            self.assertEqual(guess["diff"], done["diff"], host + ": check mode's diff")
            self.assertEqual(guess["attributes"], done["attributes"], host)
            self.assertEqual(done["command"], "config", host)
            old, new = (section_of_text(done["diff"][side]) for side in ("before", "after"))
            moved = {key for key in set(old) | set(new) if old.get(key) != new.get(key)}
            self.assertEqual(moved, {"PageTimeout"} if host in reached else set(), host)
            self.assertEqual(new["PageTimeout"], str(timeouts[host]), host)
            self.assertEqual(read_sections(fleet.user_file(host))["Northwind"], new, host)

    def test_a_bad_database_path_fails_that_host_alone(self):
        bad = "host07"
        fleet = self.fleet(database={bad: "/srv/data/nwind\n.mdb"})
        tasks = [northwind()]
        for options in (("--check",), ()):
            report, _ = fleet.play(tasks, *options)
            results = task_results(report)
            failed = sorted(host for host, result in results.items() if result.get("failed"))
            self.assertEqual(failed, [bad], "the hosts failed %s" % (options,))
            self.assertIn("line break", results[bad]["msg"], "dunmere's own message")
            self.assertEqual(report["stats"][bad]["failures"], 1)
            for host in fleet.hosts:
                if host != bad:
                    self.assertTrue(results[host]["changed"], host)
        for host in fleet.hosts:
            self.assertEqual("Northwind" in read_sections(fleet.user_file(host)), host != bad, host)

    def test_absent_removes_and_a_second_absent_changes_nothing(self):
        fleet = self.fleet(count=4)
        self.converge(fleet, [northwind()])
        absent = [{"dunmere.odbc.access_dsn": {"name": "Northwind", "state": "absent"}}]
        before = fleet.snapshot()
        predicted, _ = fleet.play(absent, "--check", "--diff")
        self.assertEqual(fleet.snapshot(), before, "check mode wrote to a sandbox")
        self.assert_changed_hosts(fleet, predicted, fleet.hosts, "check mode of absent")
        report, _ = fleet.play(absent, "--diff")
        self.assert_changed_hosts(fleet, report, fleet.hosts, "absent")
        for host, result in task_results(report).items():
            self.assertNotIn("Northwind", read_sections(fleet.user_file(host)), host)
            self.assertEqual(result["attributes"], {}, host)
            self.assertEqual(result["diff"]["after"], "", host)
            self.assertEqual(result["diff"], task_results(predicted)[host]["diff"], host)
        gone = fleet.snapshot()
        report, _ = fleet.play(absent)
        self.assert_changed_hosts(fleet, report, [], "a second absent")
        self.assertEqual(fleet.snapshot(), gone, "a second absent wrote")

    def test_a_form_file_runs_through_access_dsn_form(self):
        fleet = self.fleet(count=4)
        form = os.path.join(self.work, "setup.dfm")
        with open(form, "w") as out:
            out.write("object Form1: TForm1\n"
                      "  Caption = 'Setup'\n"
                      "  object AccessDSNCreator1: TAccessDSNCreator\n"
                      "    DSNNameOrAlias = 'Northwind'\n"
                      "    DatabaseFile = '%s'\n"
                      "    optDSNReadOnly = True\n"
                      "  end\n"
                      "  object AccessDSNCreator2: TAccessDSNCreator\n"
                      "    DSNNameOrAlias = 'Orders'\n"
                      "    DSNUserDescription = 'Orders of the week'\n"
                      "    DatabaseFile = '%s'\n"
                      "  end\n"
                      "end\n" % (NWIND, NWIND))
        tasks = [{"dunmere.odbc.access_dsn_form": {"path": form}}]
        before = fleet.snapshot()
        predicted, _ = fleet.play(tasks, "--check", "--diff")
        self.assertEqual(fleet.snapshot(), before, "check mode wrote to a sandbox")
        self.assert_changed_hosts(fleet, predicted, fleet.hosts, "check mode")
        real, _ = fleet.play(tasks, "--diff")
        self.assert_changed_hosts(fleet, real, fleet.hosts, "the first run")
        for host, result in task_results(real).items():
            stored = read_sections(fleet.user_file(host))
            self.assertEqual(sorted(result["attributes"]), ["Northwind", "Orders"], host)
            for name in ("Northwind", "Orders"):
                self.assertEqual(result["attributes"][name], stored[name], host + " " + name)
            self.assertEqual(stored["Northwind"]["ReadOnly"], "1")
            self.assertEqual(stored["Orders"]["Description"], "Orders of the week")
            self.assertEqual([d["after_header"] for d in result["diff"]],
                             ["user DSN 'Northwind' (after)", "user DSN 'Orders' (after)"], host)
            self.assertEqual(result["diff"], task_results(predicted)[host]["diff"], host)
        after_first = fleet.snapshot()
        again, _ = fleet.play(tasks)
        self.assert_changed_hosts(fleet, again, [], "the second run")
        self.assertEqual(fleet.snapshot(), after_first, "the second run wrote")

    def test_the_password_goes_on_standard_input_and_is_never_shown(self):
        secret = "Pw-7c1f-never-shown"
        fleet = self.fleet(count=3)
        # A dunmere that records its command line, then is the real one.
        recorder = os.path.join(self.work, "recording-dunmere")
        calls = os.path.join(self.work, "calls")
        with open(recorder, "w") as out:
            out.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\nexec "%s" "$@"\n'
                      % (calls, os.path.abspath(DUNMERE)))
        os.chmod(recorder, 0o755)
        tasks = [northwind(user_id="clerk", password=secret, dunmere_path=recorder)]
        report, output = fleet.play(tasks, "--diff")
        self.assert_changed_hosts(fleet, report, fleet.hosts, "the first run")
        _, verbose = fleet.play(tasks, "--diff", "-vvv", callback="default")
        _, checked = fleet.play(tasks, "--check", "--diff", "-vvv", callback="default")
        with open(calls) as recorded:
            command_lines = recorded.read()
        self.assertIn("--password-stdin", command_lines)
        for what, text in (("the JSON report", output), ("the verbose output", verbose),
                           ("check mode's output", checked), ("dunmere's command lines", command_lines)):
            self.assertNotIn(secret, text, what)
        for path, content in fleet.snapshot().items():
            self.assertNotIn(secret.encode(), content, path)
        for result in task_results(report).values():
            self.assertEqual(result["attributes"]["UID"], "clerk")

    def test_ansible_doc_renders_both_modules(self):
        env = dict(os.environ, ANSIBLE_COLLECTIONS_PATH=COLLECTIONS, HOME=self.work,
                   ANSIBLE_CONFIG=os.path.join(self.work, "none.cfg"))
        for module, option in (("access_dsn", "max_buffer_size"), ("access_dsn_form", "keep_going")):
            doc = subprocess.run(["ansible-doc", "dunmere.odbc." + module], env=env, text=True,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
            self.assertEqual(doc.returncode, 0, doc.stderr)
            for part in ("DUNMERE.ODBC." + module.upper(), option, "EXAMPLES", "RETURN VALUES",
                         "check_mode", "diff_mode"):
                self.assertIn(part, doc.stdout, module)
            self.assertNotIn("WARNING", doc.stderr, module)

    def test_the_collection_builds_and_installs_with_ansible_galaxy(self):
        env = dict(os.environ, HOME=self.work, ANSIBLE_CONFIG=os.path.join(self.work, "none.cfg"))
        source = os.path.join(COLLECTIONS, "ansible_collections", "dunmere", "odbc")
        built = subprocess.run(["ansible-galaxy", "collection", "build", "--output-path", self.work,
                                source], env=env, text=True, capture_output=True, timeout=60)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        archives = [name for name in os.listdir(self.work) if name.startswith("dunmere-odbc-")]
        self.assertEqual(len(archives), 1, built.stdout)
        archive = os.path.join(self.work, archives[0])
        installed = os.path.join(self.work, "collections")
        done = subprocess.run(["ansible-galaxy", "collection", "install", "--offline", "-p",
                               installed, archive], env=env, text=True, capture_output=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        listed = subprocess.run(["ansible-doc", "-l", "dunmere.odbc"], text=True, timeout=60,
                                env=dict(env, ANSIBLE_COLLECTIONS_PATH=installed),
                                capture_output=True)
        self.assertEqual(sorted(line.split()[0] for line in listed.stdout.splitlines()),
                         ["dunmere.odbc.access_dsn", "dunmere.odbc.access_dsn_form"], listed.stderr)


if __name__ == "__main__":
    unittest.main()
