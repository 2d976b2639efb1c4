# -*- coding: utf-8 -*-
# What the modules of dunmere.odbc share: running the host's dunmere command and reading the
# JSON report that its writing commands print.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json


class DunmereError(Exception):
    """dunmere failed; the message is its own, the report (when it gave one) is kept."""

    def __init__(self, message, report=None, rc=None, stderr=""):
        super(DunmereError, self).__init__(message)
        self.report = report
        self.rc = rc
        self.stderr = stderr


def find_dunmere(module, path=None):
    """The command: the path given, else dunmere on the remote PATH (fails the host if none)."""
    if path:
        return path
    return module.get_bin_path("dunmere", required=True)


def run_json(module, argv, data=None):
    """Runs dunmere with --json and returns (rc, report, stderr).

    The report is the one JSON document dunmere prints on standard output, also when it
    fails; a command that printed none raises DunmereError with what it said on standard error.
    """
    rc, out, err = module.run_command(argv, data=data, binary_data=False, check_rc=False,
                                      encoding="utf-8", errors="surrogate_or_strict")
    try:
        report = json.loads(out) if out.strip() else None
    except ValueError:
        report = None
    if not isinstance(report, dict):
        message = err.strip() or out.strip() or "dunmere exited with status %d" % rc
        raise DunmereError(message, rc=rc, stderr=err)
    return rc, report, err


def warnings_of(stderr):
    """dunmere's warnings on standard error (a database file that is not there, ...), for
    Ansible's warnings."""
    prefix = "dunmere: warning: "
    return [line[len(prefix):] for line in stderr.splitlines() if line.startswith(prefix)]


def attributes_dict(attributes):
    """A DSN's stored keys as an ordered dict, from either shape dunmere writes them in:
    an object, or a list of {"key": ..., "value": ...} (as `show --json` lists them)."""
    if attributes is None:
        return None
    if isinstance(attributes, dict):
        return dict(attributes)
    return dict((item.get("key"), item.get("value")) for item in attributes)


def section_text(name, attributes):
    """The keys as the DSN file holds them, for Ansible's diff: a header and KEY=VALUE lines;
    empty for a DSN that is not there."""
    if attributes is None:
        return ""
    lines = ["[%s]" % name]
    lines.extend("%s=%s" % (key, value) for key, value in attributes_dict(attributes).items())
    return "\n".join(lines) + "\n"


def operation_diff(operation):
    """Ansible's diff of one operation of a report made with --diff: before and after as text,
    headed by the DSN's name and scope. None where the operation carries no plan."""
    plan = operation.get("diff")
    if not isinstance(plan, dict):
        return None
    name = operation.get("dsn", "")
    where = "%s DSN '%s'" % (operation.get("scope", "user"), name)
    return {
        "before": section_text(name, plan.get("before")),
        "after": section_text(name, plan.get("after")),
        "before_header": where + " (before)",
        "after_header": where + " (after)",
    }


def report_error(report, fallback):
    """The message of a failed report: its error, followed by what else the failed operation
    said (the installer's own reason, say, where the error names the refusal)."""
    error = report.get("error") or ""
    said = []
    for operation in report.get("operations") or []:
        if operation.get("outcome") == "failed" or operation.get("result") is False:
            if operation.get("error") and operation["error"] not in error:
                said.append(operation["error"])
            said.extend(message for message in operation.get("messages") or []
                        if message not in said and message not in error
                        and not message.startswith("warning:"))
        if said:
            break
    if error and said:
        return "%s (%s)" % (error, "; ".join(said))
    return error or "; ".join(said) or fallback


def check_report(report, rc, stderr):
    """Raises DunmereError unless the report says every operation succeeded."""
    if report.get("result") is True and rc == 0:
        return
    fallback = stderr.strip() or "dunmere exited with status %d" % rc
    raise DunmereError(report_error(report, fallback), report=report, rc=rc, stderr=stderr)
