"""What the end-to-end tests share: the real game in a real X server.

Each test runs the built glimworm in a directory of its own, with its own
level (tests/e2e/test_level.txt) and its own pictures, under an Xvfb of its
own at 640 x 480 x 24. Keys come from xdotool, screenshots from ImageMagick,
and what neither offers (a window manager's close request, taking the focus
away, the pointer's picture, catching the banner) from glimworm-x11-probe.

Here are the pictures (`Picture`), one test's directory, X server and game
(`Run`), the checks that the case files share, and `main`, which reads the
options and runs the case named on the command line:

    game_e2e.py TEST --game ... --level-tool ... --pictures-tool ...
                     --probe ... --data ... --level ... --work ...

The case files are game_e2e.py (the Linux game), hostile_files_e2e.py,
surroundings_e2e.py and wine_e2e.py; scripts/screenshot.py and the package's
check use the harness too. The screenshots stay in the test's directory for a
look afterwards.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

FIELD_WIDTH, FIELD_HEIGHT = 640, 441
SCREEN_WIDTH, SCREEN_HEIGHT = 640, 480
RESTART = (320, 300)

# The game's colours as the 16-bit screen shows them, and how far a
# screenshot may stray from them.
GREEN = (0, 255, 0)
PELLET_BLUE = (0, 0, 255)
PELLET_ARMS = ((0, 0, 221), (0, 0, 187))
DRAWN_OVER_WALLS = (PELLET_BLUE, GREEN) + PELLET_ARMS
# The centre, the four arms and the satellite's four places, from the centre.
PELLET_PLACES = ((0, 0), (-1, 0), (1, 0), (0, 1), (0, -1), (-5, 0), (0, -5), (5, 0), (0, 5))
WALL_EDGE = (128, 128, 128)
WALL_FILL = (192, 192, 192)
BANNER = (255, 255, 50)
PAUSE_TEXT = (200, 200, 0)
STATUS_TEXT = (255, 231, 52)
TOLERANCE = 8
GREEN_BYTES = re.compile(rb"(?=[\x00-\x08][\xf7-\xff][\x00-\x08])")

# Where the game writes: the banner, "Pause", and the status texts at
# y = 12 of the bar, which lies under the field.
BANNER_AREA = (200, 200, 26 * 8, 16)
PAUSE_AREA = (293, 235, 5 * 8, 16)
LIVES_AREA = (213, FIELD_HEIGHT + 12, 6 * 8, 16)

# How long a check waits for the frame or the window that it expects: far
# longer than they take on a loaded machine, so that only a failing test waits
# it out. Every such wait looks for the thing itself, again and again, rather
# than for a time after which it should be there.
PATIENCE = 20.0


class Failure(Exception):
    pass


def near(colour, wanted, tolerance=TOLERANCE):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


class Picture:
    """A screenshot (or any picture) as rows of RGB pixels."""

    def __init__(self, width, height, data, path):
        self.width, self.height, self.data, self.path = width, height, data, path

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.data[at:at + 3])

    def count(self, area, wanted, tolerance=TOLERANCE):
        x0, y0, w, h = area
        return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w)
                   if near(self.pixel(x, y), wanted, tolerance))

    def rows(self, top, bottom):
        return self.data[top * self.width * 3:bottom * self.width * 3]

    def greens(self):
        """The field's pixels of the snake's green. Every match is looked at,
        overlapping ones too, and only those that start a pixel count."""
        field = self.rows(0, FIELD_HEIGHT)
        found = set()
        for match in GREEN_BYTES.finditer(field):
            at = match.start()
            if at % 3 == 0:
                found.add(((at // 3) % self.width, (at // 3) // self.width))
        return found

    def heads(self):
        """The snake's head: a plus of five green pixels on the 5-pixel grid.
        The body shows its segments' centres only, on the grid, so the arms
        of the head are the one green off the grid, and the head is told by
        them: the field's edge cuts an arm off a head in its first or last
        row or column, and the pellet's satellite may stand on its centre. A
        green pixel off the grid that is no arm counts as a head of its own,
        so that it cannot pass unseen."""
        found = set()
        for x, y in self.greens():
            if x % 5 == 0 and y % 5 == 0:
                continue
            cx = x - 1 if x % 5 == 1 else x + 1 if x % 5 == 4 else x
            cy = y - 1 if y % 5 == 1 else y + 1 if y % 5 == 4 else y
            one_arm = (cx, cy) != (x, y) and (cx == x or cy == y) and cx % 5 == 0 and cy % 5 == 0
            found.add((cx, cy) if one_arm else (x, y))
        return sorted(found)

    def lives(self):
        """The status bar's lives counter, as its pixels."""
        x0, y0, width, height = LIVES_AREA
        return b"".join(self.data[((y0 + y) * self.width + x0) * 3:((y0 + y) * self.width + x0 + width) * 3]
                        for y in range(height))


