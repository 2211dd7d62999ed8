#!/usr/bin/env python3
"""The Linux game in a real X server: what it shows (the banner, the walls,
the pellet, the moving snake, the status bar), the keys it answers (arrows,
P, Escape, F12), the window manager's close request, the focus, the pointer,
the message box of a missing title picture, and keys held at the repeat rate.

    game_e2e.py TEST --game ... (the options of e2e_harness.main)

The harness (the X server, the game, screenshots) is e2e_harness.py's.
"""

import os
import random
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import (BANNER, BANNER_AREA, FIELD_HEIGHT, FIELD_WIDTH, PAUSE_AREA, PAUSE_TEXT,  # noqa: E402
                         PELLET_BLUE, SCREEN_HEIGHT, SCREEN_WIDTH, TOLERANCE, WALL_FILL, PATIENCE, Failure,
                         bar_differences, expect, heading, heading_after_a_turn, main, rendered_level,
                         resident_kilobytes, status_bar, wall_differences, web_address)


def test_banner_then_walls_and_pellet(run):
    run.lay_out()
    run.start_x()
    run.start_game()
    # The banner shows for three frames only: the probe stops the game the
    # moment it appears, so that the screenshot catches it.
    caught = run.probe("wait-colour", *BANNER_AREA, "%02x%02x%02x" % BANNER, TOLERANCE, 10000, run.game.pid,
                       check=False)
    expect(caught.returncode == 0, "the banner never appeared")
    banner = run.shot("banner")
    os.kill(run.game.pid, signal.SIGCONT)
    expect(banner.count(BANNER_AREA, BANNER) > 100, "the banner is not written at (200, 200)")
    expect(banner.count((0, 0, FIELD_WIDTH, FIELD_HEIGHT), WALL_FILL) == 0, "walls show with the banner")

    running = run.wait_for_walls(pellet=True)
    expect(running.count(BANNER_AREA, BANNER) == 0, "the banner is still there with the walls")
    # Every wall pixel where the level tool draws one, and none elsewhere
    # (the snake and the pellet aside).
    walls = rendered_level(run)
    wrong = wall_differences(running, walls)
    expect(wrong == 0, "%d pixels of the walls differ from the level's" % wrong)
    expect(running.count((0, 0, FIELD_WIDTH, FIELD_HEIGHT), PELLET_BLUE) > 0, "no pellet on the field")


