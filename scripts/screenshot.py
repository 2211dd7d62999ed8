#!/usr/bin/env python3
"""Takes the README's screenshot: the real game, built, in an X server of its
own at 640 x 480, once its walls, pellet, snake and status bar show.

    screenshot.py --run-dir build/play/run --out docs/screenshot.png

The game is started from a copy of the runnable directory, steered for a few
seconds so that its snake is seen on its way, and photographed; the picture
is checked for walls, pellet, snake and status bar before it is kept.
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import e2e_harness as e2e  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run-dir", required=True, help="the built runnable directory")
    parser.add_argument("--out", required=True)
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix="glimworm-screenshot-")
    settings = argparse.Namespace(work=work, game=os.path.join(os.path.abspath(options.run_dir), "glimworm"),
                                  import_tool="/usr/bin/import", convert_tool="/usr/bin/convert")
    run = e2e.Run("screen", settings)
    try:
        for name in ("level01.lvl", "title.bmp", "splath.bmp"):
            shutil.copy(os.path.join(options.run_dir, name), run.directory)
        run.start_x()
        run.start_game()
        field = (0, 0, e2e.FIELD_WIDTH, e2e.FIELD_HEIGHT)
        run.wait_for_walls(area=field)
        # Turned before it reaches the walls, the snake crosses the open
        # ground in the middle.
        time.sleep(0.5)
        run.key("Right")
        time.sleep(0.8)
        picture = run.shot("readme")
        bar = (0, e2e.FIELD_HEIGHT, e2e.SCREEN_WIDTH, e2e.SCREEN_HEIGHT - e2e.FIELD_HEIGHT)
        for wanted, seen in (("the walls", picture.count(field, e2e.WALL_FILL) > 0),
                             ("the pellet", picture.count(field, e2e.PELLET_BLUE) > 0),
                             ("one snake", len(picture.heads()) == 1),
                             ("the status texts", picture.count(bar, e2e.STATUS_TEXT) > 0),
                             ("no banner", picture.count(e2e.BANNER_AREA, e2e.BANNER) == 0)):
            e2e.expect(seen, "the screenshot should show %s" % wanted)
        os.makedirs(os.path.dirname(os.path.abspath(options.out)), exist_ok=True)
        shutil.copy(picture.path, options.out)
    except e2e.Failure as failure:
        print("screenshot: %s (pictures in %s)" % (failure, run.directory), file=sys.stderr)
        return 1
    finally:
        run.stop()
    shutil.rmtree(work)
    print("screenshot: %s" % options.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
