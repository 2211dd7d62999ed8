#!/usr/bin/env python3
"""How fast glimworm-replay checks a recorded game: `check` of a kept
ten-minute game, where no display is, against `info` of the same file (the
program's start and the recording's reading, without the game), in turns,
in one run. Prints the medians, the recorded minutes that a second of
checking goes through (start-up included, and beyond `info`'s), and the
ratio of the two commands.

    check_pace.py --replay glimworm-replay --recording FILE --run-dir DIR [--rounds N]
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import time


def timed(command, cwd, env):
    started = time.perf_counter()
    done = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True)
    lasted = time.perf_counter() - started
    if done.returncode != 0:
        sys.exit("%s gave %d: %s%s" % (" ".join(command), done.returncode, done.stdout, done.stderr))
    return lasted, done.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--recording", required=True)
    parser.add_argument("--run-dir", required=True)
    parser.add_argument("--rounds", type=int, default=15)
    options = parser.parse_args()
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    recording = os.path.abspath(options.recording)

    _, said = timed([options.replay, "info", recording], options.run_dir, env)
    found = re.search(r"length: (\d+) frames, (?:(\d+):)?(\d+):(\d+(?:\.\d+)?)", said)
    if found is None:
        sys.exit("info says %r" % said)
    frames = int(found.group(1))
    hours = int(found.group(2) or 0)
    minutes = hours * 60 + int(found.group(3)) + float(found.group(4)) / 60

    checks, infos = [], []
    for _ in range(options.rounds):
        lasted, said = timed([options.replay, "check", recording], options.run_dir, env)
        if said != "%d frames, each as recorded\n" % frames:
            sys.exit("check says %r" % said)
        checks.append(lasted)
        infos.append(timed([options.replay, "info", recording], options.run_dir, env)[0])
    check = statistics.median(checks)
    info = statistics.median(infos)
    print("recording: %d frames, %.2f recorded minutes" % (frames, minutes))
    print("check: median %.1f ms, info: median %.1f ms, over %d rounds in turns" %
          (check * 1000, info * 1000, options.rounds))
    print("check against info: %.2fx" % (check / info))
    print("recorded minutes a second of checking: %.0f (start-up included), %.0f beyond info's" %
          (minutes / check, minutes / max(check - info, 1e-6)))


if __name__ == "__main__":
    main()
