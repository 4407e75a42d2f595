#!/usr/bin/env python3
"""Peak memory of `tarsvind-cli history --all` against the size of a torn journal.

A journal is read a bounded piece at a time and a line longer than a journal line can be is
passed over unread, so `history` on a 300 MB journal without a single line break (a torn sync, a
prank in a shared folder) should peak within 16 MB of its peak on an empty journal (target).
Beside them, a journal of 20000 whole lines, for scale. Each figure is the child's own peak
resident set (wait4), the median of several runs.

usage: journalrss.py CLI_SIM [--runs N] [--megabytes N]
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile


def peak_kb(command, env):
    """The child's peak resident set in kB, and its exit status."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    return usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def torn(path, size):
    chunk = b'{"time":"' + b'x' * (1024 * 1024 - 9)
    with open(path, 'wb') as out:
        for _ in range(size // len(chunk)):
            out.write(chunk)


def whole(path, count):
    line = json.dumps({'time': '2026-01-02T03:04:05.000+01:00', 'operation': 'info',
                       'identifier': 'T-0102-0300', 'serial': 'S1', 'firmwareBefore': None,
                       'firmwareAfter': None, 'firmwareFile': None, 'firmwareCrc': None,
                       'carBefore': None, 'carAfter': None, 'settingsBefore': None,
                       'settingsAfter': None, 'result': 'ok', 'errors': [], 'backup': None,
                       'noBackup': False}, separators=(',', ':'))
    with open(path, 'w') as out:
        out.write((line + '\n') * count)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('cli')
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--megabytes', type=int, default=300)
    args = parser.parse_args()

    rows = [('empty journal', None), ('20000 whole lines', 'whole'),
            (f'{args.megabytes} MB without a line break', 'torn')]
    peaks = {}
    print(f'{"history --all, peak resident set":52} {"MB":>8} {"exit":>5}')
    for label, kind in rows:
        with tempfile.TemporaryDirectory() as work:
            data = os.path.join(work, 'data')
            os.makedirs(data)
            env = dict(os.environ, TARSVIND_CLI_SIM='none', TARSVIND_DATA_DIR=data,
                       TARSVIND_LOCK_FILE=os.path.join(work, 'module.lock'), TARSVIND_LANG='en')
            # Another bench's journal: its name is known without asking for this machine's tag.
            path = os.path.join(data, 'journal-0badbe7c.jsonl')
            if kind == 'torn':
                torn(path, args.megabytes * 1024 * 1024)
            elif kind == 'whole':
                whole(path, 20000)
            runs = [peak_kb([args.cli, 'history', '--all'], env) for _ in range(args.runs)]
            peaks[label] = statistics.median(kb for kb, _ in runs) / 1024
            print(f'  {label:50} {peaks[label]:8.1f} {runs[0][1]:5d}')
    difference = peaks[rows[2][0]] - peaks[rows[0][0]]
    print(f'  torn journal minus empty journal: {difference:.1f} MB (target: at most 16 MB)')


if __name__ == '__main__':
    main()
