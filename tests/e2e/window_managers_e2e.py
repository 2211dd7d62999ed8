#!/usr/bin/env python3
"""The real game under other window managers than openbox: it starts, takes
the whole screen and the keys under fluxbox, icewm and jwm; and under i3,
which cannot minimise, it comes back full screen after the player has been
on another workspace. The harness is e2e_harness.py's, the desktop's checks
desktop_e2e.py's:

    window_managers_e2e.py TEST --game ... (the options of e2e_harness.main)
"""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_e2e import DesktopRun, active_window, property_of, wait_for, wait_until_intact  # noqa: E402
from e2e_harness import (FIELD_HEIGHT, FIELD_WIDTH, PAUSE_AREA, PAUSE_TEXT, WALL_FILL, Failure,  # noqa: E402
                         expect, main)

# Each window manager as it is started with its own settings only (none of
# the user's): the command, and the settings file it is told of, if any.
I3_CONFIG = """# i3 config file (v4)
# The test's i3: no bar, no key bindings, nothing started.
font pango:monospace 8
"""
FLUXBOX_INIT = """session.screen0.toolbar.visible: false
session.screen0.slit.autoHide: true
"""


def start_window_manager(run, name):
    run.env["XDG_CONFIG_HOME"] = run.directory
    run.env["HOME"] = run.directory
    log = open(os.path.join(run.directory, name + ".txt"), "w")
    if name == "i3":
        config = os.path.join(run.directory, "i3.config")
        with open(config, "w") as f:
            f.write(I3_CONFIG)
        command = ["i3", "-c", config]
    elif name == "fluxbox":
        init = os.path.join(run.directory, "fluxbox-init")
        with open(init, "w") as f:
            f.write(FLUXBOX_INIT)
        command = ["fluxbox", "-rc", init]
    elif name == "icewm":
        command = ["icewm"]
    else:
        command = [name]
    run.start_other(command, stdout=log, stderr=subprocess.STDOUT)
    wait_for(name, lambda: "window id" in property_of(run, "root", "_NET_SUPPORTING_WM_CHECK"))


def check_the_game_plays(run):
    """The game's picture whole at the screen's top left, its window the
    active one, and its keys its own: P shows "Pause"."""
    wait_until_intact(run, "running", (0, 0, 1))
    window, _ = run.window()
    wait_for("the game's activation", lambda: active_window(run) == int(window, 16))
    run.key("p")
    run.wait_for_shot("paused", lambda shot: shot.count(PAUSE_AREA, PAUSE_TEXT) > 20, "no \"Pause\" after P")
    return window


def plays_under(name):
    def test(run):
        """The game starts under this window manager, full screen, and
        hears P; Escape ends it with exit code 0."""
        run.lay_out()
        run.start_x()
        start_window_manager(run, name)
        run.start_game()
        window = check_the_game_plays(run)
        code, _, _ = run.ask_to_end(lambda: run.key("Escape"), within=5.0, window=window)
        expect(code == 0, "Escape ended the game with exit code %d" % code)
        expect("refused" not in run.stderr(), "the game said: %s" % run.stderr())

    return test


def i3(run, *command):
    run.x(["i3-msg"] + list(command))


def fullscreen(run, window):
    return "_NET_WM_STATE_FULLSCREEN" in property_of(run, window, "_NET_WM_STATE")


def test_i3_workspace_and_back(run):
    """Under i3 the player goes to an empty workspace and back: away, the
    game does not show; back, its window is full screen again and its
    picture whole at the top left, not shifted or cut."""
    run.lay_out()
    run.start_x()
    start_window_manager(run, "i3")
    run.start_game()
    window = check_the_game_plays(run)
    run.key("p")  # playing on
    expect(fullscreen(run, window), "the game starts, but not full screen")
    for attempt in range(3):
        i3(run, "workspace", "2")
        run.wait_for_shot("away", lambda shot: shot.count((0, 0, FIELD_WIDTH, FIELD_HEIGHT), WALL_FILL) == 0,
                          "the game still shows on the other workspace")
        i3(run, "workspace", "1")
        wait_for("the game's activation", lambda: active_window(run) == int(window, 16))
        wait_for("the game full screen again", lambda: fullscreen(run, window))
        wait_until_intact(run, "back-%d" % attempt, (0, 0, 1))
        _, geometry = run.window()
        expect(geometry[:2] == (0, 0), "back, the game's window is at %s" % (geometry,))
    time.sleep(0.2)
    run.check_running()


TESTS = {
    "fluxbox": plays_under("fluxbox"),
    "icewm": plays_under("icewm"),
    "jwm": plays_under("jwm"),
    "i3": test_i3_workspace_and_back,
}

if __name__ == "__main__":
    sys.exit(main(TESTS, run_class=DesktopRun))
