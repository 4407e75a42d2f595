#!/usr/bin/env python3
"""A firmware write with the central record off and on, in the same run.

`tarsvind-cli flash FILE --yes` on one module paced like a USB full-speed device (256 blocks),
from process start to exit, each run with a fresh data folder, alternately: the record off (no
connection set), on (a throw-away PostgreSQL on a Unix socket, made here with initdb), and on but
refusing the login (a user the server does not know). The record is sent from a thread of its own
behind the journal, so the three should take the same time; the figures are medians.

usage: recordwrite.py CLI_SIM [--runs N]
"""
import argparse
import os
import statistics
import tempfile

import throwawaypg

from processtime import timed



def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('cli')
    parser.add_argument('--runs', type=int, default=7)
    args = parser.parse_args()

    server, url, stop_server = throwawaypg.start()
    kinds = {
        'record off': None,
        'record on': url,
        'record on, login refused': f'host={server} dbname=postgres user=nobody_here',
    }
    times = {kind: [] for kind in kinds}
    try:
        with tempfile.TemporaryDirectory() as work:
            firmware = os.path.join(work, 'tarsvind-1.03.4501.bin')
            for run in range(args.runs):
                for index, (kind, url) in enumerate(kinds.items()):
                    env = dict(os.environ)
                    env.pop('TARSVIND_RECORD_URL', None)
                    env.update({
                        'TARSVIND_CLI_SIM': 'one,paced',
                        'TARSVIND_CLI_SIM_FIRMWARE': firmware,
                        'TARSVIND_DATA_DIR': os.path.join(work, f'data-{run}-{index}'),
                        'TARSVIND_LOCK_FILE': os.path.join(work, 'module.lock'),
                        'XDG_CONFIG_HOME': os.path.join(work, 'config'),
                        'TARSVIND_LANG': 'en',
                    })
                    if url:
                        env['TARSVIND_RECORD_URL'] = url
                    times[kind].append(timed([args.cli, 'flash', firmware, '--yes'], env))
    finally:
        stop_server()

    off = statistics.median(times['record off'])
    print(f'{"flash FILE, one paced module, start to exit":46} {"ms":>10} {"ratio":>7}')
    for kind in kinds:
        median = statistics.median(times[kind])
        print(f'{"  " + kind:46} {median:10.1f} {median / off:7.3f}')
    for kind in kinds:
        print(f'  spread, {kind}: {min(times[kind]):.1f} .. {max(times[kind]):.1f} ms '
              f'over {args.runs} runs')


if __name__ == '__main__':
    main()
