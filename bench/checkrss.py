#!/usr/bin/env python3
"""Peak memory of `tarsvind-cli check FILE` against the size of the file.

A firmware file is read once and refused by its size, before it is read, when it is larger than
any image can be; its CRC-32 is checked before its records are built. So `check` of a 64 MB file
should peak within 16 MB of its peak on a 64 KB file (target). The files are made of tiny
records (six bytes each: the most records per byte a file can hold), with a CRC-32 that does not
hold, as a damaged or hostile file would be; beside them, a file just under the size limit of the
same kind, and a good file of 256 blocks written by the simulated build. Each figure is the
child's own peak resident set (wait4), the median of several runs.

usage: checkrss.py CLI_SIM [--runs N]
"""
import argparse
import os
import statistics
import struct
import subprocess
import tempfile

LIMIT = 8 * 1024 * 1024  # the largest file the programmer reads


def tiny_records(path, size):
    """A file of `size` bytes: fileSize, one section of six-byte records, a trailer of zeros."""
    count = (size - 4 - 20 - 4) // 6
    header = struct.pack('<I', size)
    section = struct.pack('<BIBBBIII', 4, 0x03020154, 0, 1, 2, 35, 6, count)
    with open(path, 'wb') as out:
        out.write(header + section)
        chunk = b'\0' * 6 * 65536
        left = count * 6
        while left > 0:
            out.write(chunk[:min(left, len(chunk))])
            left -= min(left, len(chunk))
        out.write(b'\0' * (size - out.tell()))


def peak_kb(command, env):
    """The child's peak resident set in kB, and its exit status."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_maxrss, process.returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('cli')
    parser.add_argument('--runs', type=int, default=5)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ)
        env.update({
            'TARSVIND_CLI_SIM': 'none',
            'TARSVIND_DATA_DIR': os.path.join(work, 'data'),
            'TARSVIND_LOCK_FILE': os.path.join(work, 'module.lock'),
            'TARSVIND_LANG': 'en',
        })
        good = os.path.join(work, 'good.bin')
        writer = dict(env, TARSVIND_CLI_SIM_FIRMWARE=good)
        subprocess.run([args.cli, 'firmware'], env=writer, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        files = [
            ('64 KB of tiny records, bad CRC-32', 64 * 1024),
            ('just under the limit, tiny records, bad CRC-32', LIMIT - 2),
            ('64 MB of tiny records, bad CRC-32', 64 * 1024 * 1024),
        ]
        rows = []
        for label, size in files:
            path = os.path.join(work, f'{size}.bin')
            tiny_records(path, size)
            rows.append((label, path))
        rows.append((f'good file, 256 blocks ({os.path.getsize(good) // 1024} KB)', good))

        peaks = {}
        print(f'{"check FILE, peak resident set":52} {"MB":>8} {"exit":>5}')
        for label, path in rows:
            runs = [peak_kb([args.cli, 'check', path], env) for _ in range(args.runs)]
            peaks[label] = statistics.median(kb for kb, _ in runs) / 1024
            print(f'  {label:50} {peaks[label]:8.1f} {runs[0][1]:5d}')
        small = peaks[files[0][0]]
        large = peaks[files[2][0]]
        print(f'  64 MB file minus 64 KB file: {large - small:.1f} MB (target: at most 16 MB)')


if __name__ == '__main__':
    main()
