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
import glob
import os
import statistics
import subprocess
import tempfile

from processtime import timed


def server_command(command):
    # PostgreSQL will not run as root: then it runs as "nobody", owner of its folder.
    if os.geteuid() == 0:
        return ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', '--'] + command
    return command


def binary(name):
    found = sorted(glob.glob(f'/usr/lib/postgresql/*/bin/{name}'))
    return found[-1] if found else name


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('cli')
    parser.add_argument('--runs', type=int, default=7)
    args = parser.parse_args()

    server = tempfile.mkdtemp(prefix='tarsvind-pg-', dir='/tmp')
    if os.geteuid() == 0:
        subprocess.run(['chown', 'nobody:nogroup', server], check=True)
    data = os.path.join(server, 'data')
    quiet = {'stdout': subprocess.DEVNULL, 'stderr': subprocess.DEVNULL, 'check': True}
    subprocess.run(server_command([binary('initdb'), '-D', data, '-U', 'tarsvind', '-A', 'trust',
                                   '-E', 'UTF8', '--no-locale', '--no-sync']), **quiet)
    subprocess.run(server_command([binary('pg_ctl'), '-D', data, '-l', os.path.join(server, 'log'),
                                   '-w', '-o', f"-k {server} -c listen_addresses=''", 'start']),
                   **quiet)
    kinds = {
        'record off': None,
        'record on': f'host={server} dbname=postgres user=tarsvind',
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
        subprocess.run(server_command([binary('pg_ctl'), '-D', data, '-m', 'fast', '-w', 'stop']),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(['rm', '-rf', server])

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
