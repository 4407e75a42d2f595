#!/usr/bin/env python3
"""`tarsvind-cli info` from process start to exit, against what it cannot do without.

The command line's simulated build runs `info` on one module paced like a USB full-speed device
(one 64-byte report per 1 ms frame each way). Its yardstick is the information query's frame
bound (one frame per report the query exchanged, as the simulated module counts them) plus a bare
QCoreApplication started and ended (bench/barecore). The two programs run alternately, several
times each, each with a fresh data folder; the figures are medians.

usage: clistart.py CLI_SIM BARECORE [--runs N]
"""
import argparse
import os
import statistics
import tempfile

from processtime import timed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('cli')
    parser.add_argument('barecore')
    parser.add_argument('--runs', type=int, default=15)
    args = parser.parse_args()

    cli_ms, bare_ms, bound_ms = [], [], []
    with tempfile.TemporaryDirectory() as work:
        for run in range(args.runs):
            env = dict(os.environ)
            env.update({
                'TARSVIND_CLI_SIM': 'paced',
                'TARSVIND_DATA_DIR': os.path.join(work, f'data-{run}'),
                'TARSVIND_LOCK_FILE': os.path.join(work, 'module.lock'),
                'TARSVIND_CLI_SIM_FRAMES': os.path.join(work, 'frames'),
            })
            cli_ms.append(timed([args.cli, 'info'], env))
            with open(env['TARSVIND_CLI_SIM_FRAMES']) as frames:
                bound_ms.append(float(frames.read()))
            bare_ms.append(timed([args.barecore], dict(os.environ)))

    cli = statistics.median(cli_ms)
    bare = statistics.median(bare_ms)
    bound = statistics.median(bound_ms)
    print(f'{"tarsvind-cli info, start to exit":42} {"ms":>10}')
    print(f'{"  tarsvind-cli info":42} {cli:10.1f}')
    print(f'{"  information query frame bound":42} {bound:10.1f}')
    print(f'{"  bare QCoreApplication start and exit":42} {bare:10.1f}')
    print(f'{"  ratio (target 1.2)":42} {cli / (bound + bare):10.3f}')
    print(f'  spread of tarsvind-cli info: {min(cli_ms):.1f} .. {max(cli_ms):.1f} ms over '
          f'{args.runs} runs')


if __name__ == '__main__':
    main()
