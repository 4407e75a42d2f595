#!/usr/bin/env python3
"""The programmer's first frame with a firmware feed configured against the same without one.

The feed points at a server on the loopback that takes the connection and never answers, the
worst a feed can do: the programmer must not wait for it before its first frame (it reads the
feed only after that frame, on a thread of its own). Both are started alternately in a real X
window (run this script under xvfb-run), the time from the start of the process to the scene
graph's first rendered frame as Qt's render-loop log reports it; the medians are compared
(target: with the feed within 2 % of without). Wall-clock time moves with whatever else the
machine does, so the instructions executed before the first frame (callgrind, as
startinstructions.py counts them) are compared too, which the machine's load does not move.

usage: feedstart.py PROGRAMMER [--runs N] [--instruction-runs N]
"""
import argparse
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startinstructions import instructions_to_first_frame  # noqa: E402


def stalling_server():
    """A listening socket on a free loopback port that accepts and then says nothing."""
    server = socket.socket()
    server.bind(('127.0.0.1', 0))
    server.listen(16)
    held = []

    def accept():
        while True:
            try:
                connection, _ = server.accept()
            except OSError:
                return
            held.append(connection)

    threading.Thread(target=accept, daemon=True).start()
    return server, held


def environment(folder, feed_url):
    env = dict(os.environ)
    env['QT_QPA_PLATFORM'] = 'xcb'
    env['QT_LOGGING_RULES'] = 'qt.scenegraph.time.renderloop=true'
    env['TMPDIR'] = folder  # its own lock
    env['TARSVIND_DATA_DIR'] = os.path.join(folder, 'data')
    env['XDG_STATE_HOME'] = os.path.join(folder, 'state')
    env['XDG_CACHE_HOME'] = os.path.join(folder, 'cache')
    config = os.path.join(folder, 'config')
    env['XDG_CONFIG_HOME'] = config
    env['XDG_CONFIG_DIRS'] = os.path.join(folder, 'no-system-config')
    os.makedirs(os.path.join(config, 'tarsvind-programmer'), exist_ok=True)
    conf = os.path.join(config, 'tarsvind-programmer', 'programmer.conf')
    with open(conf, 'w') as out:
        if feed_url:
            out.write(f'[firmware]\nfeed = {feed_url}\nfeed-identifiers = T-0102-0300\n')
    return env


def first_frame_ms(program, folder, feed_url):
    env = environment(folder, feed_url)
    began = time.monotonic()
    process = subprocess.Popen([program], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, bufsize=1)
    moment = None
    for line in process.stderr:
        if 'frame rendered' in line:
            moment = time.monotonic()
            break
    # Past the first frame the programmer starts its reading of the feed; the run ends there.
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    if moment is None:
        sys.exit(f'{program} rendered no frame')
    return (moment - began) * 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('programmer')
    parser.add_argument('--runs', type=int, default=21)
    parser.add_argument('--instruction-runs', type=int, default=3)
    args = parser.parse_args()

    server, held = stalling_server()
    feed_url = f'http://127.0.0.1:{server.getsockname()[1]}/feed/'
    times = {'without a feed': [], 'with a stalling feed': []}
    counts = {'without a feed': [], 'with a stalling feed': []}
    with tempfile.TemporaryDirectory() as folder:
        first_frame_ms(args.programmer, folder, None)  # warms the caches for both
        for _ in range(args.runs):
            times['without a feed'].append(first_frame_ms(args.programmer, folder, None))
            times['with a stalling feed'].append(first_frame_ms(args.programmer, folder, feed_url))
        for _ in range(args.instruction_runs):
            for name, url in (('without a feed', None), ('with a stalling feed', feed_url)):
                env = environment(folder, url)
                extra = {key: env[key] for key in env if key.startswith(('XDG_', 'TARSVIND_'))}
                counts[name].append(instructions_to_first_frame(args.programmer, folder, extra))
    server.close()
    without = statistics.median(times['without a feed'])
    with_feed = statistics.median(times['with a stalling feed'])
    print(f"first frame, median of {args.runs} runs each, alternately:")
    for name, runs in times.items():
        quartiles = statistics.quantiles(runs, n=4)
        print(f"  {name:22} {statistics.median(runs):7.0f} ms "
              f"(runs {min(runs):.0f} to {max(runs):.0f}, middle half {quartiles[0]:.0f} to "
              f"{quartiles[2]:.0f})")
    change = 100 * (with_feed - without) / without
    print(f"  with the feed against without: {change:+.1f} % (target: within 2 %)")
    if args.instruction_runs > 0:
        print(f"instructions to the first frame, median of {args.instruction_runs} runs each:")
        for name, values in counts.items():
            print(f"  {name:22} {statistics.median(values) / 1e6:7.1f} M "
                  f"(runs {', '.join(f'{v / 1e6:.1f}' for v in values)})")
        without_i = statistics.median(counts['without a feed'])
        with_i = statistics.median(counts['with a stalling feed'])
        print(f"  with the feed against without: {100 * (with_i - without_i) / without_i:+.2f} % "
              f"(target: within 2 %)")
    print(f"  connections the stalling server took (after the first frame): {len(held)}")
    load = os.getloadavg()
    print(f"  load average while measured: {load[0]:.2f} (1 min), {load[1]:.2f} (5 min)")


if __name__ == '__main__':
    main()
