#!/usr/bin/env python3
"""The real game on a desktop: under a real window manager (openbox), where
the player switches to another program's window with Alt+Tab and back; and
with no window manager, where the screen's resolution changes while the
game runs. The harness is e2e_harness.py's:

    desktop_e2e.py TEST --game ... (the options of e2e_harness.main)
"""

import os
import re
import select
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import (FIELD_HEIGHT, SCREEN_HEIGHT, SCREEN_WIDTH, WALL_FILL, PATIENCE,  # noqa: E402
                         Failure, Picture, Run, expect, main, near, rendered_level, status_bar, wall_differences,
                         web_address)

MAGENTA = (255, 0, 255)
OTHER = "another program"
# The status bar's counters, which change as the game runs: the score's and
# the lives' places, room for seven characters each.
COUNTERS = ((83, 12, 56, 16), (213, 12, 56, 16))


class DesktopRun(Run):
    """A run with more programs on its X server than the game: a window
    manager, another program's window. They end before the X server."""

    def __init__(self, name, options):
        super().__init__(name, options)
        self.others = []

    def start_other(self, command, **arguments):
        process = subprocess.Popen(command, env=self.env, **arguments)
        self.others.append(process)
        return process

    def stop(self):
        for process in self.others:
            if process.poll() is None:
                process.kill()
                process.wait()
        super().stop()


def scene(screen, left, top, scale):
    """The game's 640 x 480 picture as the screen shows it, placed at (left,
    top) and scaled up by a whole number: one pixel of each block."""
    rows = []
    for y in range(SCREEN_HEIGHT):
        at = ((top + y * scale) * screen.width + left) * 3
        row = screen.data[at:at + SCREEN_WIDTH * scale * 3]
        if scale == 1:
            rows.append(row)
        else:
            rows.append(b"".join(row[x * scale * 3:x * scale * 3 + 3] for x in range(SCREEN_WIDTH)))
    return Picture(SCREEN_WIDTH, SCREEN_HEIGHT, b"".join(rows), screen.path)


def status_differences(picture, bar):
    """The status bar's pixels that differ from its picture, the counters'
    places aside."""
    wrong = 0
    for y in range(39):
        for x in range(SCREEN_WIDTH):
            if any(cx <= x < cx + cw and cy <= y < cy + ch for cx, cy, cw, ch in COUNTERS):
                continue
            if not near(picture.pixel(x, FIELD_HEIGHT + y), bar.pixel(x, y)):
                wrong += 1
    return wrong


def what_is_wrong(run, picture, walls, bar):
    """What is not intact in the game's picture: its walls, its status bar
    and its snake's one head. None when all is."""
    wrong = wall_differences(picture, walls)
    if wrong:
        return "%d pixels of the walls differ from the level's" % wrong
    wrong = status_differences(picture, bar)
    if wrong:
        return "%d pixels of the status bar differ from its picture" % wrong
    heads = picture.heads()
    if len(heads) != 1:
        return "one head expected, found %s" % heads
    return None


def wait_until_intact(run, label, place, seconds=PATIENCE):
    """Waits until the screen shows the game's picture intact at `place`
    (left, top, scale): the walls, the status bar and the snake."""
    walls = rendered_level(run)
    bar = status_bar(run, [(375, web_address(run))], "status-bar")
    deadline = time.monotonic() + seconds
    while True:
        run.check_running()
        # The deadline is held against the start of each look: on a loaded
        # machine one look (its screenshot and comparison) may take longer
        # than the whole wait, and a look begun in time is always finished.
        started = time.monotonic()
        screen = run.shot(label)
        wrong = "the screen is %d x %d" % (screen.width, screen.height)
        left, top, scale = place
        if screen.width >= left + SCREEN_WIDTH * scale and screen.height >= top + SCREEN_HEIGHT * scale:
            wrong = what_is_wrong(run, scene(screen, left, top, scale), walls, bar)
        if wrong is None:
            return screen
        if started > deadline:
            raise Failure("%s: %s (%s)" % (label, wrong, screen.path))
        time.sleep(0.1)


