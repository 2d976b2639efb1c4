#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright 2026-2027 The dunmere developers

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: access_dsn
short_description: An ODBC data source (DSN) for a Microsoft Access database
version_added: "0.1.0"
description:
  - Adds, configures or removes one ODBC DSN of the Access driver on the host, by running the
    host's C(dunmere) command and reading its JSON report.
  - With I(state=present) a DSN that is not there is added (every option not given at its
    default); one that is there is configured with only the options given, so that its other
    stored keys stay as they are. A DSN that already holds what the task asks for is left alone,
    byte for byte, and the task reports C(changed=false).
  - With I(state=absent) the DSN is removed where it is there; a DSN that is not there is left so.
  - Where the DSN files are (unixODBC's C(ODBCINI) and C(ODBCSYSINI)) comes from the task's
    environment, so the play's C(environment:) chooses them.
  - Check mode is dunmere's dry run, which makes the checks the real run makes; diff mode shows
    the DSN's stored keys before and after, the password masked.
author:
  - The dunmere developers
requirements:
  - dunmere on the host, with the Access driver registered (C(dunmere driver install))
options:
  name:
    description: The data source name (at most 32 bytes).
    type: str
    required: true
  state:
    description: Whether the DSN should be there.
    type: str
    choices: [present, absent]
    default: present
  system:
    description: A system DSN (C(/etc/odbc.ini) or C(ODBCSYSINI)) rather than the user's.
    type: bool
    default: false
  database:
    description:
      - The Access database file (stored as C(DBQ) and C(Database)). A relative path is taken from
        the folder the module runs in.
      - A file that does not exist is warned of; the DSN is still made.
    type: path
  description:
    description: The DSN's description.
    type: str
  read_only:
    description: Open the database read-only (C(ReadOnly)).
    type: bool
  exclusive:
    description: Open the database exclusively (C(Exclusive)).
    type: bool
  workgroup:
    description: The workgroup file, recorded as the DSN's C(SystemDB).
    type: path
  working_dir:
    description: The working directory (C(DefaultDir)); by default the database's folder.
    type: path
  user_id:
    description: The user name (C(UID)); C(Admin) when a DSN is added without it.
    type: str
  password:
    description:
      - The password (C(PWD)). It is handed to dunmere on standard input, never on its command
        line, and never shown in the task's result or diff.
    type: str
  extended_ansi_sql:
    description: C(ExtendedAnsiSQL).
    type: int
  implicit_commit_sync:
    description: C(ImplicitCommitSync), stored as given (the component's C(optImplitCommitSync)).
    type: str
    aliases: [implit_commit_sync]
  max_buffer_size:
    description: C(MaxBufferSize), a multiple of 512.
    type: int
  max_scan_rows:
    description: C(MaxScanRows).
    type: int
  page_timeout:
    description: C(PageTimeout).
    type: int
  safe_transactions:
    description: C(SafeTransactions).
    type: int
  threads:
    description: C(Threads).
    type: int
  user_commit_sync:
    description: C(UserCommitSync).
    type: bool
  dunmere_path:
    description: The dunmere command to run; by default the one found on the host's C(PATH).
    type: path
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
notes:
  - Each task runs one dunmere command (two where it has to ask whether the DSN is there), which
    takes the DSN file's lock for its write; tasks of many hosts and of many DSNs on one host may
    run at once.
seealso:
  - module: dunmere.odbc.access_dsn_form
"""

EXAMPLES = r"""
- name: Northwind for every user of the host, read-only
  dunmere.odbc.access_dsn:
    name: Northwind
    system: true
    database: /srv/data/nwind.mdb
    description: Sales figures
    read_only: true
    max_scan_rows: 16

- name: Change one option of a DSN, keeping the rest as stored
  dunmere.odbc.access_dsn:
    name: Northwind
    page_timeout: 10

- name: A DSN with a password from the vault
  dunmere.odbc.access_dsn:
    name: Payroll
    database: /srv/data/payroll.mdb
    user_id: clerk
    password: "{{ vault_payroll_password }}"

- name: Gone
  dunmere.odbc.access_dsn:
    name: Scratch
    state: absent

- name: Each host's own unixODBC files
  dunmere.odbc.access_dsn:
    name: Northwind
    database: /srv/data/nwind.mdb
  environment:
    ODBCINI: "{{ odbc_home }}/.odbc.ini"
    ODBCSYSINI: "{{ odbc_etc }}"
"""

RETURN = r"""
changed:
  description: Whether the DSN file changed (in check mode, would change).
  returned: always
  type: bool
outcome:
  description: What dunmere did, or in check mode would do.
  returned: success
  type: str
  sample: added
command:
  description: The dunmere command that ran (C(add), C(config) or C(remove)).
  returned: success
  type: str
  sample: config
scope:
  description: C(user) or C(system).
  returned: always
  type: str
attributes:
  description:
    - The DSN's stored keys after the task (in check mode, as dunmere predicts them), the
      password masked; empty when the DSN is not there.
  returned: always
  type: dict
  sample: {"Driver": "Microsoft Access Driver (*.mdb)", "DBQ": "/srv/data/nwind.mdb", "ReadOnly": "1"}
diff:
  description: In diff mode, the DSN's keys before and after as the DSN file holds them.
  returned: diff mode
  type: dict
  sample: {"before": "[Northwind]\nReadOnly=0\n", "after": "[Northwind]\nReadOnly=1\n"}
messages:
  description: What dunmere said about the operation.
  returned: always
  type: list
  elements: str
report:
  description: dunmere's whole JSON report.
  returned: always
  type: dict
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.dunmere.odbc.plugins.module_utils.dunmere import (
    DunmereError, attributes_dict, check_report, find_dunmere, operation_diff, run_json,
    warnings_of)

# The module's options and the command's, in the order the command lists them.
VALUE_OPTIONS = (
    ("description", "--description"),
    ("database", "--database"),
    ("workgroup", "--workgroup"),
    ("working_dir", "--dir"),
    ("user_id", "--user"),
    ("extended_ansi_sql", "--extended-ansi-sql"),
    ("implicit_commit_sync", "--implicit-commit-sync"),
    ("max_buffer_size", "--max-buffer-size"),
    ("max_scan_rows", "--max-scan-rows"),
    ("page_timeout", "--page-timeout"),
    ("safe_transactions", "--safe-transactions"),
    ("threads", "--threads"),
)
FLAG_OPTIONS = (
    ("read_only", "--read-only", "--no-read-only"),
    ("exclusive", "--exclusive", "--no-exclusive"),
)


def option_arguments(params):
    """The command's options for the module's options given (None: not given)."""
    argv = []
    for option, flag in VALUE_OPTIONS:
        if params[option] is not None:
            argv.extend([flag, str(params[option])])
    for option, on, off in FLAG_OPTIONS:
        if params[option] is not None:
            argv.append(on if params[option] else off)
    if params["user_commit_sync"] is not None:
        argv.extend(["--user-commit-sync", "yes" if params["user_commit_sync"] else "no"])
    return argv


def dsn_exists(module, dunmere, name, scope):
    """Whether the scope's DSN file holds the name (ODBC names compare without case)."""
    rc, listing, err = run_json(module, [dunmere, "list", "--json"])
    if rc != 0:
        raise DunmereError(err.strip() or "dunmere list exited with status %d" % rc, rc=rc,
                           stderr=err)
    wanted = name.lower()
    return any(entry.get("name", "").lower() == wanted for entry in listing.get(scope) or [])


def plan_command(module, dunmere):
    """The command line and the standard input for the state asked for."""
    params = module.params
    scope_args = ["--system"] if params["system"] else []
    mode_args = ["--json"]
    if module.check_mode:
        mode_args.append("--dry-run")
    if module._diff:
        mode_args.append("--diff")
    name_args = ["--name", params["name"]]

    if params["state"] == "absent":
        return [dunmere, "remove", "--if-exists"] + name_args + scope_args + mode_args, None

    scope = "system" if params["system"] else "user"
    command = "config" if dsn_exists(module, dunmere, params["name"], scope) else "add"
    argv = [dunmere, command] + name_args + option_arguments(params) + scope_args + mode_args
    data = None
    if params["password"] is not None:
        argv.append("--password-stdin")
        # One line: dunmere reads the password up to the line end.
        data = params["password"]
    return argv, data


def main():
    module = AnsibleModule(
        argument_spec=dict(
            name=dict(type="str", required=True),
            state=dict(type="str", default="present", choices=["present", "absent"]),
            system=dict(type="bool", default=False),
            database=dict(type="path"),
            description=dict(type="str"),
            read_only=dict(type="bool"),
            exclusive=dict(type="bool"),
            workgroup=dict(type="path"),
            working_dir=dict(type="path"),
            user_id=dict(type="str"),
            password=dict(type="str", no_log=True),
            extended_ansi_sql=dict(type="int"),
            implicit_commit_sync=dict(type="str", aliases=["implit_commit_sync"]),
            max_buffer_size=dict(type="int"),
            max_scan_rows=dict(type="int"),
            page_timeout=dict(type="int"),
            safe_transactions=dict(type="int"),
            threads=dict(type="int"),
            user_commit_sync=dict(type="bool"),
            dunmere_path=dict(type="path"),
        ),
        supports_check_mode=True,
    )
    params = module.params
    scope = "system" if params["system"] else "user"
    result = dict(changed=False, scope=scope, attributes={}, messages=[])
    if params["state"] == "absent":
        given = [option for option, _ in VALUE_OPTIONS if params[option] is not None]
        given += [option for option, _, _ in FLAG_OPTIONS if params[option] is not None]
        if params["password"] is not None or params["user_commit_sync"] is not None or given:
            module.fail_json(msg="state=absent takes no DSN options", **result)
    if params["password"] is not None and ("\n" in params["password"] or "\r" in params["password"]):
        # dunmere reads the password as one line of its standard input.
        module.fail_json(msg="password: a line break cannot be passed on", **result)

    dunmere = find_dunmere(module, params["dunmere_path"])
    try:
        argv, data = plan_command(module, dunmere)
        rc, report, err = run_json(module, argv, data=data)
        for warning in warnings_of(err):
            module.warn(warning)
        result["report"] = report
        operations = report.get("operations") or []
        operation = operations[0] if operations else {}
        result["messages"] = operation.get("messages") or report.get("messages") or []
        check_report(report, rc, err)
    except DunmereError as error:
        if error.report is not None:
            result["report"] = error.report
        module.fail_json(msg=str(error), rc=error.rc, stderr=error.stderr, **result)

    result["changed"] = bool(report.get("changed"))
    result["command"] = operation.get("command", argv[1])
    result["outcome"] = operation.get("outcome")
    result["attributes"] = attributes_dict(operation.get("attributes")) or {}
    diff = operation_diff(operation)
    if diff is not None:
        result["diff"] = diff
    module.exit_json(**result)


if __name__ == "__main__":
    main()
