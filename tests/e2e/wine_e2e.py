#!/usr/bin/env python3
"""The Windows program (glimworm.exe) under Wine, in a real X server.

The checks are those of game_e2e.py, on the same expected pixels; only
the way the game starts differs. The X server runs at 640 x 480 with 16 bits
a pixel, the mode that the game's display set-up asks for (Wine's DirectDraw
takes it there; at 24 bits it refuses the mode). The game runs through
cmake/wine-run in the build's one Wine prefix, never in the user's own.

    wine_e2e.py TEST --wine-run ... --wine-prefix ... (and the options of e2e_harness.main)
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_harness  # noqa: E402
import game_e2e  # noqa: E402


class WineRun(e2e_harness.Run):
    """A test whose game is the Windows program under Wine, on the test's own
    X server (which wine-run then leaves as it is)."""

    depth = 16

    def start_x(self):
        super().start_x()
        self.env["GLIMWORM_WINE_DISPLAY"] = "inherit"

    def game_command(self):
        return [self.options.wine_run, self.options.wine_prefix, self.options.game]


# What the Windows program shows and does as the Linux one does.
TESTS = {name: game_e2e.TESTS[name] for name in ("banner", "status", "turns", "pause", "escape", "missing-title")}

if __name__ == "__main__":
    sys.exit(e2e_harness.main(TESTS, WineRun, ("wine-run", "wine-prefix")))
