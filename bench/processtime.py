"""A command timed from process start to exit, as the command-line benchmarks measure it."""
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
