"""glimworm-replay end to end: a game recorded in a real X server, checked
with no display, and played back on the screen; and a throwaway build of the
game with another wall colour, whose check fails at the first frame that
shows the walls.

    replay_e2e.py TEST --replay ... --source ... (and the harness's options)

The recorded game's calendar is the test's (a preloaded time(), built from
fixed_calendar.c), chosen so that its first pellet lies on the snake's first
diagonal: the pellet is eaten without a key, and then the diagonal leaves the
field, which costs a life. The test then turns, pauses twice (the paused
frames are the ones compared with the playback's screen) and ends the game
with Escape.
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import (FIELD_HEIGHT, PAUSE_AREA, PAUSE_TEXT, PATIENCE, Failure, Run,  # noqa: E402
                         expect, main, near, status_bar, web_address)

# The snake's first step leaves the field and puts the head at the restart
# point, cell (64, 60); from there it goes up and to the left a cell a step.
RESTART_CELL = (64, 60)
PELLET_COLUMNS, PELLET_ROWS = 127, 87
# A calendar second from which the search for a good one starts.
SEARCH_FROM = 1767225600


def pellet_cell(seconds):
    """Where the game puts the pellet when it seeds its numbers with these
    seconds: the column, then the row, each from the next number."""
    state = seconds & 0xFFFFFFFF
    cell = []
    for count in (PELLET_COLUMNS, PELLET_ROWS):
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        cell.append(((state >> 16) & 0x7FFF) % count)
    return tuple(cell)


def second_with_pellet_on_the_diagonal():
    """The first second from SEARCH_FROM whose pellet lies a few steps along
    the first diagonal (late enough to be drawn first, early enough to come
    well before the diagonal leaves the field)."""
    for seconds in range(SEARCH_FROM, SEARCH_FROM + 10000000):
        x, y = pellet_cell(seconds)
        steps = RESTART_CELL[0] - x
        if 6 <= steps <= 40 and RESTART_CELL[1] - y == steps:
            return seconds
    raise Failure("no second puts the pellet on the diagonal")


class ReplayRun(Run):
    """A run of glimworm-replay in place of the game."""

    def start_replay(self, arguments, env=None):
        self.stderr_file = open(self.stderr_path, "w")
        self.stdout_path = os.path.join(self.directory, "stdout-%d.txt" % self.shots)
        self.stdout_file = open(self.stdout_path, "w")
        self.game = subprocess.Popen([self.options.replay] + list(arguments), cwd=self.directory,
                                     env=env or self.env, stdout=self.stdout_file, stderr=self.stderr_file)

    def stdout(self):
        self.stdout_file.flush()
        with open(self.stdout_path) as f:
            return f.read()

    def replay(self, arguments, env):
        """Runs glimworm-replay to its end; its exit code, standard output and
        standard error."""
        done = subprocess.run([self.options.replay] + list(arguments), cwd=self.directory, env=env,
                              capture_output=True, text=True, timeout=PATIENCE * 10)
        return done.returncode, done.stdout, done.stderr


def text_differences(screen, bar, left, width):
    """The pixels of a counter's place in the status bar that differ from
    the bar's picture."""
    return sum(1 for y in range(39) for x in range(left, left + width)
               if not near(screen.pixel(x, FIELD_HEIGHT + y), bar.pixel(x, y)))


def no_display_env():
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def paused_frame(run, label):
    """Waits for the game's "Pause" and returns the screen, once two shots
    alike show that it stands still."""
    while True:
        shot = run.wait_for_shot(label, lambda picture: picture.count(PAUSE_AREA, PAUSE_TEXT) > 20,
                                 "no \"Pause\" at (293, 235)")
        time.sleep(0.2)
        again = run.shot(label + "-again")
        if again.data == shot.data:
            return shot


