#!/usr/bin/env python3
"""The real game under keys that come faster than it takes them: an arrow
held for a minute at a fast repeat rate, then a flood of distinct keys. The
harness is e2e_harness.py's:

    held_keys_e2e.py TEST --game ... (the options of e2e_harness.main)

A running frame lasts 40 ms and takes at most one message, so the game reads
25 messages a second. The keyboard here repeats 255 times a second after
100 ms (xset r rate 100 255). The queue counts the repeats in the waiting
key-down instead of queueing each, so nothing piles up behind a held key;
and a signal's end request is sent to the window, ahead of whatever waits.
"""

import os
import re
import signal
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import Failure, expect, main  # noqa: E402

HOLD_SECONDS = 60
# The column that the head runs up after each restart at (320, 300): the
# test level has no wall in it.
COLUMN = 320
STEP_PIXELS = 5
STEP_SECONDS = 0.04
# A turn acts within 0.2 s of its key: five of the game's steps.
TURN_WITHIN_STEPS = 5
FLOOD_KEYS = 10000
# How long the game may take to bring a flood of keys in from the X server
# before its frames run again. SDL 2 takes them in at a cost that grows with
# the square of their number: at each key release it looks through the whole
# of Xlib's queue for a press of the same key (its test for auto-repeat), so
# 10,000 keys take it about 0.1 s on a quiet machine and about a second on a
# loaded one with two cores. That is the library's intake, not the game's
# queue: the test waits for it to end, and then times the end request
# against the keys that wait in the game's queue.
FLOOD_INTAKE_PATIENCE = 30


def end_bound(run):
    """The end within half a second; a sanitized build, which checks for
    leaks as it ends, within the bound of all its ends."""
    return 0.5 if run.options.end_within <= 1.0 else run.options.end_within


def fast_repeat(run):
    """The server keeps the rate as whole milliseconds between repeats, so
    it may report a little more than it was asked for (333 for 255)."""
    run.x(["xset", "r", "rate", "100", "255"])
    settings = run.x(["xset", "q"]).stdout
    taken = re.search(r"auto repeat delay:\s+(\d+)\s+repeat rate:\s+(\d+)", settings)
    expect(taken is not None and int(taken.group(1)) == 100 and int(taken.group(2)) >= 255,
           "the X server did not take the repeat rate: %s" % settings)


def stopped_shot(run, label):
    """A screenshot of the game held still (SIGSTOP): the picture and the
    game's state agree to within the one step that may not be shown yet."""
    os.kill(run.game.pid, signal.SIGSTOP)
    return run.shot(label)


def head_high_in_its_column(run):
    """Stops the game with its head in the column it runs up and at least 20
    steps below the field's top, so that the turn to come has room to show;
    the game stays stopped. Returns the head's place."""
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        run.check_running()
        found = stopped_shot(run, "before-the-turn").heads()
        if len(found) == 1 and found[0][0] == COLUMN and found[0][1] >= 20 * STEP_PIXELS:
            return found[0]
        os.kill(run.game.pid, signal.SIGCONT)
        time.sleep(0.1)
    raise Failure("the head was never seen going up its column")


def frames_run_again(run):
    """Waits until the head has moved between each of four screenshots in a
    row: the game has brought the keys in from the X server and runs its
    frames steadily again, taking one message in each, so nearly all of the
    keys still wait in its queue. (A pass of the library's intake that found
    the X connection empty for a moment while the server still wrote to it
    would stop the head again before the fourth.)"""
    deadline = time.monotonic() + FLOOD_INTAKE_PATIENCE
    before = None
    moves = 0
    while moves < 3:
        run.check_running()
        found = run.shot("flood").heads()
        moved = before is not None and len(found) == 1 and found != before
        moves = moves + 1 if moved else 0
        before = found if len(found) == 1 else None
        expect(time.monotonic() < deadline,
               "the game ran no steady frames within %d s of the keys" % FLOOD_INTAKE_PATIENCE)
        time.sleep(0.05)


def test_held_keys_leave_no_backlog(run):
    run.lay_out()
    run.start_x()
    fast_repeat(run)
    run.start_game()
    run.wait_for_walls()
    window, _ = run.window()

    # A minute of Up: the head goes up, leaves the field at its top and
    # starts again at (320, 300), again and again.
    run.x(["xdotool", "keydown", "Up"])
    deadline = time.monotonic() + HOLD_SECONDS
    while time.monotonic() < deadline:
        run.check_running()
        time.sleep(1.0)
    x0, y0 = head_high_in_its_column(run)
    # Let go and turn while the game stands still: both wait for it together,
    # and it runs on from where the picture shows it.
    run.x(["xdotool", "keyup", "Up"])
    run.key("Left")
    os.kill(run.game.pid, signal.SIGCONT)

    # Up goes on until the game takes the turn, then the head goes left
    # along the row where it turned: the steps up since the picture are the
    # steps the turn waited.
    # A shot may show no head of its own: at the field's top edge, which the
    # head reaches only if the turn waits for more than 20 steps.
    deadline = time.monotonic() + 10
    while True:
        run.check_running()
        found = run.shot("after-the-turn").heads()
        if len(found) == 1 and found[0][0] < x0:
            x1, y1 = found[0]
            break
        expect(time.monotonic() < deadline, "no turn to the left within 10 s: heads at %s" % found)
        time.sleep(0.05)
    waited = (y0 - y1) // STEP_PIXELS
    expect(0 <= waited <= TURN_WITHIN_STEPS,
           "the turn came %d steps (%.2f s) after its key: the head went from (%d, %d) up to row %d" %
           (waited, waited * STEP_SECONDS, x0, y0, y1))
    print("after a %d s hold the turn came %d steps after its key" % (HOLD_SECONDS, waited))

    code, gone, seconds = run.ask_to_end(lambda: run.key("Escape"), within=end_bound(run), window=window)
    expect(code == 0, "exit code %d after Escape; standard error: %s" % (code, run.stderr()))
    print("after the hold Escape ended the game's window in %.3f s, the game in %.3f s" % (gone, seconds))

    # A flood of distinct keys, each with its own place in the queue, which
    # the running game takes at 25 a second: SIGTERM does not wait for them.
    run.start_game()
    run.wait_for_walls()
    window, _ = run.window()
    run.probe("keys", FLOOD_KEYS)
    sent = time.monotonic()
    frames_run_again(run)
    print("the game took the %d keys in from the X server in %.3f s" % (FLOOD_KEYS, time.monotonic() - sent))
    code, gone, seconds = run.ask_to_end(lambda: run.game.send_signal(signal.SIGTERM),
                                         within=end_bound(run), window=window)
    expect(code == 0, "exit code %d after SIGTERM; standard error: %s" % (code, run.stderr()))
    print("with %d keys waiting SIGTERM ended the game's window in %.3f s, the game in %.3f s" %
          (FLOOD_KEYS, gone, seconds))


TESTS = {
    "held-keys": test_held_keys_leave_no_backlog,
}

if __name__ == "__main__":
    sys.exit(main(TESTS))
