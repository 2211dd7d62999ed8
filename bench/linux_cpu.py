#!/usr/bin/env python3
"""The Linux game's CPU and pace on an X server of its own (Xvfb, 640 x 480 x
24, the cheapest picture, with openbox as its window manager): the CPU time
of every thread of the game's process, from /proc, over 10 s while the snake
runs, 10 s paused and 5 s while another window is active and the game stands
minimised, each against the seconds of the wall clock that passed in the same
run; then, on the same server, the running step's pace (glimworm-running-pace:
the game's own step on the real display and clock, against 40 ms) and the
frames outside the running state against the screen's refresh rate
(glimworm-bench-display-pace).

    linux_cpu.py --game build/release/run/glimworm
                 --running-pace build/release/bench/glimworm-running-pace
                 --display-pace build/release/bench/glimworm-bench-display-pace
                 [--busy N] [--seconds 10]

--busy N keeps N busy loops running for the whole run, to show the pace on a
loaded machine: a thread that sleeps must still wake on time.
"""

import argparse
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

# Where the status bar's lives counter is, and its colour: it shows once the
# first running step has been drawn.
LIVES_AREA = (213, 453, 48, 16)
STATUS_TEXT = (255, 231, 52)
TOLERANCE = 12
PATIENCE = 60.0
OTHER_WINDOW = "glimworm-bench-other"


def start_x():
    """An Xvfb of 640 x 480 x 24 on a free display; its process and the
    environment that names it."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                             "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            byte = pipe.read(1)
            if not byte:
                sys.exit("linux_cpu: Xvfb did not start")
            number += byte
    return xvfb, dict(os.environ, DISPLAY=":" + number.decode().strip())


def wait_for(what, ready, process=None):
    """Looks again and again until `ready()`, for at most PATIENCE seconds
    from the start of the look."""
    deadline = time.monotonic() + PATIENCE
    while not ready():
        if (process is not None and process.poll() is not None) or time.monotonic() > deadline:
            sys.exit("linux_cpu: %s never came" % what)
        time.sleep(0.1)


def lives_shown(env):
    """Whether the lives counter is on the screen: the game is running."""
    x, y, width, height = LIVES_AREA
    done = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "-depth", "8",
                           "rgb:-"], env=env, capture_output=True)
    if done.returncode != 0:
        return False
    data = done.stdout
    return any(all(abs(data[i + c] - STATUS_TEXT[c]) <= TOLERANCE for c in range(3)) for i in range(0, len(data) - 2, 3))


def root_property(env, name):
    done = subprocess.run(["xprop", "-root", name], env=env, capture_output=True, text=True)
    return done.stdout if done.returncode == 0 else ""


def window_of(env, pid=None, name=None):
    """The X window of a process, or of a title; None while there is none."""
    query = ["--pid", str(pid)] if pid is not None else ["--name", name]
    done = subprocess.run(["xdotool", "search", "--onlyvisible"] + query, env=env, capture_output=True, text=True)
    found = done.stdout.split()
    return int(found[0]) if done.returncode == 0 and found else None


def active_window(env):
    found = re.search(r"window id # (0x[0-9a-f]+)", root_property(env, "_NET_ACTIVE_WINDOW"))
    return int(found.group(1), 16) if found else None


def thread_times(pid):
    """Every live thread's CPU time so far, in nanoseconds, and its name."""
    times = {}
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return times
    for tid in tasks:
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                ran = int(f.read().split()[0])
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as f:
                name = f.read().strip()
        except OSError:
            continue
        times[int(tid)] = (ran, name)
    return times


def measure(pid, seconds):
    """Shares of one core over `seconds`: the whole process (every thread,
    those that started meanwhile from nothing) and each kind of thread (the
    renderer's workers together)."""
    before = thread_times(pid)
    start = time.monotonic()
    time.sleep(seconds)
    after = thread_times(pid)
    lasted = time.monotonic() - start
    kinds = {}
    for tid, (ran, name) in after.items():
        # The renderer's workers count together.
        name = re.sub(r"-\d+$", "", name)
        earlier = before.get(tid, (0, name))[0]
        share = 100.0 * (ran - earlier) / 1e9 / lasted
        kinds[name] = kinds.get(name, 0.0) + share
    return sum(kinds.values()), kinds


def report(phase, measured):
    total, kinds = measured
    parts = ", ".join("%s %.1f%%" % (name, share) for name, share in sorted(kinds.items(), key=lambda k: -k[1]))
    print("%-9s %6.1f%% of a core  (%s)" % (phase, total, parts), flush=True)
    return total