def record_game(run, env):
    """Records the game described above; returns the recording's path, its
    frames and the two paused screens."""
    run.start_replay(["record"], env)
    # The pellet is eaten (the score 2, or 3 should a later pellet lie on the
    # way too) and the diagonal has cost a life: the lives are 10 once the
    # first step's restart and the starting bonus are counted, and fewer
    # after (a shorter number is written over the longer one: 9 shows as 90).
    address = web_address(run)
    scores = [status_bar(run, [(83, score), (213, "10"), (375, address)], "score-" + score) for score in ("2", "3")]
    lives = [status_bar(run, [(83, "1"), (213, "%d0" % left), (375, address)], "lives-%d" % left)
             for left in (9, 8, 7, 6, 5)]

    def shows(shot, bars, left):
        return any(text_differences(shot, bar, left, 16) == 0 for bar in bars)

    run.wait_for_shot("pellet-eaten-life-lost", lambda shot: shows(shot, scores, 83) and shows(shot, lives, 213),
                      "the status bar never showed the pellet eaten and a life lost")
    run.key("Left")
    time.sleep(0.3)
    run.key("Up")
    time.sleep(0.2)
    run.key("p")
    first = paused_frame(run, "recorded-pause-1")
    # Each pause stays long enough for the playback's screenshots to catch it.
    time.sleep(2.5)
    run.key("p")
    run.wait_for_shot("resumed", lambda shot: shot.rows(0, FIELD_HEIGHT) != first.rows(0, FIELD_HEIGHT),
                      "nothing moves after the second P")
    run.key("Right")
    time.sleep(0.3)
    run.key("p")
    second = paused_frame(run, "recorded-pause-2")
    time.sleep(2.5)
    run.key("p")
    # Time enough after the second pause for the playback's P and Escape.
    time.sleep(6)
    run.key("Escape")
    code, _ = run.wait_for_exit(PATIENCE)
    said = run.stdout()
    expect(code == 0, "recording ended with exit code %d: %s" % (code, run.stderr()))
    found = re.match(r"glimworm-replay: recorded (\d+) frames in (.*)\n$", said)
    expect(found is not None, "the recording says %r" % said)
    return found.group(2), int(found.group(1)), first, second


def test_record_check_play(run):
    run.lay_out()
    run.start_x()
    seconds = second_with_pellet_on_the_diagonal()
    data_home = os.path.join(run.directory, "data-home")
    env = dict(run.env, LD_PRELOAD=run.options.fixed_calendar, GLIMWORM_TEST_CALENDAR=str(seconds), TZ="UTC",
               XDG_DATA_HOME=data_home)
    # A sanitized program has its runtime first; the calendar follows it.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    path, frames, first, second = record_game(run, env)
    # No file named: the folder of recordings, the date in the name.
    wanted = os.path.join(data_home, "glimworm", "replays",
                          "glimworm-%s.gwrec" % time.strftime("%Y-%m-%d-%H%M%S", time.gmtime(seconds)))
    expect(path == wanted, "the recording went to %s, not %s" % (path, wanted))
    size = os.path.getsize(path)

    # Checked where no display is: each frame as recorded.
    code, said, complaint = run.replay(["check", path], no_display_env())
    expect((code, said) == (0, "%d frames, each as recorded\n" % frames),
           "check gave %d: %r %r" % (code, said, complaint))
    code, said, _ = run.replay(["info", path], no_display_env())
    expect(code == 0 and "made on: Linux" in said and
           time.strftime("date: %Y-%m-%d %H:%M:%S UTC", time.gmtime(seconds)) in said and
           "length: %d frames" % frames in said and re.search(r"score [23], lives [0-9]\n", said),
           "info says %r" % said)

    # Played on the screen: the paused frames come back as they were.
    run.start_replay(["play", path])
    for label, recorded in (("played-pause-1", first), ("played-pause-2", second)):
        run.wait_for_shot(label, lambda shot: shot.data == recorded.data,
                          "the playback never showed the screen of %s" % recorded.path, seconds=PATIENCE * 2)
        run.wait_for_shot(label + "-over", lambda shot: shot.data != recorded.data,
                          "the playback stayed on the screen of %s" % recorded.path, seconds=PATIENCE * 2)
    # P pauses the playback itself: the running game's screen, which moves
    # on every step, stands still, and goes on after P again; Escape ends
    # the playback. Two looks in a row may both fall inside one 40 ms step of a running
    # playback, so a stand-still counts only between two looks a second
    # apart, which a running snake never holds; then it must hold a second
    # more.
    run.key("p")
    deadline = time.monotonic() + PATIENCE
    held = run.shot("playback-paused")
    while True:
        time.sleep(1.0)
        started = time.monotonic()
        later = run.shot("playback-paused-then")
        if later.data == held.data:
            break
        expect(started <= deadline, "the playback's screen never stood still after P")
        held = later
    time.sleep(1.0)
    still = run.shot("playback-still-paused")
    expect(held.data == still.data, "the screen changed while the playback was paused")
    run.key("p")
    run.wait_for_shot("playback-goes-on", lambda shot: shot.data != still.data,
                      "the playback did not go on after P")
    run.key("Escape")
    code, _ = run.wait_for_exit(PATIENCE)
    said = run.stdout()
    expect(code == 0 and re.match(r"the playback was ended after \d+ frames\n$", said),
           "the ended playback gave %d: %r %r" % (code, said, run.stderr()))
    print("recorded %d frames in %d bytes" % (frames, size))


