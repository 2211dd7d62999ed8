#!/usr/bin/env python3
"""Makes a recording on Linux the way linux-game.gwrec was made: the Linux
build's glimworm-replay records a game in a real X server, with the build's
own data files beside it, and keys pressed as a player would: turns, a
pause, lives lost on the walls, and Escape after SECONDS seconds; or, with
--cut-off, the X server ended then in place of Escape, the way
linux-game-cut-off.gwrec was made (--seconds 4).

    record_on_linux.py linux-game --seconds 8 [--cut-off] --out FILE --run-dir DIR
        (and the options of replay_e2e.py, as ctest -V shows them for
        e2e-replay-record-check-play; DIR the build's run directory)
"""

import os
import shutil
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the sources
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "e2e"))
import e2e_harness  # noqa: E402
import replay_e2e  # noqa: E402

extra = {}


def take(name, default):
    if name in sys.argv:
        at = sys.argv.index(name)
        value = sys.argv[at + 1]
        del sys.argv[at:at + 2]
        return value
    return default


extra["seconds"] = float(take("--seconds", "8"))
extra["out"] = take("--out", "linux-game.gwrec")
extra["run_dir"] = take("--run-dir", "")
extra["cut_off"] = "--cut-off" in sys.argv
if extra["cut_off"]:
    sys.argv.remove("--cut-off")


def linux_game(run):
    for name in ("level01.lvl", "title.bmp", "splath.bmp"):
        shutil.copy(os.path.join(extra["run_dir"], name), run.directory)
    run.start_x()
    run.start_replay(["record", "made.gwrec"])
    run.wait_for_walls(area=(200, 60, 75, 4))  # the real level's upper left wall
    started = time.monotonic()
    turns = ("Left", "Up", "Right", "Down")
    done = 0
    while time.monotonic() - started < extra["seconds"]:
        if done == 3:
            run.key("p")
            time.sleep(1.0)
            run.key("p")
        run.key(turns[done % len(turns)])
        done += 1
        time.sleep(0.7)
    if extra["cut_off"]:
        run.xvfb.terminate()
        run.xvfb.wait()
    else:
        run.key("Escape")
    code, _ = run.wait_for_exit(e2e_harness.PATIENCE)
    wanted = 1 if extra["cut_off"] else 0
    e2e_harness.expect(code == wanted, "recording ended with exit code %d: %s" % (code, run.stderr()))
    shutil.copy(os.path.join(run.directory, "made.gwrec"), extra["out"])


if __name__ == "__main__":
    sys.exit(e2e_harness.main({"linux-game": linux_game}, replay_e2e.ReplayRun,
                              ("replay", "source", "fixed-calendar")))