class Run:
    """One test: its directory, its X server and its game."""

    # The X server's bits per pixel, and its screen's size.
    depth = 24
    screen = (SCREEN_WIDTH, SCREEN_HEIGHT)

    def __init__(self, name, options):
        self.name = name
        self.options = options
        self.directory = os.path.join(options.work, name)
        self.shots = 0
        self.xvfb = None
        self.game = None
        # A directory outside the checkout for what another user's game reads.
        self.shared = None
        # The probes that watch for a window's end.
        self.watchers = []
        self.stderr_path = os.path.join(self.directory, "stderr.txt")
        shutil.rmtree(self.directory, ignore_errors=True)
        os.makedirs(self.directory)

    # The directory -------------------------------------------------------

    def lay_out(self, title=True):
        o = self.options
        self.tool([o.level_tool, "compile", o.level, os.path.join(self.directory, "level01.lvl")])
        pictures = ["title", "splath"] if title else ["splath"]
        for picture in pictures:
            self.tool([o.pictures_tool, os.path.join(o.data, picture + ".picture"),
                       os.path.join(self.directory, picture + ".bmp")])

    def tool(self, command):
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(command), done.stderr))

    # The X server --------------------------------------------------------

    def start_x(self):
        # Xvfb picks a free display itself and names it on the pipe. It
        # keeps its state when its last client leaves (-noreset): by default
        # an X server resets then, and drops whoever connects meanwhile, such
        # as the game starting while a screenshot's import has just ended.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx%d" % (self.screen + (self.depth,)),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                byte = pipe.read(1)
                if not byte:
                    raise Failure("Xvfb did not start")
                number += byte
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip())

    def x(self, command, check=True):
        done = subprocess.run(command, env=self.env, capture_output=True, text=True)
        if check and done.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(command), done.stderr.strip()))
        return done

    def key(self, name):
        self.x(["xdotool", "key", name])

    def probe(self, *arguments, check=True):
        return self.x([self.options.probe] + [str(a) for a in arguments], check=check)

    def shot(self, label):
        """A screenshot of the whole screen, kept as PNG."""
        self.shots += 1
        path = os.path.join(self.directory, "%02d-%s.png" % (self.shots, label))
        self.x([self.options.import_tool, "-window", "root", path])
        return self.read_picture(path)

    def read_picture(self, path):
        done = subprocess.run([self.options.convert_tool, path, "-depth", "8", "rgb:-"], capture_output=True)
        size = subprocess.run([self.options.convert_tool, path, "-format", "%w %h", "info:"],
                              capture_output=True, text=True)
        if done.returncode != 0 or size.returncode != 0:
            raise Failure("cannot read " + path)
        width, height = (int(v) for v in size.stdout.split())
        return Picture(width, height, done.stdout, path)

    # The game ------------------------------------------------------------

    def game_command(self):
        """What starts the game; its arguments follow."""
        return [self.options.game]

    def start_game(self, arguments=(), prefix=(), user=None):
        """Starts the game; `prefix` is a command that runs it (one that
        ends in exec, so that the process is the game's). With a `user`,
        the game runs as that user and group (setpriv), from the test's
        directory, which it is given open."""
        env = self.env
        if user is not None:
            prefix = ["setpriv", "--reuid=" + user[0], "--regid=" + user[1], "--clear-groups", "--"] + list(prefix)
            env = self.env_for_another_user()
        self.stderr_file = open(self.stderr_path, "w")
        self.game = subprocess.Popen(list(prefix) + self.game_command() + list(arguments), cwd=self.directory,
                                     env=env, stdout=subprocess.DEVNULL, stderr=self.stderr_file)

    def env_for_another_user(self):
        """The environment for a game run as another user, who may not enter
        the checkout (a clone in a directory of mode 0700, or a home of mode
        0750): the files that the sanitizers' options name there (the leak
        checker's suppressions) are copied to a directory that every user
        may read, which goes when the test ends."""
        env = dict(self.env)
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"):
            if name not in env:
                continue
            options = []
            for option in env[name].split(":"):
                key, _, value = option.partition("=")
                if key == "suppressions" and value:
                    option = "suppressions=" + self.readable_copy(value)
                options.append(option)
            env[name] = ":".join(options)
        return env

    def readable_copy(self, path):
        if self.shared is None:
            self.shared = tempfile.mkdtemp(prefix="glimworm-e2e-", dir="/tmp")
            os.chmod(self.shared, 0o755)
        copy = os.path.join(self.shared, "%d-%s" % (len(os.listdir(self.shared)), os.path.basename(path)))
        shutil.copyfile(path, copy)
        os.chmod(copy, 0o644)
        return copy

    def windows(self):
        """The top-level windows: id, name and geometry (x, y, width, height)."""
        # A window that ends while xwininfo walks the tree makes it fail with
        # BadDrawable or BadWindow (the message box, the display's window made
        # anew): the tree is then walked again.
        for attempt in range(20):
            done = self.x(["xwininfo", "-root", "-tree"], check=False)
            if done.returncode == 0:
                break
            if "Bad" not in done.stderr or attempt == 19:
                raise Failure("xwininfo -root -tree failed: " + done.stderr.strip())
            time.sleep(0.02)
        tree = done.stdout
        found = []
        for match in re.finditer(r'^\s+(0x[0-9a-f]+) "(.*)": .*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+-?\d+\+-?\d+$',
                                 tree, re.MULTILINE):
            width, height, x, y = (int(v) for v in match.group(3, 4, 5, 6))
            found.append((match.group(1), match.group(2), (x, y, width, height)))
        return found

    def window(self, name="Tovenbarr's Glimworm", seconds=PATIENCE):
        """The window of that name, once there is one. The game's window is
        to be asked for once the game runs: the display may make its window
        anew while it takes the screen."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.check_running()
            for window, title, geometry in self.windows():
                if title == name:
                    return window, geometry
            time.sleep(0.05)
        raise Failure("no window named %r appeared" % name)

    def check_running(self):
        if self.game is not None and self.game.poll() is not None:
            raise Failure("the game ended early with exit code %d: %s" % (self.game.returncode, self.stderr()))

    def stderr(self):
        self.stderr_file.flush()
        with open(self.stderr_path) as f:
            return f.read()

    def wait_for_stderr(self, text, seconds=PATIENCE):
        """Waits until the game's standard error holds `text`, looking at
        the file every hundredth of a second; returns the time
        (time.monotonic()) at which it was first seen there."""
        deadline = time.monotonic() + seconds
        while text not in self.stderr():
            if time.monotonic() > deadline:
                raise Failure("standard error does not say %r within %.0f s: %r" % (text, seconds, self.stderr()))
            time.sleep(0.01)
        return time.monotonic()

    def wait_for_shot(self, label, wanted, what, seconds=PATIENCE):
        """Takes screenshots of the running game until one shows what
        `wanted` (a test of a Picture) looks for, and returns that one; if
        none does within `seconds`, the test fails: `what` says what never
        came."""
        deadline = time.monotonic() + seconds
        while True:
            self.check_running()
            # Held against the look's start: a slow look begun in time counts.
            started = time.monotonic()
            picture = self.shot(label)
            if wanted(picture):
                return picture
            if started > deadline:
                raise Failure("%s (screenshots for %.0f s)" % (what, seconds))
            time.sleep(0.05)

    def catch_first_status(self, label):
        """A screenshot of the status bar as the first step left it: the
        probe stops the game (SIGSTOP) the moment the lives counter shows,
        long before the snake's first diagonal can end in a lost life, and
        the game goes on once the screenshot is taken."""
        caught = self.probe("wait-colour", *LIVES_AREA, "%02x%02x%02x" % STATUS_TEXT, TOLERANCE,
                            int(PATIENCE * 1000), self.game.pid, check=False)
        if caught.returncode != 0:
            self.check_running()
            raise Failure("the lives counter never showed")
        try:
            return self.shot(label)
        finally:
            os.kill(self.game.pid, signal.SIGCONT)

    def wait_for_walls(self, seconds=PATIENCE, area=(450, 50, 105, 5), pellet=False):
        """Waits until the level's walls are on the screen in that area (by
        default where the test level has some); the game is then running.
        With `pellet`, until the pellet is on the field too: the walls come a
        frame before it."""
        def shown(picture):
            return picture.count(area, WALL_FILL) > 0 and (
                not pellet or picture.count((0, 0, FIELD_WIDTH, FIELD_HEIGHT), PELLET_BLUE) > 0)
        return self.wait_for_shot("waiting-for-the-walls", shown,
                                  "the level's walls never appeared" + (" with the pellet" if pellet else ""), seconds)

    def watch_window_end(self, window):
        """Watches the window for its end (the probe's watch-end, which is
        watching once this returns). Returns a function that gives the time,
        on time.monotonic()'s clock, at which the window was destroyed."""
        watcher = subprocess.Popen([self.options.probe, "watch-end", window], env=self.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.watchers.append(watcher)
        ready = watcher.stdout.readline()
        if ready != "ready\n":
            raise Failure("the probe cannot watch window %s: %s" % (window, watcher.stderr.read().strip()))

        def ended():
            try:
                said, _ = watcher.communicate(timeout=PATIENCE)
            except subprocess.TimeoutExpired:
                raise Failure("the game's window %s was still there %.0f s later" % (window, PATIENCE))
            found = re.match(r"ended (\d+\.\d+)$", said.strip())
            if found is None:
                raise Failure("the probe watching window %s said %r" % (window, said))
            return float(found.group(1))

        return ended

    def ask_to_end(self, ask, within=None, window=None):
        """Asks the game to end (`ask()` sends the request) and judges the two
        parts of its end. The game's own: it takes the request and ends its
        window within `within` seconds (the options' --end-within unless
        told). Then its libraries' teardown and the system's end of the
        process, which the game does not control and which a loaded machine
        stretches to seconds (2.1 s once beside a busy loop on every core, its
        window gone at 0.18 s): the harness's patience. Returns the exit code,
        and the seconds from the request to the window's end and to the
        process's."""
        within = self.options.end_within if within is None else within
        if window is None:
            window, _ = self.window()
        ended = self.watch_window_end(window)
        ask()
        asked = time.monotonic()
        code, _ = self.wait_for_exit(PATIENCE)
        exited = time.monotonic() - asked
        gone = ended() - asked
        if gone > within:
            raise Failure("the game's window ended %.2f s after the request, not within %.1f s" % (gone, within))
        return code, gone, exited

    def wait_for_exit(self, seconds):
        start = time.monotonic()
        try:
            code = self.game.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise Failure("the game was still running %.1f s later" % seconds)
        return code, time.monotonic() - start

    def stop(self):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        if self.xvfb is not None:
            self.xvfb.terminate()
            self.xvfb.wait()
        if self.shared is not None:
            shutil.rmtree(self.shared, ignore_errors=True)
        for watcher in self.watchers:
            if watcher.poll() is None:
                watcher.kill()
                watcher.wait()


# What the case files share ------------------------------------------------


def expect(condition, message):
    if not condition:
        raise Failure(message)


def rendered_level(run):
    """The test level's walls as the level tool draws them."""
    lvl = os.path.join(run.directory, "level01.lvl")
    path = os.path.join(run.directory, "expected-walls.bmp")
    run.tool([run.options.level_tool, "render", lvl, path])
    return run.read_picture(path)


def status_bar(run, texts, name):
    """The status bar as it should look: the shipped picture with the
    counters written on it in the game's font."""
    with open(os.path.join(run.options.data, "title.picture")) as f:
        description = f.read()
    for x, text in texts:
        description += '\ntext %d 12 #%02x%02x%02x on #000000 "%s"\n' % ((x,) + STATUS_TEXT + (text,))
    source = os.path.join(run.directory, name + ".picture")
    with open(source, "w") as f:
        f.write(description)
    path = os.path.join(run.directory, name + ".bmp")
    run.tool([run.options.pictures_tool, source, path])
    return run.read_picture(path)


def web_address(run):
    with open(run.options.web_address_header) as f:
        return re.search(r'WebAddress\[32\]\s*=\s*"([^"]*)"', f.read()).group(1)


def wall_differences(picture, walls):
    """The field's pixels that are a wall where the level (`walls`, the level
    tool's picture of it) has none, or not the wall where it has one. The
    pellet may lie on a wall's outline and the snake may cross it; the
    pellet's satellite's last place is erased to black when it moves on, over
    a wall too, at any of the nine places around the pellet's blue centre."""
    blue = {}
    blues = []
    for y in range(FIELD_HEIGHT):
        row = picture.data[y * picture.width * 3:(y * picture.width + FIELD_WIDTH) * 3]
        for x in range(FIELD_WIDTH):
            colour = row[x * 3:x * 3 + 3]
            if colour not in blue:
                blue[colour] = near(tuple(colour), PELLET_BLUE)
            if blue[colour]:
                blues.append((x, y))
    pellet_places = {(x + dx, y + dy) for x, y in blues for dx, dy in PELLET_PLACES}

    def judged(seen, wanted):
        """Whether a pixel is wrong, away from the pellet and at one of its
        places: a picture has few distinct pairs of colours, so each pair is
        judged once (a loaded machine must not spend its whole wait here)."""
        seen, wanted = tuple(seen), tuple(wanted)
        is_wall = near(wanted, WALL_EDGE) or near(wanted, WALL_FILL)
        drawn_over = any(near(seen, c) for c in DRAWN_OVER_WALLS)
        wrong_here = (is_wall and not near(seen, wanted) and not drawn_over) or (
            not is_wall and (near(seen, WALL_EDGE) or near(seen, WALL_FILL)))
        erased = near(seen, (0, 0, 0))
        wrong_at_pellet = (is_wall and not near(seen, wanted) and not (drawn_over or erased)) or (
            not is_wall and (near(seen, WALL_EDGE) or near(seen, WALL_FILL)))
        return wrong_here, wrong_at_pellet

    judgements = {}
    wrong = 0
    span = FIELD_WIDTH * 3
    for y in range(FIELD_HEIGHT):
        seen_row = picture.data[y * picture.width * 3:y * picture.width * 3 + span]
        wanted_row = walls.data[y * walls.width * 3:y * walls.width * 3 + span]
        for x in range(FIELD_WIDTH):
            pair = seen_row[x * 3:x * 3 + 3] + wanted_row[x * 3:x * 3 + 3]
            verdict = judgements.get(pair)
            if verdict is None:
                verdict = judgements[pair] = judged(pair[:3], pair[3:])
            if verdict[1 if (x, y) in pellet_places else 0]:
                wrong += 1
    return wrong


def bar_differences(screen, bar):
    wrong = 0
    for y in range(39):
        for x in range(640):
            if not near(screen.pixel(x, FIELD_HEIGHT + y), bar.pixel(x, y)):
                wrong += 1
    return wrong


def head(picture, label):
    found = picture.heads()
    if len(found) != 1:
        raise Failure("one head expected in %s, found %s" % (label, found))
    return found[0]


def step_between(first, later):
    """The head's direction from one position to a later one: -1, 0 or 1 on
    each axis."""
    dx, dy = later[0] - first[0], later[1] - first[1]
    return (dx > 0) - (dx < 0), (dy > 0) - (dy < 0)


def heading(run, label, seconds=PATIENCE, gap=0.0):
    """Where the head goes: its step between two screenshots that show it
    at two places with no life lost in between (a lost life puts the head
    back at the restart point, which says nothing of its way), the later one
    taken at least `gap` seconds after the first. Returns the step (-1, 0 or
    1 on each axis), the two places, and the seconds from the start of the
    first screenshot to the end of the later one.

    A screenshot without exactly one head (the pellet may be placed on it
    for a frame) is passed over; the test fails only when no two show the
    head's way within `seconds`."""
    deadline = time.monotonic() + seconds
    first = None
    seen = []
    while True:
        started = time.monotonic()
        picture = run.shot(label if first is None else label + "-later")
        found = picture.heads()
        seen = (seen + [found])[-4:]
        if len(found) == 1:
            if first is not None and picture.lives() == first[0].lives() and found[0] != first[1]:
                return step_between(first[1], found[0]), first[1], found[0], time.monotonic() - first[2]
            if first is None or found[0] != first[1]:
                first = (picture, found[0], started)
        if time.monotonic() > deadline:
            raise Failure("no two screenshots of %s in %.0f s showed the head's way; the last heads found: %s" % (
                label, seconds, seen))
        time.sleep(max(0.05, gap - (time.monotonic() - first[2])) if first is not None else 0.05)


def heading_after_a_turn(run, label, before, seconds=PATIENCE):
    """Where the head goes once a turn asked for by a key has been taken: its
    step between two screenshots, and the head's positions in them. The key
    waits in the game's queue and the game's frames wait for the processors,
    so the head may still go the way it went before (`before`), or turn
    between the two shots: then more are looked at, until `seconds` have
    gone; then the last step is returned, which the test finds wrong.

    A turn between two shots may still add up to a step along one axis: from
    the diagonal start, k steps up and to the left and then k to the right
    look like a way straight up. So a way counts once the next two shots
    show it again."""
    deadline = time.monotonic() + seconds
    candidate = None
    while True:
        moved, first, later, _ = heading(run, label, seconds)
        along_one_axis = (moved[0] == 0) != (moved[1] == 0)
        if time.monotonic() > deadline:
            return moved, first, later
        if along_one_axis and moved != before:
            if candidate == moved:
                return moved, first, later
            candidate = moved
        else:
            candidate = None


def resident_kilobytes(pid):
    with open("/proc/%d/status" % pid) as f:
        return int(re.search(r"^VmRSS:\s+(\d+) kB", f.read(), re.MULTILINE).group(1))


def peak_kilobytes(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise Failure("no VmHWM for process %d" % pid)


def wait_for_pellet(run, seconds=PATIENCE):
    """Waits until the running game shows its pellet; the field then has all
    the walls it will ever have."""
    field = (0, 0, FIELD_WIDTH, FIELD_HEIGHT)
    return run.wait_for_shot("waiting-for-the-pellet", lambda picture: picture.count(field, PELLET_BLUE) > 0,
                             "the game never showed its pellet", seconds)


def main(tests, run_class=None, more_options=()):
    """Runs one test of `tests` (a table of names and test functions), named
    on the command line. Another way of starting the game brings its own
    tests, Run class and options."""
    run_class = run_class or Run
    parser = argparse.ArgumentParser()
    parser.add_argument("test", choices=sorted(tests))
    for option in ("game", "level-tool", "pictures-tool", "probe", "data", "level", "work",
                   "web-address-header", "import-tool", "convert-tool") + tuple(more_options):
        parser.add_argument("--" + option, required=True)
    # A sanitized build ends more slowly (the leak check runs at its exit).
    parser.add_argument("--end-within", type=float, default=1.0)
    # The load test's length; its memory check means nothing under the
    # sanitizers, whose allocator keeps freed memory in quarantine.
    parser.add_argument("--load-seconds", type=float, default=20.0)
    parser.add_argument("--check-memory", type=int, default=1)
    # Whether the game is a sanitized build, whose runtime needs files and
    # memory of its own.
    parser.add_argument("--sanitized", type=int, default=0)
    options = parser.parse_args()
    run = run_class(options.test, options)
    try:
        tests[options.test](run)
    except Failure as failure:
        print("FAILED %s: %s (screenshots in %s)" % (options.test, failure, run.directory))
        return 1
    finally:
        run.stop()
    print("passed %s (screenshots in %s)" % (options.test, run.directory))
    return 0
