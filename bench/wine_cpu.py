#!/usr/bin/env python3
"""The Windows program's CPU under Wine: glimworm.exe on an X server of its
own (Xvfb, 640 x 480 at 16 bits), measured from /proc while the snake runs
and while the game is paused. The figures are shares of one core: the
program's process, Wine's server, and the prefix's other processes (the
desktop, the services), each against the seconds of the wall clock that
passed in the same run.

    wine_cpu.py --wine-run cmake/wine-run --prefix PREFIX --game build/win32/run/glimworm.exe [--seconds 10]

The game runs from its own directory, which holds its data; the prefix is
made on first use. Run it alone on the prefix: the programs of one prefix
share one desktop.
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

# Where the status bar's lives counter is, and its colour: it shows once the
# first running step has been drawn.
LIVES_AREA = (213, 453, 48, 16)
STATUS_TEXT = (255, 231, 52)
# A 16-bit screen keeps 5 or 6 bits of each channel.
TOLERANCE = 12
PATIENCE = 60.0


def start_x():
    """An Xvfb of 640 x 480 x 16 on a free display; its process and the
    environment that names it."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x16", "-nolisten", "tcp",
                             "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            byte = pipe.read(1)
            if not byte:
                sys.exit("wine_cpu: Xvfb did not start")
            number += byte
    return xvfb, dict(os.environ, DISPLAY=":" + number.decode().strip())


def lives_shown(env):
    """Whether the lives counter is on the screen: the game is running."""
    x, y, width, height = LIVES_AREA
    done = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "-depth", "8",
                           "rgb:-"], env=env, capture_output=True)
    if done.returncode != 0:
        return False
    data = done.stdout
    for i in range(0, len(data) - 2, 3):
        if all(abs(data[i + c] - STATUS_TEXT[c]) <= TOLERANCE for c in range(3)):
            return True
    return False


def prefix_processes(prefix):
    """The processes whose Wine prefix is `prefix`, by name."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                environ = f.read().split(b"\0")
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        if ("WINEPREFIX=" + prefix).encode() in environ:
            found[int(entry)] = stat[stat.index("(") + 1:stat.rindex(")")]
    return found


def ticks(pid):
    """The process's user and system time so far, in clock ticks (every
    thread's)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0
    return int(fields[11]) + int(fields[12])


def measure(prefix, game_pid, seconds):
    """Shares of a core over `seconds`: the program, the server, the rest."""
    processes = prefix_processes(prefix)
    processes[game_pid] = "glimworm.exe"
    before = {pid: ticks(pid) for pid in processes}
    start = time.monotonic()
    time.sleep(seconds)
    lasted = time.monotonic() - start
    after = {pid: ticks(pid) for pid in processes}
    per_second = os.sysconf("SC_CLK_TCK")
    shares = {"program": 0.0, "wineserver": 0.0, "others": 0.0}
    for pid, name in processes.items():
        share = 100.0 * (after[pid] - before[pid]) / per_second / lasted
        kind = "program" if pid == game_pid else "wineserver" if name.startswith("wineserver") else "others"
        shares[kind] += share
    return shares


def report(phase, shares):
    print("%-8s program %6.1f%%  wineserver %5.1f%%  together %6.1f%%  (the prefix's other processes %5.1f%%)" %
          (phase, shares["program"], shares["wineserver"], shares["program"] + shares["wineserver"], shares["others"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--seconds", type=float, default=10.0)
    options = parser.parse_args()
    prefix = os.path.abspath(options.prefix)
    wine_run = os.path.abspath(options.wine_run)
    subprocess.run([wine_run, prefix], check=True)
    xvfb, env = start_x()
    env["GLIMWORM_WINE_DISPLAY"] = "inherit"
    game = None
    with tempfile.TemporaryFile() as errors:
        try:
            game = subprocess.Popen([wine_run, prefix, os.path.abspath(options.game)],
                                    cwd=os.path.dirname(os.path.abspath(options.game)), env=env,
                                    stdout=subprocess.DEVNULL, stderr=errors)
            deadline = time.monotonic() + PATIENCE
            while not lives_shown(env):
                if game.poll() is not None or time.monotonic() > deadline:
                    errors.seek(0)
                    sys.exit("wine_cpu: the game never ran: %s" % errors.read().decode(errors="replace"))
                time.sleep(0.1)
            report("running", measure(prefix, game.pid, options.seconds))
            subprocess.run(["xdotool", "key", "p"], env=env, check=True)
            report("paused", measure(prefix, game.pid, options.seconds))
            subprocess.run(["xdotool", "key", "Escape"], env=env, check=True)
            game.wait(timeout=PATIENCE)
        finally:
            if game is not None and game.poll() is None:
                game.send_signal(signal.SIGTERM)
                game.wait()
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
