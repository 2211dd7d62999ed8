#!/usr/bin/env python3
"""The Windows program (glimworm.exe) under Wine, in a real X server.

The checks are those of game_e2e.py, on the same expected pixels; only
the way the game starts differs. The X server runs at 640 x 480 with 16 bits
a pixel, the mode that the game's display set-up asks for (Wine's DirectDraw
takes a 640 x 480 mode at 24 bits too, and refuses it where the X server
offers no 640 x 480 mode). The game runs through
cmake/wine-run in the build's one Wine prefix, never in the user's own.

    wine_e2e.py TEST --wine-run ... --wine-prefix ... (and the options of e2e_harness.main)
"""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_harness  # noqa: E402
import game_e2e  # noqa: E402
import hostile_files_e2e  # noqa: E402


class WineRun(e2e_harness.Run):
    """A test whose game is the Windows program under Wine, on the test's own
    X server (which wine-run then leaves as it is)."""

    depth = 16

    def start_x(self):
        super().start_x()
        self.env["GLIMWORM_WINE_DISPLAY"] = "inherit"

    def game_command(self):
        return [self.options.wine_run, self.options.wine_prefix, self.options.game]


def hostile_title(kind):
    """A named pipe or a device in place of title.bmp: the message box
    comes, standard error says what the file is, as on Linux, and closing
    the box ends the game, with exit code 1."""
    make, problem = hostile_files_e2e.KINDS[kind]
    told = "title.bmp " + problem

    def test(run):
        run.lay_out()
        path = os.path.join(run.directory, "title.bmp")
        os.remove(path)
        make(path)
        run.start_x()
        run.start_game()
        run.window(name="ERROR")
        deadline = time.monotonic() + run.options.end_within
        while told not in run.stderr():
            e2e_harness.expect(time.monotonic() < deadline,
                               "standard error does not say %r: %r" % (told, run.stderr()))
            time.sleep(0.05)
        # Closed with its OK button, at the middle of the box's foot; a box
        # that is not ready for the click yet gets another one.
        for _ in range(10):
            for window, title, (x, y, width, height) in run.windows():
                if title == "ERROR":
                    run.x(["xdotool", "mousemove", str(x + width // 2), str(y + height - 26), "click", "1"])
            try:
                code = run.game.wait(timeout=0.5)
                break
            except subprocess.TimeoutExpired:
                continue
        else:
            raise e2e_harness.Failure("the game did not end once its message was closed")
        # The game could not be played: a failure's exit code.
        e2e_harness.expect(code == 1, "exit code %d, not 1" % code)

    return test


# What the Windows program shows and does as the Linux one does.
TESTS = {name: game_e2e.TESTS[name] for name in ("banner", "status", "turns", "pause", "escape", "missing-title")}
TESTS.update({"hostile-title-" + kind: hostile_title(kind) for kind in ("fifo", "device")})

if __name__ == "__main__":
    sys.exit(e2e_harness.main(TESTS, WineRun, ("wine-run", "wine-prefix")))