def property_of(run, window, name):
    done = run.x(["xprop", "-id", window, name] if window != "root" else ["xprop", "-root", name], check=False)
    return done.stdout


def wait_for(what, condition, seconds=PATIENCE):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise Failure("%s did not come within %d s" % (what, seconds))
        time.sleep(0.05)


def alt_tab_to(run, window, what):
    """Alt+Tab, until `window` is the active one. Openbox takes Tab with Alt
    held and moves the activation as Alt goes up; a window manager that gets
    to the Tab late, on a loaded machine, may wait for a release that has
    come already: a press and release of Alt every two seconds ends such a
    cycle."""
    run.key("alt+Tab")
    deadline = time.monotonic() + PATIENCE
    pressed = time.monotonic()
    while active_window(run) != int(window, 16):
        if time.monotonic() > deadline:
            raise Failure("%s did not come within %d s" % (what, PATIENCE))
        if time.monotonic() - pressed > 2.0:
            print("%s: Alt pressed and let go again" % what)
            run.key("alt")
            pressed = time.monotonic()
        time.sleep(0.05)


def window_state(run, window):
    found = re.search(r"window state: (\w+)", property_of(run, window, "WM_STATE"))
    return found.group(1) if found else None


def active_window(run):
    found = re.search(r"window id # (0x[0-9a-f]+)", property_of(run, "root", "_NET_ACTIVE_WINDOW"))
    return int(found.group(1), 16) if found else None


def bytes_written(pid):
    """What the game has written so far, to the X server above all: each of
    its frames sends its picture there."""
    with open("/proc/%d/io" % pid) as f:
        return int(re.search(r"^wchar: (\d+)", f.read(), re.MULTILINE).group(1))


class KeyReports:
    """The other program's lines: "shown", then the keys it got."""

    def __init__(self, process):
        self.process, self.lines, self.pending = process, [], b""

    def wait_for(self, line, seconds=PATIENCE):
        deadline = time.monotonic() + seconds
        while line not in self.lines:
            left = deadline - time.monotonic()
            if left <= 0 or self.process.poll() is not None:
                raise Failure("the other program never said %r; it said %s (exit %s)" % (line, self.lines, self.process.poll()))
            ready, _, _ = select.select([self.process.stdout], [], [], left)
            if ready:
                self.pending += os.read(self.process.stdout.fileno(), 4096)
                *complete, self.pending = self.pending.split(b"\n")
                self.lines += [c.decode() for c in complete]


