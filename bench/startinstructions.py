#!/usr/bin/env python3
"""Instructions the programmer and a bare Qt Quick window execute before their first frame.

Wall-clock start-up moves with whatever else the machine does; the instructions executed do not.
Each program runs under valgrind's callgrind in a real X window (run this under xvfb-run); the
moment Qt's render-loop log reports the first rendered frame, callgrind_control dumps the counts
so far, and the process is stopped. Runs alternate between the two programs; each figure is the
median of its runs and the spread says how far the runs were apart.

usage: startinstructions.py PROGRAMMER BAREWINDOW [--runs N]
"""
import argparse
import glob
import os
import statistics
import subprocess
import sys
import tempfile


def dumped_total(folder):
    """The instruction total of callgrind's explicit dumps (file.N), not of the final one."""
    totals = []
    for path in sorted(glob.glob(os.path.join(folder, 'callgrind.out.*.*'))):
        with open(path, errors='replace') as dump:
            for line in dump:
                if line.startswith('summary:') or line.startswith('totals:'):
                    totals.append(int(line.split()[1]))
                    break
    return totals[0] if totals else None


def instructions_to_first_frame(program, workdir, extra_env=None):
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ)
        env.update(extra_env or {})
        env['QT_QPA_PLATFORM'] = 'xcb'
        env['QT_LOGGING_RULES'] = 'qt.scenegraph.time.renderloop=true'
        # Its own lock: a copy of the programmer running elsewhere for this user would refuse
        # the start with a box, and the frame waited for would never come.
        env['TMPDIR'] = workdir
        process = subprocess.Popen(
            ['valgrind', '--tool=callgrind', '--dump-instr=no',
             f'--callgrind-out-file={folder}/callgrind.out.%p', program],
            cwd=workdir, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
            bufsize=1)
        for line in process.stderr:
            if 'frame rendered' in line:
                # callgrind_control finds the process through files in its TMPDIR.
                subprocess.run(['callgrind_control', '--dump', str(process.pid)], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
                break
        else:
            process.wait()
            sys.exit(f'{program} rendered no frame under callgrind')
        process.terminate()
        try:
            process.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
        total = dumped_total(folder)
        if total is None:
            sys.exit(f'callgrind wrote no dump for {program}')
        return total


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('programmer')
    parser.add_argument('barewindow')
    parser.add_argument('--runs', type=int, default=3)
    args = parser.parse_args()
    counts = {'programmer': [], 'bare window': []}
    with tempfile.TemporaryDirectory() as workdir:
        for _ in range(args.runs):
            for name, program in (('programmer', args.programmer), ('bare window', args.barewindow)):
                counts[name].append(instructions_to_first_frame(program, workdir))
    median = {name: statistics.median(values) for name, values in counts.items()}
    print(f"{'':34}{'programmer':>12}{'bare window':>13}{'ratio':>8}")
    print(f"{'instructions to first frame, M':34}{median['programmer'] / 1e6:12.0f}"
          f"{median['bare window'] / 1e6:13.0f}{median['programmer'] / median['bare window']:8.2f}")
    for name, values in counts.items():
        print(f"  {name}: runs {', '.join(f'{v / 1e6:.0f}' for v in values)} M")


if __name__ == '__main__':
    main()
