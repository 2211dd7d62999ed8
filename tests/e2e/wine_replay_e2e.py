#!/usr/bin/env python3
"""A game recorded under Wine (glimworm-replay.exe record) in a real X
server, with keys pressed as a player would (turns, a pause, Escape), then
checked where it was made, under Wine, and on Linux by the Linux build's
glimworm-replay: every frame as recorded on both. Then played back on the
screen under Wine, through to its end, and once more paused with P and
ended with Escape.

    wine_replay_e2e.py TEST --linux-replay ... --wine-run ... --wine-prefix ... (and the options of e2e_harness.main)
"""

import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_harness  # noqa: E402
import wine_e2e  # noqa: E402

expect = e2e_harness.expect


def checked(run, command, label):
    """Runs a check of the recording in the test's directory: its one line
    and its exit code."""
    done = subprocess.run(command, cwd=run.directory, env=run.env, capture_output=True, text=True,
                          timeout=e2e_harness.PATIENCE * 4)
    said = done.stdout.strip()
    with open(os.path.join(run.directory, label + ".txt"), "w") as kept:
        kept.write("exit code %d\n%s\n%s\n" % (done.returncode, said, done.stderr))
    return done.returncode, said


def recorded_under_wine(run):
    run.lay_out()
    run.start_x()
    run.start_game(["record", "wine-made.gwrec"])
    run.wait_for_walls()
    for key in ("Left", "Up", "p"):
        run.key(key)
        time.sleep(0.5)
    run.shot("paused")
    for key in ("p", "Right", "Down"):
        run.key(key)
        time.sleep(0.5)
    run.key("Escape")
    code, _ = run.wait_for_exit(e2e_harness.PATIENCE)
    expect(code == 0, "recording ended with exit code %d: %s" % (code, run.stderr()))
    path = os.path.join(run.directory, "wine-made.gwrec")
    expect(os.path.exists(path), "no recording was written: %s" % run.stderr())
    frames = None
    for label, command in (("wine-check", run.game_command() + ["check", "wine-made.gwrec"]),
                           ("linux-check", [run.options.linux_replay, "check", "wine-made.gwrec"])):
        code, said = checked(run, command, label)
        found = re.match(r"^(\d+) frames, each as recorded$", said)
        expect(code == 0 and found is not None, "%s: exit code %d, %r" % (label, code, said))
        played = int(found.group(1))
        expect(frames is None or played == frames, "%s played %d frames, the other check %s" % (label, played, frames))
        frames = played
    expect(frames > 50, "only %d frames were recorded" % frames)

    # Played back on the screen, at its pace, through to its end; then once
    # more, paused with P (the picture stands still) and ended with Escape.
    code, said = checked(run, run.game_command() + ["play", "wine-made.gwrec"], "wine-play")
    expect(code == 0 and said == "%d frames, each as recorded" % frames, "play: exit code %d, %r" % (code, said))
    run.start_game(["play", "wine-made.gwrec"])
    run.wait_for_walls()
    run.key("p")
    time.sleep(0.5)
    paused = run.shot("playback-paused")
    time.sleep(1.0)
    still = run.shot("playback-still-paused")
    expect(paused.rows(0, 441) == still.rows(0, 441), "the paused playback's picture moved")
    run.key("p")
    run.key("Escape")
    code, _ = run.wait_for_exit(e2e_harness.PATIENCE)
    with open(run.stderr_path) as told:
        stderr = told.read()
    expect(code == 0, "the playback ended by Escape with exit code %d: %s" % (code, stderr))


class WineReplayRun(wine_e2e.WineRun):
    def game_command(self):
        return [self.options.wine_run, self.options.wine_prefix, self.options.game]


TESTS = {"recorded-under-wine": recorded_under_wine}

if __name__ == "__main__":
    sys.exit(e2e_harness.main(TESTS, WineReplayRun, ("wine-run", "wine-prefix", "linux-replay")))
