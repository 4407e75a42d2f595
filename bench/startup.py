#!/usr/bin/env python3
"""Start-up, memory and idle cost of the programmer against a bare Qt Quick window.

Both run in a real X window under Xvfb (run this script under xvfb-run). Cold start is the time
from starting the process to the scene graph's first rendered frame, as Qt's own render-loop
log reports it; the two programs are started alternately, several times each. Peak RSS is the
kernel's high-water mark (VmHWM) two seconds after the first frame. Idle is the CPU time the
programmer uses over 30 s while it polls the USB bus every 100 ms with no module plugged in,
taken in three slices alternating with the bare window running an empty 100 ms timer in a thread
(`--poll-thread`): on a virtual machine merely waking a thread ten times a second costs a share
of a core that moves with the host's load, and the second figure shows that share.

usage: startup.py PROGRAMMER BAREWINDOW [--runs N] [--idle SECONDS]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

IDLE_SLICES = 3


def start(program, workdir, arguments=()):
    env = dict(os.environ)
    env['QT_QPA_PLATFORM'] = 'xcb'
    env['QT_LOGGING_RULES'] = 'qt.scenegraph.time.renderloop=true'
    # Its own lock: a copy of the programmer running elsewhere for this user would refuse the
    # start with a box, and the frame waited for would never come.
    env['TMPDIR'] = workdir
    return subprocess.Popen([program, *arguments], cwd=workdir, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, bufsize=1)


def peak_rss_kib(pid):
    with open(f'/proc/{pid}/status') as status:
        for line in status:
            if line.startswith('VmHWM:'):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    with open(f'/proc/{pid}/stat') as stat:
        fields = stat.read().rsplit(')', 1)[1].split()
    ticks = os.sysconf('SC_CLK_TCK')
    return (int(fields[11]) + int(fields[12])) / ticks  # utime + stime


def stop(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def wait_for_first_frame(process, program):
    """Returns the moment the first frame was reported; from then on the log is read and dropped
    in the background, so that the program neither blocks on a full pipe nor dies writing to a
    closed one (Qt keeps logging every later frame)."""
    for line in process.stderr:
        if 'frame rendered' in line:
            moment = time.monotonic()
            break
    else:
        stop(process)
        sys.exit(f'{program} rendered no frame')
    threading.Thread(target=lambda: [None for _ in process.stderr], daemon=True).start()
    return moment


def check_alive(process, program):
    if process.poll() is not None:
        sys.exit(f'{program} ended during the measurement (exit status {process.returncode})')


def first_frame(program, workdir):
    began = time.monotonic()
    process = start(program, workdir)
    elapsed = wait_for_first_frame(process, program) - began
    time.sleep(2)
    check_alive(process, program)
    rss = peak_rss_kib(process.pid)
    stop(process)
    return elapsed * 1000, rss


def idle_cpu_percent(program, workdir, seconds, arguments=()):
    process = start(program, workdir, arguments)
    wait_for_first_frame(process, program)
    time.sleep(3)
    before = cpu_seconds(process.pid)
    time.sleep(seconds)
    used = cpu_seconds(process.pid) - before
    check_alive(process, program)
    stop(process)
    return 100 * used / seconds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('programmer')
    parser.add_argument('barewindow')
    parser.add_argument('--runs', type=int, default=15)
    parser.add_argument('--idle', type=float, default=30)
    args = parser.parse_args()

    results = {'programmer': ([], []), 'bare window': ([], [])}
    with tempfile.TemporaryDirectory() as workdir:
        for _ in range(args.runs):
            for name, program in (('programmer', args.programmer), ('bare window', args.barewindow)):
                ms, rss = first_frame(program, workdir)
                results[name][0].append(ms)
                results[name][1].append(rss)
        slices = {'programmer': [], 'floor': []}
        for _ in range(IDLE_SLICES):
            slice_seconds = args.idle / IDLE_SLICES
            slices['programmer'].append(idle_cpu_percent(args.programmer, workdir, slice_seconds))
            slices['floor'].append(
                idle_cpu_percent(args.barewindow, workdir, slice_seconds, ['--poll-thread']))

    start_ms = {name: statistics.median(r[0]) for name, r in results.items()}
    rss_mib = {name: max(r[1]) / 1024 for name, r in results.items()}
    print(f"{'':26}{'programmer':>12}{'bare window':>13}{'ratio':>8}")
    print(f"{'first frame, median ms':26}{start_ms['programmer']:12.0f}{start_ms['bare window']:13.0f}"
          f"{start_ms['programmer'] / start_ms['bare window']:8.2f}")
    print(f"{'peak RSS, MiB':26}{rss_mib['programmer']:12.1f}{rss_mib['bare window']:13.1f}"
          f"{rss_mib['programmer'] / rss_mib['bare window']:8.2f}")
    # How far the runs were apart: wall-clock time moves with whatever else the machine does.
    for name, (times, _) in results.items():
        quartiles = statistics.quantiles(times, n=4)
        print(f"  first frame of the {name}: runs {min(times):.0f} to {max(times):.0f} ms, "
              f"middle half {quartiles[0]:.0f} to {quartiles[2]:.0f} ms")
    load = os.getloadavg()
    print(f"  load average while measured: {load[0]:.2f} (1 min), {load[1]:.2f} (5 min)")
    def idle_figure(name):
        shares = slices[name]
        return (f"{statistics.mean(shares):.2f} % "
                f"(slices {', '.join(f'{x:.2f}' for x in shares)})")

    print(f"idle CPU over {args.idle:.0f} s with the 100 ms bus poll: "
          f"{idle_figure('programmer')} of one core")
    print(f"  the bare window with an empty 100 ms timer thread, alternately: "
          f"{idle_figure('floor')}")


if __name__ == '__main__':
    main()