def running_pace(program, game_directory, env, steps):
    done = subprocess.run([os.path.abspath(program), str(steps)], cwd=game_directory,
                          env=env, capture_output=True, text=True, timeout=PATIENCE + steps * 0.1)
    found = re.search(r"median ([\d.]+) ms \(([\d.]+)x.*99th percentile ([\d.]+) ms \(([\d.]+)x\), longest ([\d.]+)",
                      done.stdout)
    if done.returncode != 0 or not found:
        sys.exit("linux_cpu: glimworm-running-pace failed: %s%s" % (done.stdout, done.stderr))
    return float(found.group(2)), float(found.group(4)), float(found.group(5))


def frames_outside_running(program, game_directory, env):
    done = subprocess.run([os.path.abspath(program), "--benchmark_filter=FramesOutsideTheRunningState",
                           "--benchmark_format=json"], cwd=game_directory, env=env, capture_output=True, text=True,
                          timeout=PATIENCE)
    try:
        run = json.loads(done.stdout)["benchmarks"][0]
        return run["ratio_to_refresh"], run["frames_per_second"], run["refresh_rate"]
    except (ValueError, KeyError, IndexError):
        sys.exit("linux_cpu: glimworm-bench-display-pace failed: %s%s" % (done.stdout, done.stderr))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--running-pace", required=True)
    parser.add_argument("--display-pace", required=True)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--steps", type=int, default=250)
    parser.add_argument("--busy", type=int, default=0)
    options = parser.parse_args()
    game_path = os.path.abspath(options.game)
    game_directory = os.path.dirname(game_path)
    busy = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(options.busy)]
    xvfb, env = start_x()
    helpers, game = [], None
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryFile() as errors:
        try:
            # The window manager's own settings, none of the user's.
            env["XDG_CONFIG_HOME"] = home
            helpers.append(subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL))
            wait_for("the window manager", lambda: "window id" in root_property(env, "_NET_SUPPORTING_WM_CHECK"))
            game = subprocess.Popen([game_path], cwd=game_directory, env=env, stdout=subprocess.DEVNULL, stderr=errors)
            wait_for("the running game", lambda: lives_shown(env), game)
            print("CPU of the game's process, every thread (%s)%s" %
                  (game_path, ", %d busy loops" % options.busy if options.busy else ""))
            running = report("running", measure(game.pid, options.seconds))
            subprocess.run(["xdotool", "key", "p"], env=env, check=True)
            time.sleep(0.5)
            paused = report("paused", measure(game.pid, options.seconds))
            # Another window is made active: the full-screen game minimises.
            helpers.append(subprocess.Popen(["xmessage", "-name", OTHER_WINDOW, "-title", OTHER_WINDOW, "other"],
                                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            wait_for("the other window", lambda: window_of(env, name=OTHER_WINDOW) is not None)
            other = window_of(env, name=OTHER_WINDOW)
            subprocess.run(["xdotool", "windowactivate", str(other)], env=env, capture_output=True)
            wait_for("the other window's activation", lambda: active_window(env) == other)
            time.sleep(0.5)
            inactive = report("inactive", measure(game.pid, options.seconds / 2))
            if game.poll() is not None:
                errors.seek(0)
                sys.exit("linux_cpu: the game ended during the run: %s" % errors.read().decode(errors="replace"))
            game.send_signal(signal.SIGTERM)
            game.wait(timeout=PATIENCE)
            game = None

            median, p99, longest = running_pace(options.running_pace, game_directory, env, options.steps)
            print("running step (%d steps): median %.4fx 40 ms, 99th percentile %.4fx, longest %.3f ms" %
                  (options.steps, median, p99, longest))
            ratio, per_second, refresh = frames_outside_running(options.display_pace, game_directory, env)
            print("frames outside running: %.2f a second at %.0f Hz, %.4fx the refresh rate" % (per_second, refresh, ratio))
            print("summary: running %.1f%% paused %.1f%% inactive %.1f%% median %.4f p99 %.4f frames %.4f" %
                  (running, paused, inactive, median, p99, ratio))
        finally:
            if game is not None and game.poll() is None:
                game.send_signal(signal.SIGTERM)
                game.wait()
            for helper in reversed(helpers):
                helper.terminate()
                helper.wait()
            xvfb.terminate()
            xvfb.wait()
            for loop in busy:
                loop.kill()
                loop.wait()


if __name__ == "__main__":
    main()
