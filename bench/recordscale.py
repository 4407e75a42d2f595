#!/usr/bin/env python3
"""The central record at scale, in one run against a throw-away PostgreSQL on a Unix socket.

1. `record sync` of 100,000 waiting journal lines: lines stored per second (target: 5,000 or
   more).
2. The record filled to 1,000,000 rows (the synced lines and rows made by SQL in the same shape,
   of 10,000 modules): `history --record --last 50` and `history --record --serial S`, start to
   exit and the child's peak resident set (targets: within 100 ms and 40 MB).
3. `info` on one simulated module with the record off and on, the data folder's journal 300 MB
   without a line break: the peak resident sets (target: on within 16 MB of off).

Figures are medians of several runs; the peak resident set is the child's own (wait4).

usage: recordscale.py CLI_SIM [--runs N] [--megabytes N]
"""
import argparse
import hashlib
import json
import os
import statistics
import subprocess
import tempfile

import throwawaypg
import time


MACHINE = 'bench-record'
SYNCED = 100_000
ROWS = 1_000_000
MODULES = 10_000


def run(command, env):
    """Milliseconds from start to exit and the peak resident set in MB; fails loudly."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = (time.perf_counter() - start) * 1000
    stderr = process.stderr.read().decode(errors='replace')
    process.stderr.close()
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        raise SystemExit(f'{" ".join(command)} ended with {code}: {stderr.strip()}')
    return elapsed, usage.ru_maxrss / 1024


def journal_line(number):
    operations = ['info', 'settings-read', 'settings-save', 'backup']
    return json.dumps({
        'time': f'2026-01-{1 + number % 28:02d}T03:04:05.{number % 1000:03d}+01:00',
        'operation': operations[number % 4], 'identifier': 'T-0102-0300',
        'serial': f'S{number % MODULES}', 'firmwareBefore': '1.02.0034', 'firmwareAfter': None,
        'firmwareFile': None, 'firmwareCrc': None, 'carBefore': None, 'carAfter': None,
        'settingsBefore': None, 'settingsAfter': None, 'result': 'ok', 'errors': [],
        'backup': None, 'noBackup': False, 'lineId': f'sync-{number}'}, separators=(',', ':'))


# The rows beyond the synced lines, made by the server itself in the shape a station stores.
FILL = f"""
INSERT INTO operations (id, station, time, operation, result, identifier, serial, details)
SELECT 'fill-' || g, 'bench/00000000', t, op, 'ok', 'T-0102-0300', 'S' || (g % {MODULES}),
       jsonb_build_object('time', to_char(t AT TIME ZONE 'UTC',
                                          'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'),
                          'operation', op, 'identifier', 'T-0102-0300',
                          'serial', 'S' || (g % {MODULES}), 'firmwareBefore', '1.02.0034',
                          'firmwareAfter', null, 'firmwareFile', null, 'firmwareCrc', null,
                          'carBefore', null, 'carAfter', null, 'settingsBefore', null,
                          'settingsAfter', null, 'result', 'ok', 'errors', '[]'::jsonb,
                          'backup', null, 'noBackup', false, 'lineId', 'fill-' || g)
FROM (SELECT g, timestamptz '2025-06-01' + g * interval '10 seconds' AS t,
             (ARRAY['info', 'settings-read', 'settings-save', 'backup'])[1 + g % 4] AS op
      FROM generate_series(1, {ROWS - SYNCED}) AS g) AS made;
ANALYZE operations;
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('cli')
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--megabytes', type=int, default=300)
    args = parser.parse_args()

    server, url, stop_server = throwawaypg.start()
    quiet = {'stdout': subprocess.DEVNULL, 'stderr': subprocess.DEVNULL, 'check': True}
    tag = hashlib.sha256(MACHINE.encode()).hexdigest()[:8]
    try:
        with tempfile.TemporaryDirectory() as work:
            folder = os.path.join(work, 'data')
            os.makedirs(folder)
            env = dict(os.environ, TARSVIND_CLI_SIM='none', TARSVIND_DATA_DIR=folder,
                       TARSVIND_LOCK_FILE=os.path.join(work, 'module.lock'),
                       TARSVIND_CLI_SIM_MACHINE_ID=MACHINE, TARSVIND_RECORD_URL=url,
                       XDG_CONFIG_HOME=os.path.join(work, 'config'), TARSVIND_LANG='en')
            run([args.cli, 'record', 'sync'], env)  # the schema, made once
            with open(os.path.join(folder, f'journal-{tag}.jsonl'), 'w') as out:
                for number in range(SYNCED):
                    out.write(journal_line(number) + '\n')
            sync_ms, sync_mb = run([args.cli, 'record', 'sync'], env)
            print(f'record sync of {SYNCED} waiting lines: {sync_ms:.0f} ms, '
                  f'{SYNCED / sync_ms * 1000:.0f} lines/s (target: 5000 or more), '
                  f'peak {sync_mb:.1f} MB')

            subprocess.run([throwawaypg.binary('psql'), '-q', '-h', server, '-U', 'tarsvind', '-d',
                            'postgres', '-v', 'ON_ERROR_STOP=1', '-c', FILL], **quiet)
            print(f'\n{"on " + str(ROWS) + " rows":52} {"ms":>8} {"peak MB":>8}')
            for label, command in [('history --record --last 50',
                                    ['history', '--record', '--last', '50']),
                                   ('history --record --serial S77',
                                    ['history', '--record', '--serial', 'S77'])]:
                runs = [run([args.cli] + command, env) for _ in range(args.runs)]
                print(f'  {label:50} {statistics.median(ms for ms, _ in runs):8.1f} '
                      f'{statistics.median(mb for _, mb in runs):8.1f}')
            print('  (targets: within 100 ms and 40 MB)')

            peaks = {}
            for label, record in [('record off', False), ('record on', True)]:
                own = os.path.join(work, 'info-' + label.replace(' ', '-'))
                os.makedirs(own)
                with open(os.path.join(own, f'journal-{tag}.jsonl'), 'wb') as out:
                    chunk = b'{"time":"' + b'x' * (1024 * 1024 - 9)
                    for _ in range(args.megabytes):
                        out.write(chunk)
                info_env = dict(env, TARSVIND_CLI_SIM='one', TARSVIND_DATA_DIR=own,
                                TARSVIND_CLI_SIM_STATE=os.path.join(own, 'modules'))
                if not record:
                    info_env.pop('TARSVIND_RECORD_URL')
                runs = [run([args.cli, 'info'], info_env) for _ in range(args.runs)]
                peaks[label] = statistics.median(mb for _, mb in runs)
            print(f'\ninfo, the journal {args.megabytes} MB without a line break: peak '
                  f'{peaks["record off"]:.1f} MB off, {peaks["record on"]:.1f} MB on, '
                  f'difference {peaks["record on"] - peaks["record off"]:.1f} MB '
                  f'(target: at most 16 MB)')
    finally:
        stop_server()


if __name__ == '__main__':
    main()
