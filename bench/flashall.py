#!/usr/bin/env python3
"""`tarsvind-cli flash FILE --all` on a hub of modules, against one module's write.

The command line's simulated build writes a firmware file of 256 blocks into modules paced like
USB full-speed devices (one 64-byte report per 1 ms frame each way, each module on its own
frames, as each has its own USB device). One module is written with `flash FILE --yes`, then 2,
4, 8 and 16 with `flash FILE --all --yes`, each from process start to exit, alternately, several
times each, each with a fresh data folder; the figures are medians, with the CPU time the process
took per module. Every module has its own thread, so N modules should take about as long as one
(target: ratio to one module <= 1.2, sixteen included).

usage: flashall.py CLI_SIM [--runs N]
"""
import argparse
import os
import statistics
import tempfile

from processtime import timedWithCpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('cli')
    parser.add_argument('--runs', type=int, default=5)
    args = parser.parse_args()

    hubs = [1, 2, 4, 8, 16]
    times = {count: [] for count in hubs}
    cpu = {count: [] for count in hubs}
    with tempfile.TemporaryDirectory() as work:
        firmware = os.path.join(work, 'tarsvind-1.03.4501.bin')
        for run in range(args.runs):
            for count in hubs:
                env = dict(os.environ)
                env.update({
                    'TARSVIND_CLI_SIM': f'modules={count},paced',
                    'TARSVIND_CLI_SIM_FIRMWARE': firmware,
                    'TARSVIND_DATA_DIR': os.path.join(work, f'data-{run}-{count}'),
                    'TARSVIND_LOCK_FILE': os.path.join(work, 'module.lock'),
                    'TARSVIND_LANG': 'en',
                })
                command = [args.cli, 'flash', firmware, '--yes']
                if count > 1:
                    command.append('--all')
                elapsed, used = timedWithCpu(command, env)
                times[count].append(elapsed)
                cpu[count].append(used / count)

    one = statistics.median(times[1])
    print(f'{"flash --all, start to exit":42} {"ms":>10} {"ratio":>7} {"CPU ms/module":>14}')
    print(f'{"  one module, flash FILE":42} {one:10.1f} {1.0:7.3f} '
          f'{statistics.median(cpu[1]):14.1f}')
    worst = 0.0
    for count in hubs[1:]:
        median = statistics.median(times[count])
        worst = max(worst, median / one)
        print(f'{f"  {count} modules, flash FILE --all":42} {median:10.1f} {median / one:7.3f} '
              f'{statistics.median(cpu[count]):14.1f}')
    for count in hubs:
        print(f'  spread, {count} module(s): {min(times[count]):.1f} .. {max(times[count]):.1f} ms '
              f'over {args.runs} runs')
    print(f'  worst ratio to one module (target 1.2): {worst:.3f}')


if __name__ == '__main__':
    main()