def throwaway_build(run, wall_edge):
    """glimworm-replay built from a copy of the sources whose walls have
    another outline colour, in the test's directory."""
    source = os.path.join(run.directory, "source")
    listed = subprocess.run(["git", "ls-files", "-z"], cwd=run.options.source, capture_output=True, check=True)
    for name in listed.stdout.decode().split("\0"):
        if not name:
            continue
        target = os.path.join(source, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.isfile(os.path.join(run.options.source, name)):
            shutil.copy2(os.path.join(run.options.source, name), target)
    palette = os.path.join(source, "game", "palette.h")
    with open(palette) as f:
        text = f.read()
    changed = text.replace("WallEdge        = platform::RGB(128, 128, 128)",
                           "WallEdge        = platform::RGB(%d, %d, %d)" % wall_edge)
    expect(changed != text, "the wall colour was not found in game/palette.h")
    with open(palette, "w") as f:
        f.write(changed)
    build = os.path.join(run.directory, "build")
    for command in (["cmake", "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                     "-DGLIMWORM_TESTS=OFF", "-DGLIMWORM_BENCHMARKS=OFF"],
                    ["cmake", "--build", build, "-j2", "--target", "glimworm-replay"]):
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(command), done.stdout[-2000:] + done.stderr[-2000:]))
    return os.path.join(build, "run", "glimworm-replay")


def test_changed_walls_fail_where_they_show(run):
    run.lay_out()
    run.start_x()
    path = os.path.join(run.directory, "walls.gwrec")
    run.start_replay(["record", path])
    run.wait_for_walls()
    time.sleep(0.5)
    run.key("Escape")
    code, _ = run.wait_for_exit(PATIENCE)
    expect(code == 0, "recording ended with exit code %d: %s" % (code, run.stderr()))
    changed = throwaway_build(run, (128, 128, 129))
    done = subprocess.run([changed, "check", path], cwd=run.directory, env=no_display_env(),
                          capture_output=True, text=True, timeout=PATIENCE * 10)
    # The splash's two frames (the banner, then the change to the intro) and
    # the intro's are as recorded; the fourth, the menu's, draws the level:
    # the first picture with walls.
    expect(done.returncode == 1 and done.stdout.startswith("frame 4 differs: its pictures are not the recorded ones"),
           "the changed build's check gave %d: %r %r" % (done.returncode, done.stdout, done.stderr))
    # The build's own check of the same recording passes.
    code, said, complaint = run.replay(["check", path], no_display_env())
    expect(code == 0 and said.endswith("frames, each as recorded\n"), "check gave %d: %r %r" % (code, said, complaint))


def test_x_server_gone_while_recording(run):
    """The X server ends in the middle of a recorded game: the game's one
    line and exit code 1, as for the game itself, and the game up to there is
    written as a recording, which says where and that it was cut off; info
    tells why, and check checks it up to the cut and says so."""
    run.lay_out()
    run.start_x()
    path = os.path.join(run.directory, "gone.gwrec")
    run.start_replay(["record", path])
    run.wait_for_walls()
    run.key("Left")
    time.sleep(0.3)
    run.key("Up")
    time.sleep(0.5)
    display = run.env["DISPLAY"]
    run.xvfb.terminate()
    run.xvfb.wait()
    expected = "glimworm: the connection to the X server at DISPLAY %s broke\n" % display
    run.wait_for_stderr(expected)
    code, _ = run.wait_for_exit(PATIENCE)
    said = run.stdout()
    expect(code == 1, "exit code %d, not 1; standard error: %r" % (code, run.stderr()))
    expect(run.stderr() == expected, "standard error %r, not %r" % (run.stderr(), expected))
    found = re.match(r"glimworm-replay: recorded (\d+) frames in (.*), cut off there: the game's display went away\n$",
                     said)
    expect(found is not None and found.group(2) == path, "the recording says %r" % said)
    frames = int(found.group(1))
    expect(frames > 10, "only %d frames were recorded" % frames)

    code, said, complaint = run.replay(["info", path], no_display_env())
    expect(code == 0 and "length: %d frames" % frames in said and
           "cut off: the game's display went away; the rest of the game was not recorded\n" in said and
           re.search(r"at the cut: score \d+, lives \d+\n", said), "info gave %d: %r %r" % (code, said, complaint))
    code, said, complaint = run.replay(["check", path], no_display_env())
    wanted = ("%d frames, each as recorded, up to where the recording was cut off (the game's display went away); "
              "the rest of the game was not recorded\n" % frames)
    expect((code, said, complaint) == (0, wanted, ""), "check gave %d: %r %r" % (code, said, complaint))
    print("recorded %d frames in %d bytes before the X server's end" % (frames, os.path.getsize(path)))


if __name__ == "__main__":
    sys.exit(main({"record-check-play": test_record_check_play,
                   "changed-walls": test_changed_walls_fail_where_they_show,
                   "x-server-gone": test_x_server_gone_while_recording},
                  run_class=ReplayRun, more_options=("replay", "source", "fixed-calendar")))
