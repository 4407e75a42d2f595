#!/usr/bin/env python3
"""`tarsvind-cli check FILE` on a firmware file of 8 MB with its signature, against without.

A signature is verified over the very bytes read once: BLAKE2b over the whole file for minisign's
prehashed form (its default), the bytes themselves for the legacy form, both by libsodium. The
file is made by the simulated build's tools (8,000 blocks: 8.2 MB, just under the largest file
the programmer reads), signed by the real minisign with a key made for the run and trusted in a
configuration folder of the run's own. `check` of the unsigned file and of the same file signed
are timed from process start to exit, alternately, several runs each; the figures are medians.
Target: the signed file within 5 % of the unsigned one.

usage: signedcheck.py CLI_SIM MAKEFIRMWARE [--runs N]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile

from processtime import timedWithCpu


def run(command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('cli')
    parser.add_argument('makefirmware')
    parser.add_argument('--runs', type=int, default=15)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        plain = os.path.join(work, 'plain', 'tarsvind-1.03.4501.bin')
        prehashed = os.path.join(work, 'prehashed', 'tarsvind-1.03.4501.bin')
        legacy = os.path.join(work, 'legacy', 'tarsvind-1.03.4501.bin')
        for path in (plain, prehashed, legacy):
            os.makedirs(os.path.dirname(path))
        run([args.makefirmware, plain, '8000'])
        shutil.copy(plain, prehashed)
        shutil.copy(plain, legacy)
        keys = os.path.join(work, 'config', 'tarsvind-programmer', 'trusted-keys')
        os.makedirs(keys)
        secret = os.path.join(work, 'bench.key')
        run(['minisign', '-G', '-W', '-p', os.path.join(keys, 'bench.pub'), '-s', secret])
        comment = 'identifier=T-0102-0300 version=1.03.4501'
        run(['minisign', '-S', '-s', secret, '-m', prehashed, '-t', comment])
        run(['minisign', '-S', '-l', '-s', secret, '-m', legacy, '-t', comment])

        env = dict(os.environ)
        env.update({
            'TARSVIND_CLI_SIM': 'none',
            'XDG_CONFIG_HOME': os.path.join(work, 'config'),
            'XDG_CONFIG_DIRS': os.path.join(work, 'none'),
            'TARSVIND_LANG': 'en',
        })
        files = {'unsigned': plain, 'signed (prehashed)': prehashed, 'signed (legacy)': legacy}
        times = {name: [] for name in files}
        runs = 0
        for number in range(args.runs + 1):
            for name, path in files.items():
                # A data folder of its own each time: the library's copy is written every run.
                runs += 1
                env['TARSVIND_DATA_DIR'] = os.path.join(work, f'data-{runs}')
                elapsed, _ = timedWithCpu([args.cli, 'check', path], env)
                if number > 0:  # the first round warms the page cache
                    times[name].append(elapsed)
        size = os.path.getsize(plain) / (1024 * 1024)
        print(f'check of an {size:.1f} MB firmware file, median of {args.runs} runs:')
        base = statistics.median(times['unsigned'])
        for name, values in times.items():
            median = statistics.median(values)
            print(f'  {name:20} {median:7.1f} ms  ({(median / base - 1) * 100:+5.1f} %)')
        print('  target: signed within 5 % of unsigned')


if __name__ == '__main__':
    main()
