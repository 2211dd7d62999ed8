#!/usr/bin/env python3
"""The real game under another keyboard layout, as on Windows: a letter is
the one that the layout puts on the key, every other key its place. Under
Dvorak (setxkbmap on the test's X server) the key that types P pauses, and
the key at QWERTY's P, which types L, does not; the arrows stay the arrows.
The harness is e2e_harness.py's:

    keyboard_layout_e2e.py TEST --game ... (the options of e2e_harness.main)
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import PAUSE_AREA, PAUSE_TEXT, expect, heading_after_a_turn, main  # noqa: E402

# The X server's key codes of two letter keys' places (evdev's, which Xvfb
# uses): QWERTY's P, where Dvorak has L, and QWERTY's R, where it has P.
PLACE_OF_QWERTY_P = "33"
PLACE_OF_QWERTY_R = "27"


def paused(shot):
    return shot.count(PAUSE_AREA, PAUSE_TEXT) > 20


def test_dvorak(run):
    run.lay_out()
    run.start_x()
    run.x(["setxkbmap", "dvorak"])
    run.start_game()
    run.wait_for_walls()
    # The key at P's place: no pause. The turn that follows it is taken, so
    # the L before it was too, and the game went on.
    run.key(PLACE_OF_QWERTY_P)
    run.key("Right")
    moved, first, later = heading_after_a_turn(run, "after-l-and-right", (-1, -1))
    expect(moved == (1, 0), "after L and Right the head went from %s to %s" % (first, later))
    expect(not paused(run.shot("not-paused")), "the key at P's place, which types L, paused the game")
    # The key that types P.
    run.key(PLACE_OF_QWERTY_R)
    run.wait_for_shot("paused", paused, "no \"Pause\" after the key that types P")


TESTS = {
    "dvorak": test_dvorak,
}

if __name__ == "__main__":
    sys.exit(main(TESTS))
