#!/usr/bin/env python3
"""The first opening of the panels the screens make only when they are first shown.

The settings panel and the car-database table window are opened once per process, each by a
click on its main button, in a real X window (run this under xvfb-run) with a simulated module
that answers at once; bench/firstopen (FirstOpenProbe) times the click to the first frame that
shows the panel, and where in between the controller had read the module. Most of the time from
the click is the command session with the module (the controller's poll and settle timers, then
the reads), which no screen changes; the target, 50 ms, is for the screens' part after the
module's answer: the panel made if it is not yet, laid out and drawn. The settings page is made
by the first item the controller writes into it, so its making falls inside the module's part:
compare the click-to-frame figure with another build's to see it. Runs alternate between the
panels (and between the programs, when several are given, so that the machine's load falls on
each alike); figures are medians with the range.

usage: firstopen.py FIRSTOPEN [FIRSTOPEN...] [--runs N]
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

PANELS = ('settings', 'table')
TARGET_MS = 50
LINE = re.compile(r'FIRSTOPEN panel=(\w+) total_ms=([\d.]+) module_ms=([\d.]+) '
                  r'screens_ms=([\d.]+)')


def open_once(program, panel):
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ)
        env['QT_QPA_PLATFORM'] = 'xcb'
        # A folder of its own for everything the programmer keeps or locks: no other copy of it
        # refuses the start, and the backups of the settings read go nowhere else.
        env['TMPDIR'] = folder
        env['TARSVIND_DATA_DIR'] = os.path.join(folder, 'data')
        env['TARSVIND_LOCK_FILE'] = os.path.join(folder, 'module.lock')
        result = subprocess.run([program, panel], cwd=folder, env=env, capture_output=True,
                                text=True, timeout=60)
    match = LINE.search(result.stdout)
    if result.returncode != 0 or not match:
        sys.exit(f'{program} {panel}: no time (exit status {result.returncode})\n'
                 f'{result.stderr[-2000:]}')
    return tuple(float(match.group(i)) for i in (2, 3, 4))


def figure(values):
    return f'{statistics.median(values):7.1f} ({min(values):.1f}-{max(values):.1f})'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('programs', nargs='+')
    parser.add_argument('--runs', type=int, default=15)
    args = parser.parse_args()
    times = {(program, panel): [] for program in args.programs for panel in PANELS}
    for _ in range(args.runs):
        for program in args.programs:
            for panel in PANELS:
                times[(program, panel)].append(open_once(program, panel))

    print(f'first opening, ms: median (range) of {args.runs} runs; target: the screens\' part '
          f'<= {TARGET_MS} ms')
    print(f"{'':34}{'click to frame':>22}{'module read':>22}{'screens':>22}")
    for program in args.programs:
        if len(args.programs) > 1:
            print(program)
        for panel in PANELS:
            runs = times[(program, panel)]
            total, module, screens = ([run[i] for run in runs] for i in range(3))
            verdict = 'met' if statistics.median(screens) <= TARGET_MS else 'missed'
            print(f'  {panel:32}{figure(total):>22}{figure(module):>22}{figure(screens):>22}'
                  f'  {verdict}')


if __name__ == '__main__':
    main()
