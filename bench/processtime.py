"""A command timed from process start to exit, as the command-line benchmarks measure it."""
import os
import subprocess
import sys
import time


def timed(command, env):
    """Milliseconds from start to exit; a command that fails ends the benchmark with its reason."""
    start = time.perf_counter()
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    elapsed = (time.perf_counter() - start) * 1000
    if result.returncode != 0:
        sys.exit(f'{" ".join(command)} ended with {result.returncode}: {result.stderr.strip()}')
    return elapsed


def timedWithCpu(command, env):
    """Milliseconds from start to exit, and the CPU milliseconds (user and system) the command
    and its threads took."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               text=True)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = (time.perf_counter() - start) * 1000
    process.returncode = os.waitstatus_to_exitcode(status)
    stderr = process.stderr.read()
    process.stderr.close()
    if process.returncode != 0:
        sys.exit(f'{" ".join(command)} ended with {process.returncode}: {stderr.strip()}')
    return elapsed, (usage.ru_utime + usage.ru_stime) * 1000
