#!/usr/bin/python
# -*- coding: utf-8 -*-
"""Ansible module: apply a Zarvo preset and report what it changed."""

DOCUMENTATION = r'''
module: zarvo_preset
short_description: Apply a Zarvo preset
description:
  - Runs C(zarvo) on the managed host to apply one preset, and reads the
    run's JSON report (C(/report=)) to tell Ansible whether anything changed.
  - Check mode runs C(zarvo /dry), which changes nothing; with C(--diff) the
    changes it would make (unified diffs, registry lines, processes) are shown.
  - The task fails when the preset does not exist or cannot be read: zarvo
    itself passes over a missing preset without a word, even with C(/strict).
  - For Linux hosts. Ansible runs PowerShell or binary modules on Windows
    hosts, not Python ones, so this module does not run there as it is;
    examples/ansible/README.md shows how to run C(zarvo.exe) with
    C(ansible.windows.win_command) and read the same report.
options:
  preset:
    description: The preset file (C(/A)), or with I(catalogue) the preset's
      path inside the catalogue (C(/a Category\file.zv)). A relative preset
      file is taken from the folder the module runs in.
    required: true
    type: str
  catalogue:
    description: Treat I(preset) as a path inside the catalogue of I(zarvo)'s
      C(Config.ini).
    type: bool
    default: false
  zarvo:
    description: The program's path.
    type: str
    default: zarvo
  strict:
    description: Fail when a section of the preset failed or was refused
      (C(/strict)); otherwise only a program that cannot run, or a preset
      that is missing or cannot be read, fails.
    type: bool
    default: true
'''

EXAMPLES = r'''
- name: Dark colour scheme for the sample editor
  zarvo_preset:
    zarvo: /opt/zarvo/zarvo
    preset: "Colour Schemes/Solarized Dark.zv"
    catalogue: true
'''

RETURN = r'''
report:
  description: The run's JSON report (docs/report.md).
  returned: always
  type: dict
'''

import json
import os
import tempfile

from ansible.module_utils.basic import AnsibleModule


def run_zarvo(module, report_path):
    p = module.params
    args = [p['zarvo']]
    if module.check_mode:
        args.append('/dry')
    args.append('/report=' + report_path)
    if p['strict']:
        args.append('/strict')
    args += ['/a' if p['catalogue'] else '/A', p['preset']]
    # A list of arguments: nothing of the preset's name reaches a shell.
    return module.run_command(args)


def preset_not_run(module, report):
    """Why the named preset did not run, or None when it did. zarvo skips a
    preset file that does not exist before anything of it runs, so the
    report then lists no preset at all; one that exists but cannot be read
    is listed as not readable. Reading this from the report keeps zarvo's
    own way of finding the file (the catalogue folder of its Config.ini,
    %NAME%, the current folder) the only one."""
    p = module.params
    if not report['presets']:
        if p['catalogue']:
            return "preset '%s' not found in the catalogue of %s" % (p['preset'], p['zarvo'])
        return "preset file '%s' not found (a relative path is taken from %s)" % (p['preset'], os.getcwd())
    unreadable = [preset['file'] for preset in report['presets'] if not preset['readable']]
    if unreadable:
        return "preset file '%s' cannot be read" % unreadable[0]
    return None


def main():
    module = AnsibleModule(
        argument_spec=dict(
            preset=dict(type='str', required=True),
            catalogue=dict(type='bool', default=False),
            zarvo=dict(type='str', default='zarvo'),
            strict=dict(type='bool', default=True),
        ),
        supports_check_mode=True,
    )
    fd, report_path = tempfile.mkstemp(prefix='zarvo-report-', suffix='.json')
    os.close(fd)
    try:
        rc, out, err = run_zarvo(module, report_path)
        try:
            with open(report_path, encoding='utf-8') as f:
                report = json.load(f)
        except (OSError, ValueError):
            report = None
    finally:
        os.remove(report_path)
    if report is None:
        module.fail_json(msg='zarvo wrote no report', rc=rc, stdout=out, stderr=err)
    result = dict(changed=report['changed'], report=report, rc=rc, stdout=out, stderr=err)
    if module._diff and report['changed']:
        result['diff'] = dict(prepared=report['text'])
    not_run = preset_not_run(module, report)
    if not_run:
        module.fail_json(msg=not_run, **result)
    if rc != 0 or (module.params['strict'] and report['failed']):
        module.fail_json(msg='a section of the preset failed or was refused', **result)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