def test_alt_tab_steps_aside(run):
    """Under openbox, Alt+Tab from the full-screen game to another program's
    window minimises the game: the other window shows and gets the keys
    (Escape among them, which leaves the game running), and the game runs no
    frames. Alt+Tab again brings the game back full screen, with its walls,
    snake and status bar intact, and its frames run again."""
    run.lay_out()
    run.start_x()
    # The window manager's own settings, none of the user's.
    run.env["XDG_CONFIG_HOME"] = run.directory
    run.start_other(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                    stderr=open(os.path.join(run.directory, "openbox.txt"), "w"))
    wait_for("the window manager", lambda: "window id" in property_of(run, "root", "_NET_SUPPORTING_WM_CHECK"))
    other = KeyReports(run.start_other([run.options.probe, "window", OTHER, "320", "240"], stdout=subprocess.PIPE))
    other.wait_for("shown")
    other_window, _ = run.window(name=OTHER)

    run.start_game()
    wait_until_intact(run, "running", (0, 0, 1))
    game_window, _ = run.window()
    wait_for("the game's activation", lambda: active_window(run) == int(game_window, 16))

    alt_tab_to(run, other_window, "the other window's activation")
    wait_for("the game's minimising", lambda: window_state(run, game_window) == "Iconic")
    away = run.shot("away")
    expect(away.count((0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), MAGENTA) == 320 * 240, "the other window does not show whole")
    # Around the other window and its frame the screen is the bare desktop.
    pinks = [(x, y) for y in range(SCREEN_HEIGHT) for x in range(SCREEN_WIDTH) if away.pixel(x, y) == MAGENTA]
    left, top = min(x for x, _ in pinks) - 30, min(y for _, y in pinks) - 30
    right, bottom = max(x for x, _ in pinks) + 30, max(y for _, y in pinks) + 30
    walls = [(x, y) for y in range(SCREEN_HEIGHT) for x in range(SCREEN_WIDTH)
             if not (left <= x <= right and top <= y <= bottom) and near(away.pixel(x, y), WALL_FILL)]
    expect(not walls, "the game still shows: walls at %s" % walls[:5])
    for key in ("x", "Escape"):
        run.key(key)
        other.wait_for(key)
    # Nothing the game does while away reaches the X server: no frame.
    before = bytes_written(run.game.pid)
    time.sleep(1.0)
    written = bytes_written(run.game.pid) - before
    run.check_running()
    expect(written <= 16, "the game wrote %d bytes while it was away: its frames ran" % written)

    alt_tab_to(run, game_window, "the game's activation")
    expect(window_state(run, game_window) == "Normal", "the game is active but %s" % window_state(run, game_window))
    expect("_NET_WM_STATE_FULLSCREEN" in property_of(run, game_window, "_NET_WM_STATE"),
           "the game came back, but not full screen")
    back = wait_until_intact(run, "back", (0, 0, 1))
    before = bytes_written(run.game.pid)

    def frames_ran():
        return bytes_written(run.game.pid) - before > 200 and run.shot("later").rows(0, FIELD_HEIGHT) != back.rows(
            0, FIELD_HEIGHT)

    wait_for("a frame after the return", frames_ran)
    print("away the game wrote %d bytes in 1 s; back, it runs" % written)


def set_resolution(run, output, mode):
    width, height = mode
    name = "%dx%d" % mode
    modes = run.x(["xrandr"]).stdout
    if not re.search(r"^\s+%s\s" % name, modes, re.MULTILINE):
        # A mode of 60 Hz, as cvt makes it, in the X server's list.
        timings = {(800, 600): "38.25 800 832 912 1024 600 603 607 624"}[mode]
        run.x(["xrandr", "--newmode", name] + timings.split())
        run.x(["xrandr", "--addmode", output, name])
    run.x(["xrandr", "--output", output, "--mode", name])
    wait_for("the %s screen" % name, lambda: "current %d x %d" % (width, height) in run.x(["xrandr"]).stdout)


def test_resolution_change_is_followed(run):
    """With no window manager, the screen goes from 1280 x 1024 to 800 x 600
    and back while the game runs: the window follows the desktop's size, and
    the picture is fitted anew, scaled by the largest whole number that fits
    and centred, its status bar whole on the screen."""
    run.screen = (1280, 1024)
    run.lay_out()
    run.start_x()
    output = re.search(r"^(\S+) connected", run.x(["xrandr"]).stdout, re.MULTILINE).group(1)
    run.start_game()
    # Twice the picture's size, 32 rows of black above and below.
    wait_until_intact(run, "at-1280x1024", (0, 32, 2))
    for (width, height), place in (((800, 600), (80, 60, 1)), ((1280, 1024), (0, 32, 2))):
        set_resolution(run, output, (width, height))
        wait_until_intact(run, "at-%dx%d" % (width, height), place)
        _, geometry = run.window()
        expect(geometry == (0, 0, width, height), "at %d x %d the window is %s" % (width, height, geometry))


TESTS = {
    "alt-tab": test_alt_tab_steps_aside,
    "resolution": test_resolution_change_is_followed,
}

if __name__ == "__main__":
    sys.exit(main(TESTS, run_class=DesktopRun))
