#!/usr/bin/env python3
"""The Linux game steered with gamepads: the virtual pads that SDL itself
provides, which the game plugs in and plays from a pad script when
GLIMWORM_TEST_PAD_SCRIPT names one (see the README). The test writes the
script as it goes, a line at a time, and looks at the screen: the d-pad and
the stick turn the snake, Start pauses and resumes, Back ends the game, a pad
plugged in after the start plays along with the first, and a pad pulled out
while its d-pad is held lets go of its key.

    pads_e2e.py TEST --game ... (the options of e2e_harness.main)
"""

import os
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import (FIELD_HEIGHT, PAUSE_AREA, PAUSE_TEXT, expect, heading, heading_after_a_turn,  # noqa: E402
                         main)

# The snake starts up and to the left.
START_HEADING = (-1, -1)
RIGHT, DOWN, LEFT, UP = (1, 0), (0, 1), (-1, 0), (0, -1)


class Pads:
    """The pad script of one test's game, written as the test goes."""

    def __init__(self, run, first_lines=()):
        self.path = os.path.join(run.directory, "pads.txt")
        with open(self.path, "w") as script:
            script.writelines(line + "\n" for line in first_lines)
        run.env["GLIMWORM_TEST_PAD_SCRIPT"] = self.path

    def play(self, *lines):
        # Each line whole, in one write: the game reads the file as it grows.
        with open(self.path, "a") as script:
            script.write("".join("0 %s\n" % line for line in lines))

    def tap(self, pad, button):
        self.play("press %s %s" % (pad, button), "release %s %s" % (pad, button))


def start(run, first_lines):
    run.lay_out()
    run.start_x()
    pads = Pads(run, first_lines)
    run.start_game()
    run.wait_for_walls()
    return pads


def turns(run, steps, before=START_HEADING):
    """Each step (a label, what it does, the heading it should bring) is
    done and looked at before the next. The first turn from the start's
    diagonal is to the left or up: a turn to the right or down taken between
    two shots can add up to a step along one axis that it is not."""
    for label, do, direction in steps:
        do()
        moved, (ax, ay), (bx, by) = heading_after_a_turn(run, label, before)
        expect(moved == direction, "after %s the head went from (%d, %d) to (%d, %d)" % (label, ax, ay, bx, by))
        before = moved
    return before


def test_dpad_turns_the_snake(run):
    pads = start(run, ["0 attach one controller"])
    turns(run, [("dpleft", lambda: pads.tap("one", "dpleft"), LEFT),
                ("dpdown", lambda: pads.tap("one", "dpdown"), DOWN),
                ("dpright", lambda: pads.tap("one", "dpright"), RIGHT),
                ("dpup", lambda: pads.tap("one", "dpup"), UP)])


def test_stick_turns_the_snake(run):
    pads = start(run, ["0 attach one controller"])
    # Each push goes back to the middle before the next one.
    turns(run, [("stick-up", lambda: pads.play("axis one lefty -20000", "axis one lefty 0"), UP),
                ("stick-right", lambda: pads.play("axis one leftx 32767", "axis one leftx 0"), RIGHT),
                ("stick-down", lambda: pads.play("axis one lefty 30000", "axis one lefty 0"), DOWN),
                ("stick-left", lambda: pads.play("axis one leftx -32768", "axis one leftx 0"), LEFT)])


def test_start_pauses_and_resumes(run):
    pads = start(run, ["0 attach one controller"])
    pads.tap("one", "start")
    paused = run.wait_for_shot("paused", lambda shot: shot.count(PAUSE_AREA, PAUSE_TEXT) > 20, "Start never paused")
    time.sleep(0.4)
    still = run.shot("still-paused")
    expect(paused.data == still.data, "the screen changed during the pause")
    pads.tap("one", "start")
    run.wait_for_shot("resumed", lambda shot: shot.rows(0, FIELD_HEIGHT) != still.rows(0, FIELD_HEIGHT),
                      "Start never resumed")


def test_back_ends_the_game(run):
    pads = start(run, ["0 attach one controller"])
    code, gone, seconds = run.ask_to_end(lambda: pads.tap("one", "back"))
    expect(code == 0, "exit code %d; standard error: %s" % (code, run.stderr()))
    print("the window ended %.3f s after Back, the game %.3f s after it" % (gone, seconds))


def test_pad_plugged_in_later_plays_with_the_first(run):
    """A bare joystick (its hat and its first two axes) plugged in once the
    game runs, turns taken in turns with the controller there from the start."""
    pads = start(run, ["0 attach one controller"])
    pads.play("attach two joystick")
    turns(run, [("hat-left", lambda: pads.play("hat two left", "hat two centred"), LEFT),
                ("controller-down", lambda: pads.tap("one", "dpdown"), DOWN),
                ("axis-right", lambda: pads.play("axis two 0 32767", "axis two 0 0"), RIGHT),
                ("hat-up", lambda: pads.play("hat two up", "hat two centred"), UP)])
    expect("glimworm:" not in run.stderr(), "standard error: %s" % run.stderr())


def test_pad_pulled_out_mid_press_lets_go(run):
    """The d-pad held up repeats, as a held key does: the keyboard's Left is
    undone by the next repeat. Pulled out while still held, the pad lets go,
    and Left then stays."""
    pads = start(run, ["0 attach one controller"])
    pads.play("press one dpup")
    before = turns(run, [("held-up", lambda: None, UP)])
    # Long enough for the repeat to start (the X server's delay is 660 ms),
    # then the keyboard's Left: the repeat turns the snake back up.
    time.sleep(1.0)
    run.key("Left")
    turns(run, [("left-undone", lambda: None, UP)], before=LEFT)
    pads.play("detach one")
    run.key("Left")
    turns(run, [("left-after-the-pull", lambda: None, LEFT)], before=UP)
    # And it stays so, many repeat intervals (40 ms) long.
    moved, first, later, _ = heading(run, "still-left", gap=0.5)
    expect(moved == LEFT, "the head went from %s to %s after the pull" % (first, later))


TESTS = {
    "dpad": test_dpad_turns_the_snake,
    "stick": test_stick_turns_the_snake,
    "start": test_start_pauses_and_resumes,
    "back": test_back_ends_the_game,
    "plugged-later": test_pad_plugged_in_later_plays_with_the_first,
    "pulled-out": test_pad_pulled_out_mid_press_lets_go,
}

if __name__ == "__main__":
    sys.exit(main(TESTS))