def test_snake_moves(run):
    run.lay_out()
    run.start_x()
    run.start_game()
    run.wait_for_walls()
    # The two screens are caught somewhere within their shots, which take
    # long on a loaded machine: the time between the catches is at most the
    # time from the first shot's start to the second one's end.
    _, a, b, seconds = heading(run, "snake")
    (ax, ay), (bx, by) = a, b
    expect(ax % 5 == 0 and ay % 5 == 0 and bx % 5 == 0 and by % 5 == 0, "heads off the grid: %s %s" % (a, b))
    # Up and to the left, one cell a step, at most a step every 40 ms.
    steps = ax - bx
    expect(steps > 0 and ay - by == steps, "the head went from %s to %s" % (a, b))
    expect(steps <= 5 * (seconds // 0.04 + 1),
           "the head moved too fast: %d pixels in %.2f s" % (steps, seconds))


def test_status_texts_after_the_first_step(run):
    run.lay_out()
    run.start_x()
    # The game has no options: whatever its command line holds changes nothing.
    run.start_game(["--level", "other.lvl", "-f", "title.bmp"])
    screen = run.catch_first_status("status")
    # The first step leaves the field (a life lost), then writes the score,
    # the lives (11 added) and the web address. Should the snake have met the
    # pellet on its way, the score is one more.
    best = None
    for score in ("1", "2"):
        bar = status_bar(run, [(83, score), (213, "10"), (375, web_address(run))], "status-with-score-" + score)
        wrong = bar_differences(screen, bar)
        best = wrong if best is None else min(best, wrong)
    expect(best == 0, "%d pixels of the status bar differ from the picture with its texts" % best)


def test_arrow_keys_turn_the_snake(run):
    run.lay_out()
    run.start_x()
    run.start_game()
    run.wait_for_walls()
    # Each turn is accepted from the direction that the one before left, and
    # is looked at before the next key. The snake starts up and to the left.
    turns = (("Right", (1, 0)), ("Down", (0, 1)), ("Left", (-1, 0)), ("Up", (0, -1)))
    before = (-1, -1)
    for key, direction in turns:
        run.key(key)
        moved, (ax, ay), (bx, by) = heading_after_a_turn(run, "after-" + key, before)
        expect(moved == direction, "after %s the head went from (%d, %d) to (%d, %d)" % (key, ax, ay, bx, by))
        before = moved


def test_p_pauses_and_resumes(run):
    run.lay_out()
    run.start_x()
    run.start_game()
    run.wait_for_walls()
    run.key("p")
    paused = run.wait_for_shot("paused", lambda shot: shot.count(PAUSE_AREA, PAUSE_TEXT) > 20,
                               "no \"Pause\" at (293, 235)")
    # Paused frames for a while, all alike.
    time.sleep(0.4)
    still = run.shot("still-paused")
    expect(paused.data == still.data, "the screen changed during the pause")
    run.key("p")
    resumed = run.wait_for_shot("resumed", lambda shot: shot.rows(0, FIELD_HEIGHT) != still.rows(0, FIELD_HEIGHT),
                                "nothing moves after the second P")
    expect(resumed.count(PAUSE_AREA, PAUSE_TEXT) > 20, "resuming erased \"Pause\"")


def ends_within_a_second(run, ask):
    run.lay_out()
    run.start_x()
    run.start_game()
    run.wait_for_walls()
    window, _ = run.window()
    code, gone, seconds = run.ask_to_end(lambda: ask(window), window=window)
    expect(code == 0, "exit code %d; standard error: %s" % (code, run.stderr()))
    print("the window ended %.3f s after the request, the game %.3f s after it" % (gone, seconds))


def test_escape_ends_the_game(run):
    ends_within_a_second(run, lambda window: run.key("Escape"))


def test_f12_ends_the_game(run):
    ends_within_a_second(run, lambda window: run.key("F12"))


def test_window_managers_close_ends_the_game(run):
    ends_within_a_second(run, lambda window: run.probe("close", window))


def test_focus_loss_stops_the_frames(run):
    run.lay_out()
    run.start_x()
    run.start_game()
    run.wait_for_walls()
    window, _ = run.window()
    run.probe("blur")
    # Once the game has taken the focus loss from its queue, its frames stop:
    # two screenshots half a second apart are alike, and stay so.
    deadline = time.monotonic() + PATIENCE
    while True:
        away = run.shot("focus-away")
        time.sleep(0.5)
        still = run.shot("focus-still-away")
        if away.data == still.data:
            break
        expect(time.monotonic() < deadline, "frames ran without the focus")
    time.sleep(0.5)
    expect(run.shot("focus-still-away").data == still.data, "frames ran again without the focus")
    run.probe("focus", window)
    run.wait_for_shot("focus-back", lambda shot: shot.rows(0, FIELD_HEIGHT) != still.rows(0, FIELD_HEIGHT),
                      "the game did not go on with the focus back")


def visible_pointer_pixels(run):
    return int(run.probe("cursor").stdout.split()[2])


def test_pointer_hidden_over_the_window(run):
    run.lay_out()
    run.start_x()
    expect(visible_pointer_pixels(run) > 0, "the server's own pointer should show before the game")
    run.start_game()
    run.wait_for_walls()
    for x, y in ((100, 100), (500, 300), (320, 460)):
        run.x(["xdotool", "mousemove", str(x), str(y)])
        deadline = time.monotonic() + PATIENCE
        while visible_pointer_pixels(run) != 0:
            expect(time.monotonic() < deadline, "the pointer shows at (%d, %d)" % (x, y))
            time.sleep(0.05)


def test_missing_title_picture_is_explained(run):
    run.lay_out(title=False)
    run.start_x()
    run.start_game()
    run.window(name="ERROR")
    time.sleep(0.3)
    shot = run.shot("message")
    expect("title.bmp" in run.stderr(), "standard error does not name title.bmp: %r" % run.stderr())
    expect(shot.count((0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), WALL_FILL) == 0, "the game ran without its picture")
    expect(run.game.poll() is None, "the game did not wait for the message to be closed")
    # Closed with its OK button, at the middle of the box's foot, where the
    # box is now: it may have been moved and sized since it appeared (Wine's
    # box is). A box that is not ready for the click yet gets another one.
    deadline = time.monotonic() + PATIENCE
    while True:
        for _, title, (box_x, box_y, box_width, box_height) in run.windows():
            if title == "ERROR":
                x, y = box_x + box_width // 2, box_y + box_height - 26
                run.x(["xdotool", "mousemove", str(x), str(y), "click", "1"])
        try:
            code = run.game.wait(timeout=0.5)
            break
        except subprocess.TimeoutExpired:
            if time.monotonic() > deadline:
                raise Failure("the game did not end once its message was closed")
    # The game could not be played: a failure's exit code.
    expect(code == 1, "exit code %d, not 1" % code)


def test_keys_at_the_repeat_rate(run):
    """The game under keys held down at a keyboard's repeat rate (25 reports
    a second) for --load-seconds: an arrow held for most of a second, then
    the next; every fourth time a short pause with P. It keeps running, ends
    with exit code 0 on Escape, and its resident memory at the end is within
    5% of what it was after its first second.

    One message is handled a frame and a running frame lasts 40 ms, so the
    running game takes 25 messages a second at most; the pauses, whose
    frames follow at the screen's rate, let it catch up with the keys."""
    run.lay_out()
    run.start_x()
    run.start_game()
    run.wait_for_walls()
    time.sleep(1.0)
    at_start = resident_kilobytes(run.game.pid)
    arrows = ["Left", "Up", "Right", "Down"]
    choose = random.Random(1218)  # a fixed sequence, so that a failing run can be repeated
    reports = batches = 0
    deadline = time.monotonic() + run.options.load_seconds
    while time.monotonic() < deadline:
        arrow = choose.choice(arrows)
        held = choose.randint(12, 20)
        # A key pressed while it is down is what the keyboard's repeat sends.
        run.x(["xdotool", "keydown", "--delay", "40"] + [arrow] * held)
        run.x(["xdotool", "keyup", arrow])
        reports += held
        batches += 1
        if batches % 4 == 0:
            run.key("p")
            time.sleep(0.5)
            run.key("p")
            reports += 2
        run.check_running()
    at_end = resident_kilobytes(run.game.pid)
    run.shot("after-the-keys")
    run.key("Escape")
    code, seconds = run.wait_for_exit(run.options.end_within + 5.0)
    print("load: %d key-down reports in %.0f s; resident memory %d kB after the first second, %d kB at the "
          "end; exit code %d %.2f s after Escape" % (reports, run.options.load_seconds, at_start, at_end, code,
                                                       seconds))
    expect(code == 0, "exit code %d" % code)
    if run.options.check_memory:
        expect(at_end <= at_start * 1.05, "resident memory grew from %d kB to %d kB" % (at_start, at_end))


TESTS = {
    "banner": test_banner_then_walls_and_pellet,
    "snake-moves": test_snake_moves,
    "status": test_status_texts_after_the_first_step,
    "turns": test_arrow_keys_turn_the_snake,
    "pause": test_p_pauses_and_resumes,
    "escape": test_escape_ends_the_game,
    "f12": test_f12_ends_the_game,
    "close": test_window_managers_close_ends_the_game,
    "focus": test_focus_loss_stops_the_frames,
    "pointer": test_pointer_hidden_over_the_window,
    "missing-title": test_missing_title_picture_is_explained,
    "load": test_keys_at_the_repeat_rate,
}

if __name__ == "__main__":
    sys.exit(main(TESTS))
