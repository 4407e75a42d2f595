"""A PostgreSQL server of the benchmark's own, on a Unix socket in a temporary folder."""
import glob
import os
import subprocess
import tempfile


def server_command(command):
    # PostgreSQL will not run as root: then it runs as "nobody", owner of its folder.
    if os.geteuid() == 0:
        return ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', '--'] + command
    return command


def binary(name):
    found = sorted(glob.glob(f'/usr/lib/postgresql/*/bin/{name}'))
    return found[-1] if found else name


def start():
    """Starts a server; returns its folder, the connection for the record, and what stops it."""
    server = tempfile.mkdtemp(prefix='tarsvind-pg-', dir='/tmp')
    if os.geteuid() == 0:
        subprocess.run(['chown', 'nobody:nogroup', server], check=True)
    data = os.path.join(server, 'data')
    quiet = {'stdout': subprocess.DEVNULL, 'stderr': subprocess.DEVNULL, 'check': True}
    subprocess.run(server_command([binary('initdb'), '-D', data, '-U', 'tarsvind', '-A', 'trust',
                                   '-E', 'UTF8', '--no-locale', '--no-sync']), **quiet)
    subprocess.run(server_command([binary('pg_ctl'), '-D', data, '-l', os.path.join(server, 'log'),
                                   '-w', '-o', f"-k {server} -c listen_addresses=''", 'start']),
                   **quiet)

    def stop():
        subprocess.run(server_command([binary('pg_ctl'), '-D', data, '-m', 'fast', '-w', 'stop']),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(['rm', '-rf', server])

    return server, f'host={server} dbname=postgres user=tarsvind', stop
