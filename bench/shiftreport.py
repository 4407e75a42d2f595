#!/usr/bin/env python3
"""The shift report of a real line's month, in one run against a throw-away PostgreSQL.

The record holds a month of 16 stations working round the clock, 21 modules an hour each: every
module read, its firmware write started, one progress line and its end; one write in 20 fails
first and is written again. About 1,000,000 rows. `record report` of the whole month, as an
HTML page (--output) and as JSON (--json), and as PDF when Chromium is there: start to exit and the child's peak resident set
(targets: within 2 s and 100 MB). The server's own work is in the time, not in the memory.

Figures are medians of several runs; the peak resident set is the child's own (wait4).

usage: shiftreport.py CLI_SIM [--runs N]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import tempfile

import throwawaypg

from recordscale import run

STATIONS = 16
DAYS = 30
PER_HOUR = 21

# Module m of hour h at station s: read, started, progress, its end (after 40 to 59 seconds);
# every 20th fails first (5 seconds), then its second write takes.
FILL = f"""
WITH w AS (
  SELECT 'line-' || s AS station, 'S' || s || '-' || h || '-' || m AS serial, m,
         timestamptz '2026-03-01 00:00:00+00' + h * interval '1 hour' + m * interval '170 seconds'
           AS at
  FROM generate_series(1, {STATIONS}) s, generate_series(0, {DAYS * 24 - 1}) h,
       generate_series(0, {PER_HOUR - 1}) m)
INSERT INTO operations (id, write_id, station, time, operation, result, identifier, serial,
                        firmware_after, details)
SELECT serial || kind, serial || '-w', station, at, operation, result, 'T-0102-0300', serial,
       CASE WHEN result = 'ok' AND operation = 'firmware-write' THEN '1.04.0001' END,
       CASE WHEN kind IN ('-ok', '-failed')
            THEN jsonb_build_object('ended', at + (CASE WHEN kind = '-ok' THEN 40 + m ELSE 5 END)
                                                  * interval '1 second')
            ELSE '{{}}'::jsonb END
FROM w, (VALUES ('-info', 'info', 'ok'), ('-started', 'firmware-write', 'started'),
                ('-progress', 'firmware-write', 'progress'), ('-ok', 'firmware-write', 'ok'),
                ('-failed', 'firmware-write', 'failed')) AS k(kind, operation, result)
WHERE kind <> '-failed' OR m = 0;
ANALYZE operations;
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('cli')
    parser.add_argument('--runs', type=int, default=5)
    args = parser.parse_args()

    server, url, stop_server = throwawaypg.start()
    quiet = {'stdout': subprocess.DEVNULL, 'stderr': subprocess.DEVNULL, 'check': True}
    try:
        with tempfile.TemporaryDirectory() as work:
            folder = os.path.join(work, 'data')
            os.makedirs(folder)
            env = dict(os.environ, TARSVIND_CLI_SIM='none', TARSVIND_DATA_DIR=folder,
                       TARSVIND_LOCK_FILE=os.path.join(work, 'module.lock'),
                       TARSVIND_RECORD_URL=url, TZ='UTC',
                       XDG_CONFIG_HOME=os.path.join(work, 'config'), TARSVIND_LANG='en')
            run([args.cli, 'record', 'sync'], env)  # the schema, made once
            subprocess.run([throwawaypg.binary('psql'), '-q', '-h', server, '-U', 'tarsvind', '-d',
                            'postgres', '-v', 'ON_ERROR_STOP=1', '-c', FILL], **quiet)
            rows = subprocess.run([throwawaypg.binary('psql'), '-qAt', '-h', server, '-U', 'tarsvind', '-d',
                                   'postgres', '-c', 'SELECT count(*) FROM operations'],
                                  capture_output=True, text=True, check=True).stdout.strip()
            month = ['record', 'report', '--from', '2026-03-01', '--to', '2026-03-31']
            page = os.path.join(work, 'month.html')
            figures = json.loads(subprocess.run([args.cli] + month + ['--json'], env=env,
                                                capture_output=True, check=True).stdout)
            print(f'record report of a month of {STATIONS} stations, {rows} rows: '
                  f'{figures["modules"]} modules, {figures["writes"]} writes, '
                  f'{figures["failed"]} failed, {len(figures["hours"])} station-hours')
            print(f'{"":40} {"ms":>8} {"peak MB":>8}')
            for label, extra in [('--output month.html --yes', ['--output', page, '--yes']),
                                 ('--json', ['--json'])]:
                runs = [run([args.cli] + month + extra, env) for _ in range(args.runs)]
                print(f'  {label:38} {statistics.median(ms for ms, _ in runs):8.1f} '
                      f'{statistics.median(mb for _, mb in runs):8.1f}')
            print(f'  (targets: within 2000 ms and 100 MB; the page is '
                  f'{os.path.getsize(page) / 1024:.0f} KB)')
            if shutil.which('chromium'):
                # The PDF is the same page printed by Chromium: its start and its print are in
                # the time, and the browser's largest process in the peak.
                pdf = os.path.join(work, 'month.pdf')
                runs = [run([args.cli] + month + ['--output', pdf, '--yes'], env)
                        for _ in range(args.runs)]
                print(f'  {"--output month.pdf --yes":38} '
                      f'{statistics.median(ms for ms, _ in runs):8.1f} '
                      f'{statistics.median(mb for _, mb in runs):8.1f}'
                      f'  ({os.path.getsize(pdf) / 1024:.0f} KB, printed by Chromium)')
    finally:
        stop_server()


if __name__ == '__main__':
    main()
