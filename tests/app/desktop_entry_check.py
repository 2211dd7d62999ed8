#!/usr/bin/env python3
"""The installed desktop entry as a desktop reads it, from a prefix whose
path holds a space and other characters that a command line treats as more
than letters.

    desktop_entry_check.py --build-dir ... --work ... --app-id ...
        --import-tool ... --convert-tool ... --end-within ...

The build is installed there; the entry must pass desktop-file-validate, and
`gio launch`, which reads it as the desktop does, must start the game in its
data directory under an X server of its own: the shipped level's walls show
only if the game reads its files from there. Escape then ends it.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e_harness as e2e  # noqa: E402

# The prefix's last folder: a space, a quote, a dollar sign, an ampersand and
# brackets, each of which a desktop's command line would read otherwise.
PREFIX_NAME = "it's a $HOME & (prefix)"


def run(command, **kwargs):
    done = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        raise e2e.Failure("%s failed (%d): %s%s" % (" ".join(command), done.returncode, done.stdout, done.stderr))
    return done.stdout


def window_pid(game, window):
    done = game.x(["xprop", "-id", window, "_NET_WM_PID"], check=False)
    words = done.stdout.split()
    return int(words[-1]) if done.returncode == 0 and words and words[-1].isdigit() else None


def running(pid):
    """Whether the process runs: it is not ours to wait for, and one that
    has ended may stay a zombie until whoever adopted it reaps it."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rpartition(")")[2].split()[0] != "Z"
    except (FileNotFoundError, ProcessLookupError):
        return False


def check(options):
    prefix = os.path.join(options.work, PREFIX_NAME)
    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    run(["cmake", "--install", options.build_dir, "--prefix", prefix])
    entry = os.path.join(prefix, "share", "applications", options.app_id + ".desktop")
    run(["desktop-file-validate", entry])

    game = e2e.Run("launched", argparse.Namespace(work=options.work, import_tool=options.import_tool,
                                                   convert_tool=options.convert_tool))
    pid = None
    try:
        game.start_x()
        # From a directory that holds none of the game's files. The game
        # keeps what gio hands it as standard output and error: a file, not
        # a pipe that would stay open while the game runs.
        with open(os.path.join(game.directory, "launched.txt"), "w") as output:
            launched = subprocess.run(["gio", "launch", entry], cwd=game.directory, env=game.env,
                                      stdin=subprocess.DEVNULL, stdout=output, stderr=output)
        e2e.expect(launched.returncode == 0, "gio launch failed (%d): %s" % (
            launched.returncode, open(output.name).read()))
        window, _ = game.window()
        pid = window_pid(game, window)
        e2e.expect(pid is not None, "the game's window names no process")
        game.wait_for_walls(area=(0, 0, e2e.FIELD_WIDTH, e2e.FIELD_HEIGHT))
        game.key("Escape")
        deadline = time.monotonic() + options.end_within
        while running(pid):
            e2e.expect(time.monotonic() < deadline,
                       "the game was still running %.1f s after Escape" % options.end_within)
            time.sleep(0.02)
        pid = None
    finally:
        if pid is not None:
            try:
                os.kill(pid, 9)
            except ProcessLookupError:
                pass
        game.stop()
    shutil.rmtree(prefix, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    for option in ("build-dir", "work", "app-id", "import-tool", "convert-tool"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--end-within", type=float, default=1.0)
    options = parser.parse_args()
    try:
        check(options)
    except e2e.Failure as failure:
        print("FAILED desktop entry: %s" % failure)
        return 1
    print("passed desktop entry")
    return 0


if __name__ == "__main__":
    sys.exit(main())
