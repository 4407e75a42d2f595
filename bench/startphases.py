#!/usr/bin/env python3
"""Where the instructions before the first frame go, phase by phase, thread by thread.

Each program runs once under valgrind's callgrind in a real X window (run this under xvfb-run),
every thread counted apart; the moment Qt's render-loop log reports the first rendered frame,
the counts so far are dumped and the process is stopped. A phase is what the functions that
carry it out cost, everything they call included (callgrind_annotate --inclusive); a phase whose
functions a program does not have is shown as "-". Each thread is named by what it runs.

usage: startphases.py PROGRAM [PROGRAM...] [--keep DIR]
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

# GUI-thread phases: (label, indent, functions whose inclusive costs make it up). A function
# matches by its name as callgrind_annotate prints it, arguments included.
GUI_PHASES = [
    ('program loaded and linked (before main)', 0, ['_dl_start']),
    ('application object (platform, X connection)', 0,
     ['QApplication::QApplication(int&, char**, int)',
      'QGuiApplication::QGuiApplication(int&, char**, int)']),
    ('window icon read', 0, ['QIcon::QIcon(QString const&)']),
    ('translations', 0, ['Language::install(QCoreApplication&, QString const&)']),
    ('single-instance guard and beacon', 0,
     ['SingleInstanceGuard::forThisUser()', 'SingleInstanceGuard::acquire()',
      'InstanceBeacon::listen()']),
    ('window made: OpenGL context and configuration', 0, ['QQuickView::QQuickView(QWindow*)']),
    ('main screen loaded (setSource)', 0, ['QQuickView::setSource(QUrl const&)']),
    ('objects made and bound', 1,
     ['QQmlComponentPrivate::beginCreate(QQmlRefPointer<QQmlContextData>)',
      'QQmlComponentPrivate::completeCreate()']),
    ('pictures decoded', 2, ['QQuickImageBase::loadPixmap(QUrl const&, QFlags<QQuickImageBase::LoadPixmapOption>)']),
    ('texts laid out (faces matched and loaded)', 2, ['QQuickTextPrivate::updateLayout()']),
    ('application fonts registered (FontLoader)', 2, ['QQuickFontLoader::setSource(QUrl const&)']),
    ('session controller made and started', 0,
     ['HidWrapper::HidWrapper(QObject*)', 'HidWrapper::start()']),
    ('window shown', 0, ['QWindow::show()']),
    ('window icon handed to X', 1, ['QXcbWindow::setWindowIcon(QIcon const&)']),
    ('first expose: render loop started', 0, ['QQuickWindow::exposeEvent(QExposeEvent*)']),
]

# Threads other than the GUI thread, told apart by a function only they run.
THREADS = [
    ('render thread (first frame drawn)', 'QRhi::beginFrame('),
    ('QML type loader thread', 'QQmlTypeLoader::'),
    ('font list thread (fontconfig scan)', 'QFontconfigDatabase::populateFontDatabase()'),
    ('session controller thread (bus watcher)', 'HidWrapper::'),
    ('D-Bus thread', 'QDBus'),
]

LINE = re.compile(r'^\s*([\d,]+)\s+\(\s*[\d.]+%\)\s+(.+?)(?: \[[^\]]*\])?\s*$')
# "file:function": the file is "???" or a path, the first single colon ends it.
FILE_PREFIX = re.compile(r'^[^:]*:(?!:)')


def inclusive_costs(dump):
    """Function name -> the largest inclusive cost callgrind_annotate reports for it."""
    output = subprocess.run(['callgrind_annotate', '--inclusive=yes', '--threshold=100', dump],
                            capture_output=True, text=True, check=True).stdout
    costs = {}
    for line in output.splitlines():
        match = LINE.match(line)
        if not match:
            continue
        name = FILE_PREFIX.sub('', match.group(2).strip(), count=1)
        name = re.sub(r"'\d+$", '', name)  # a cycle's member, counted in full elsewhere
        costs[name] = max(costs.get(name, 0), int(match.group(1).replace(',', '')))
    return costs


def total_of(dump):
    with open(dump, errors='replace') as lines:
        for line in lines:
            if line.startswith('summary:') or line.startswith('totals:'):
                return int(line.split()[1])
    return 0


def run_to_first_frame(program, workdir, folder):
    """Runs PROGRAM under callgrind until its first frame; returns the dumps, one per thread."""
    env = dict(os.environ)
    env['QT_QPA_PLATFORM'] = 'xcb'
    env['QT_LOGGING_RULES'] = 'qt.scenegraph.time.renderloop=true'
    # Its own lock: a copy of the programmer running elsewhere for this user would refuse the
    # start with a box, and the frame waited for would never come.
    env['TMPDIR'] = workdir
    process = subprocess.Popen(
        ['valgrind', '--tool=callgrind', '--dump-instr=no', '--separate-threads=yes',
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
    # Explicit dumps are named file.1-NN, one per thread; the final dump at exit is left aside.
    dumps = sorted(glob.glob(os.path.join(folder, 'callgrind.out.*.1-*')))
    if not dumps:
        sys.exit(f'callgrind wrote no dump for {program}')
    return dumps


def breakdown(program, workdir, folder):
    threads = [(total_of(dump), inclusive_costs(dump)) for dump in
               run_to_first_frame(program, workdir, folder)]
    gui = next((t for t in threads if 'main' in t[1]), None)
    if gui is None:
        sys.exit(f'no GUI thread found in the dumps of {program}')
    figures = {'total': sum(total for total, _ in threads), 'GUI thread': gui[0]}
    for label, _, functions in GUI_PHASES:
        found = [gui[1][f] for f in functions if f in gui[1]]
        figures[label] = sum(found) if found else None
    others = [t for t in threads if t is not gui]
    for label, marker in THREADS:
        named = [t for t in others if any(name.startswith(marker) for name in t[1])]
        figures[label] = sum(total for total, _ in named) if named else None
        others = [t for t in others if t not in named]
    figures['other threads'] = sum(total for total, _ in others)
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('programs', nargs='+')
    parser.add_argument('--keep', help='folder to keep the dumps in, one subfolder per program')
    args = parser.parse_args()
    results = []
    with tempfile.TemporaryDirectory() as workdir:
        for index, program in enumerate(args.programs):
            folder = (os.path.join(args.keep, f'{index}-{os.path.basename(program)}')
                      if args.keep else tempfile.mkdtemp(dir=workdir))
            os.makedirs(folder, exist_ok=True)
            results.append(breakdown(program, workdir, folder))

    rows = [('total', 0), ('GUI thread', 0)] + [(label, indent + 1) for label, indent, _ in
                                                  GUI_PHASES]
    rows += [(label, 0) for label, _ in THREADS] + [('other threads', 0)]
    names = [os.path.basename(p) for p in args.programs]
    print('instructions to the first frame, millions')
    print(f"{'':52}" + ''.join(f'{name:>22}' for name in names))
    for label, indent in rows:
        cells = ''
        for figures in results:
            value = figures[label]
            cells += f"{'-' if value is None else f'{value / 1e6:.1f}':>22}"
        print(f"{'  ' * indent + label:52}{cells}")


if __name__ == '__main__':
    main()
