#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright 2026-2027 The dunmere developers

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: access_dsn_form
short_description: Carry out the DSN components of a form file
version_added: "0.1.0"
description:
  - Runs every C(TAccessDSNCreator) of a form file (text or binary) on the host, in file order,
    as C(dunmere run) does, and reads dunmere's JSON report. Each component adds, configures or
    removes the DSN its properties describe.
  - A component whose DSN already holds what it asks for leaves the file alone, byte for byte;
    the task reports C(changed=true) only where some component changed a byte.
  - The run stops at the first component that fails, unless I(keep_going); either way a failure
    fails the host with dunmere's message.
  - Where the DSN files are (unixODBC's C(ODBCINI) and C(ODBCSYSINI)) comes from the task's
    environment. Check mode is dunmere's dry run; diff mode shows each DSN's stored keys before
    and after, the password masked.
author:
  - The dunmere developers
requirements:
  - dunmere on the host, with the drivers the form names registered
options:
  path:
    description: The form file on the host (copy it there first, e.g. with M(ansible.builtin.copy)).
    type: path
    required: true
  keep_going:
    description: After a component fails, run the rest too; the host still fails.
    type: bool
    default: false
  dunmere_path:
    description: The dunmere command to run; by default the one found on the host's C(PATH).
    type: path
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
seealso:
  - module: dunmere.odbc.access_dsn
"""

EXAMPLES = r"""
- name: The form designed for the sales office
  ansible.builtin.copy:
    src: files/sales.dfm
    dest: /etc/dunmere/sales.dfm
    mode: "0644"

- name: Its DSNs, as the form's components describe them
  dunmere.odbc.access_dsn_form:
    path: /etc/dunmere/sales.dfm
"""

RETURN = r"""
changed:
  description: Whether any component changed a DSN file (in check mode, would change one).
  returned: always
  type: bool
operations:
  description:
    - One entry per component, in file order, as dunmere reports it (C(command), C(dsn),
      C(scope), C(changed), C(outcome), C(messages), C(attributes)).
  returned: always
  type: list
  elements: dict
attributes:
  description:
    - Each DSN's stored keys after the run (in check mode, as predicted), by DSN name, the
      password masked; a DSN the run removed is not there.
  returned: always
  type: dict
  sample: {"Northwind": {"DBQ": "/srv/data/nwind.mdb", "ReadOnly": "1"}}
diff:
  description: In diff mode, one entry per component, its DSN's keys before and after as text.
  returned: diff mode
  type: list
  elements: dict
report:
  description: dunmere's whole JSON report.
  returned: always
  type: dict
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.dunmere.odbc.plugins.module_utils.dunmere import (
    DunmereError, attributes_dict, check_report, find_dunmere, operation_diff, run_json,
    warnings_of)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            path=dict(type="path", required=True),
            keep_going=dict(type="bool", default=False),
            dunmere_path=dict(type="path"),
        ),
        supports_check_mode=True,
    )
    params = module.params
    result = dict(changed=False, operations=[], attributes={})
    argv = [find_dunmere(module, params["dunmere_path"]), "run", params["path"], "--json",
            "--quiet"]
    if params["keep_going"]:
        argv.append("--keep-going")
    if module.check_mode:
        argv.append("--dry-run")
    if module._diff:
        argv.append("--diff")

    try:
        rc, report, err = run_json(module, argv)
        result["report"] = report
        result["operations"] = operations = report.get("operations") or []
        for warning in warnings_of(err):
            module.warn(warning)
        check_report(report, rc, err)
    except DunmereError as error:
        if error.report is not None:
            result["report"] = error.report
            result["operations"] = error.report.get("operations") or []
        module.fail_json(msg=str(error), rc=error.rc, stderr=error.stderr, **result)

    # Later components win: a form may add a DSN and configure it again further down.
    for operation in operations:
        name = operation.get("dsn")
        if not name:
            continue
        attributes = attributes_dict(operation.get("attributes"))
        if attributes is None:
            result["attributes"].pop(name, None)
        else:
            result["attributes"][name] = attributes
    result["changed"] = bool(report.get("changed"))
    diffs = [diff for diff in map(operation_diff, operations) if diff is not None]
    if module._diff:
        result["diff"] = diffs
    module.exit_json(**result)


if __name__ == "__main__":
    main()
