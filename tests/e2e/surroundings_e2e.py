#!/usr/bin/env python3
"""The real game in odd surroundings: asked to end by a signal, under a flood
of pointer motion, with no display, with standard error a pipe that nobody
reads, a stopped terminal, a full pipe or closed, and steered with the
keypad. The harness is e2e_harness.py's:

    surroundings_e2e.py TEST --game ... (the options of e2e_harness.main)
"""

import os
import pty
import re
import select
import signal
import subprocess
import sys
import termios
import time
import tty

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import PATIENCE, Failure, expect, heading, heading_after_a_turn, main  # noqa: E402

BOX = "ERROR"
GAME = "Tovenbarr's Glimworm"


def window_gone(run, name, seconds):
    """Waits until no window of that name is left; False if one still is."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if all(title != name for _, title, _ in run.windows()):
            return True
        time.sleep(0.02)
    return False


def box_processes(run, seconds=5.0):
    """The game's child processes (the one that SDL forks to show its
    message box in), by their ids; waits for one, since the window may come
    first. None if none appeared."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        children = []
        try:
            for task in os.listdir("/proc/%d/task" % run.game.pid):
                with open("/proc/%d/task/%s/children" % (run.game.pid, task)) as f:
                    children += [int(pid) for pid in f.read().split()]
        except OSError:
            return None
        if children:
            return children
        time.sleep(0.02)
    return None


def box_process(run, seconds=5.0):
    """Whether the game has a child process to show its message box in."""
    return box_processes(run, seconds) is not None


def expect_game_lines(text):
    """Every line the game wrote starts with its name, and none is blank."""
    lines = text.split("\n")
    expect(lines[-1] == "", "standard error does not end with a line break: %r" % text)
    for line in lines[:-1]:
        expect(line.startswith("glimworm: "), "a line on standard error is not the game's: %r" % line)


def test_signals_end_the_game_in_every_state(run):
    """SIGTERM and SIGINT, with the message box up and while the game runs:
    the orderly end, and the box gone with the game. A game that runs ends
    with exit code 0; one whose box was up had not been played, and ends
    with 1 (the signal only closes the box). A game killed outright takes
    its box with it too."""
    run.lay_out()
    run.start_x()
    title = os.path.join(run.directory, "title.bmp")
    kept = os.path.join(run.directory, "title.kept")
    os.rename(title, kept)
    for state in ("message box", "running"):
        if state == "running":
            os.rename(kept, title)
        for signal_number in (signal.SIGTERM, signal.SIGINT):
            case = "%s at the %s" % (signal.Signals(signal_number).name, state)
            run.start_game()
            if state == "message box":
                run.window(name=BOX)
                expect(box_process(run), "%s: no message box process appeared: the end request closes the box by "
                       "ending the process that SDL forks for it, and this SDL shows its box in the game's own "
                       "process (SDL_FORK_MESSAGEBOX off)" % case)
                time.sleep(0.3)
                run.shot("before-" + case.replace(" ", "-"))
            else:
                run.wait_for_walls()
            try:
                code, gone, seconds = run.ask_to_end(lambda: run.game.send_signal(signal_number))
            except Failure as failure:
                raise Failure("%s: %s" % (case, failure))
            wanted = 1 if state == "message box" else 0
            expect(code == wanted, "%s: exit code %d, not %d; standard error: %r" % (case, code, wanted, run.stderr()))
            expect(window_gone(run, BOX, PATIENCE), "%s: the message box stayed on the screen" % case)
            expect_game_lines(run.stderr())
            print("%s: the window ended %.3f s after the signal, the game %.3f s after it" % (case, gone, seconds))
        if state == "message box":
            run.start_game()
            run.window(name=BOX)
            run.game.kill()
            run.game.wait()
            expect(window_gone(run, BOX, PATIENCE), "the message box stayed on the screen after SIGKILL")


def test_escape_after_a_flood_of_pointer_moves(run):
    """300 pointer moves at once, then Escape: the game ends within its
    usual time, as if the pointer had not moved. Queued one by one, a
    message a frame, the moves would hold Escape up for 12 s."""
    run.lay_out()
    run.start_x()
    run.start_game()
    run.wait_for_walls()
    run.window()
    moves = []
    for i in range(300):
        moves += ["mousemove", str(20 + (i * 7) % 600), str(20 + (i * 13) % 440)]
    run.x(["xdotool"] + moves)
    code, gone, seconds = run.ask_to_end(lambda: run.key("Escape"))
    expect(code == 0, "exit code %d" % code)
    print("the window ended %.3f s after Escape, the game %.3f s after it" % (gone, seconds))


def test_no_display(run):
    """No display to show the game on: one line on standard error, exit code
    1 (the game could not be played), within the time of an ordinary end. A
    driver that SDL_VIDEODRIVER names and that cannot start is told once
    too."""
    run.lay_out()
    unused = next(n for n in range(900, 1000) if not os.path.exists("/tmp/.X11-unix/X%d" % n))
    cases = (
        ({"DISPLAY": None}, "glimworm: no display to show the game on (DISPLAY is not set)\n"),
        ({"DISPLAY": ":%d" % unused},
         "glimworm: no display to show the game on (no X server answers at DISPLAY :%d)\n" % unused),
        ({"SDL_VIDEODRIVER": "no-such-driver"},
         "glimworm: SDL video could not start: no-such-driver not available\n"),
    )
    for changes, expected in cases:
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env.setdefault("DISPLAY", ":%d" % unused)
        for name, value in changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        run.env = env
        run.start_game()
        code, seconds = run.wait_for_exit(run.options.end_within)
        expect(code == 1, "%s: exit code %d, not 1" % (changes, code))
        expect(run.stderr() == expected, "%s: standard error %r, not %r" % (changes, run.stderr(), expected))
        print("%s: ended after %.3f s" % (changes, seconds))


def test_display_failures_name_their_cause(run):
    """An X server that answers, where SDL still cannot start: the line on
    standard error names the cause, SDL's own where it has one. With every
    output of the server off SDL finds no display; with too few files left
    to open SDL cannot connect, though the server answers. The game was not
    played: exit code 1."""
    run.lay_out()
    run.start_x()
    display = run.env["DISPLAY"]
    output = re.search(r"^(\S+) connected", run.x(["xrandr"]).stdout, re.MULTILINE).group(1)
    cases = (
        ("too few files", ["sh", "-c", 'ulimit -n 4; exec "$@"', "sh"], None,
         "the X server at DISPLAY %s answers, but too many files are open for SDL to start (ulimit -n 4)" % display),
        ("every output off", [], ["--output", output, "--off"], "DISPLAY %s: No available displays" % display),
    )
    for case, prefix, xrandr, cause in cases:
        if case == "too few files" and run.options.sanitized:
            print("too few files: left out, the sanitizers' runtime needs files of its own")
            continue
        if xrandr:
            run.x(["xrandr"] + xrandr, check=False)
        run.start_game(prefix=prefix)
        code, seconds = run.wait_for_exit(run.options.end_within)
        expected = "glimworm: no display to show the game on (%s)\n" % cause
        expect(code == 1, "%s: exit code %d, not 1" % (case, code))
        expect(run.stderr() == expected, "%s: standard error %r, not %r" % (case, run.stderr(), expected))
        print("%s: told in %.3f s" % (case, seconds))


def test_x_server_gone_mid_game(run):
    """The X server ends while the game runs: one line of the game's on
    standard error, within the time of an ordinary end, and the game ends
    with exit code 1, cut off by a failure, with nothing of Xlib's own. The process's end after the
    line, its libraries' teardown and the system's, gets the harness's
    patience."""
    run.lay_out()
    run.start_x()
    run.start_game()
    run.wait_for_walls()
    display = run.env["DISPLAY"]
    run.xvfb.terminate()
    run.xvfb.wait()
    gone = time.monotonic()
    expected = "glimworm: the connection to the X server at DISPLAY %s broke\n" % display
    told = run.wait_for_stderr(expected) - gone
    code, seconds = run.wait_for_exit(PATIENCE)
    expect(code == 1, "exit code %d, not 1; standard error: %r" % (code, run.stderr()))
    expect(run.stderr() == expected, "standard error %r, not %r" % (run.stderr(), expected))
    expect(told <= run.options.end_within, "the game's line came %.2f s after the X server's end" % told)
    print("the line came %.3f s after the X server's end, the game's end %.3f s after that" % (told, seconds))


def test_x_server_gone_under_the_message_box(run):
    """The X server ends while the message box is up (title.bmp missing):
    its end is told once, in the game's line, and not as the box's failure
    too; the box's process and the game end, the game with exit code 1."""
    run.lay_out(title=False)
    run.start_x()
    run.start_game()
    run.window(name=BOX)
    boxes = box_processes(run)
    expect(boxes is not None, "no message box process appeared")
    run.wait_for_stderr("glimworm: ERROR: ")
    before = run.stderr()
    display = run.env["DISPLAY"]
    run.xvfb.terminate()
    run.xvfb.wait()
    code, _ = run.wait_for_exit(PATIENCE)
    # The box's process goes with the game: whatever it wrote is in by then.
    deadline = time.monotonic() + PATIENCE
    while any(os.path.exists("/proc/%d" % pid) for pid in boxes):
        expect(time.monotonic() < deadline, "the message box's process outlived the game")
        time.sleep(0.02)
    after = run.stderr()[len(before):]
    expected = "glimworm: the connection to the X server at DISPLAY %s broke\n" % display
    expect(after == expected, "after the X server's end standard error said %r, not %r" % (after, expected))
    expect(code == 1, "exit code %d, not 1" % code)


def start_with_a_broken_pipe(run):
    """Starts the game with standard error a pipe whose reader has gone."""
    read_end, write_end = os.pipe()
    os.close(read_end)
    run.game = subprocess.Popen(run.game_command(), cwd=run.directory, env=run.env,
                                stdout=subprocess.DEVNULL, stderr=write_end)
    os.close(write_end)
    # What the game writes is lost; the failures name no lines of its.
    run.stderr_file = open(run.stderr_path, "w")


def test_standard_error_a_broken_pipe(run):
    """A missing splath.bmp is told on standard error, which nobody reads: the
    game plays on and ends with Escape. A missing title.bmp still gets its
    message box, and the game, not played, ends with exit code 1."""
    run.lay_out()
    run.start_x()
    os.remove(os.path.join(run.directory, "splath.bmp"))
    start_with_a_broken_pipe(run)
    run.wait_for_walls()
    time.sleep(0.3)
    run.check_running()
    code, _, _ = run.ask_to_end(lambda: run.key("Escape"))
    expect(code == 0, "without splath.bmp: exit code %d" % code)

    os.remove(os.path.join(run.directory, "title.bmp"))
    start_with_a_broken_pipe(run)
    run.window(name=BOX)
    code, _, _ = run.ask_to_end(lambda: run.game.send_signal(signal.SIGTERM))
    expect(code == 1, "without title.bmp: exit code %d, not 1" % code)


def start_with_standard_error(run, stream):
    """Starts the game with standard error on `stream`; the test reads it."""
    run.game = subprocess.Popen(run.game_command(), cwd=run.directory, env=run.env,
                                stdout=subprocess.DEVNULL, stderr=stream)
    run.stderr_file = open(run.stderr_path, "w")


def read_now(stream):
    """What can be read from `stream` now, without waiting."""
    text = b""
    while select.select([stream], [], [], 0)[0]:
        try:
            got = os.read(stream, 65536)
        except OSError:  # a terminal whose other side has gone
            break
        if not got:
            break
        text += got
    return text.decode(errors="replace")


def test_standard_error_that_takes_nothing(run):
    """Standard error a terminal whose output is stopped (Ctrl+S), or a pipe
    that is full and that nobody reads, and splath.bmp missing: the game
    plays all the same and ends on Escape and on SIGTERM, with exit code 0.
    Its line about splath.bmp waits: a terminal let go before the end
    (Ctrl+Q) gets it then."""
    run.lay_out()
    run.start_x()
    os.remove(os.path.join(run.directory, "splath.bmp"))
    told = "glimworm: splath.bmp was not loaded: it was not found\n"
    for stream, ending in (("terminal", "Escape"), ("terminal", "SIGTERM"), ("pipe", "Escape"), ("pipe", "SIGTERM")):
        case = "%s, %s" % (stream, ending)
        if stream == "terminal":
            reader, writer = pty.openpty()
            tty.setraw(writer)
            termios.tcflow(writer, termios.TCOOFF)
        else:
            reader, writer = os.pipe()
            # Filled through a description of its own: the game's stays a
            # blocking one, as a shell's pipe is.
            filler = os.open("/proc/self/fd/%d" % writer, os.O_WRONLY | os.O_NONBLOCK)
            try:
                while True:
                    os.write(filler, b"." * 4096)
            except BlockingIOError:
                pass
            os.close(filler)
        try:
            start_with_standard_error(run, writer)
            run.wait_for_walls()
            time.sleep(0.3)
            run.check_running()
            if stream == "terminal" and ending == "Escape":
                termios.tcflow(writer, termios.TCOON)
            ask = (lambda: run.key("Escape")) if ending == "Escape" else (lambda: run.game.send_signal(signal.SIGTERM))
            code, gone, seconds = run.ask_to_end(ask)
            expect(code == 0, "%s: exit code %d" % (case, code))
            if stream == "terminal":
                said = read_now(reader)
                wanted = told if ending == "Escape" else ""
                expect(said == wanted, "%s: the terminal got %r, not %r" % (case, said, wanted))
            print("%s: the window ended %.3f s after the request, the game %.3f s after it" % (case, gone, seconds))
        finally:
            os.close(reader)
            os.close(writer)


def test_closed_standard_streams(run):
    """Started with standard input, output and error closed, and splath.bmp
    missing, whose line would go to standard error: the game plays and ends
    on Escape as ever. Each closed stream is /dev/null to it, so the line
    goes nowhere, rather than into whatever file took its descriptor."""
    run.lay_out()
    run.start_x()
    os.remove(os.path.join(run.directory, "splath.bmp"))
    run.start_game(prefix=["sh", "-c", 'exec "$@" 0<&- 1>&- 2>&-', "sh"])
    run.wait_for_walls()
    pid = run.game.pid
    for stream in (0, 1, 2):
        target = os.readlink("/proc/%d/fd/%d" % (pid, stream))
        expect(target == "/dev/null", "descriptor %d of the game is %s, not /dev/null" % (stream, target))
    code, gone, seconds = run.ask_to_end(lambda: run.key("Escape"))
    expect(code == 0, "exit code %d" % code)
    print("with its standard streams closed the game played, its window ended %.3f s after Escape and the game "
          "%.3f s after it" % (gone, seconds))


def numlock(run):
    return run.probe("numlock").stdout.strip()


def direction(run, label):
    """Where the head goes: its step between two screenshots."""
    return heading(run, label)[0]


def test_keypad_arrows(run):
    """With NumLock off the keypad's arrows turn the snake as the arrow keys
    do; with NumLock on they are digits and do nothing."""
    run.lay_out()
    run.start_x()
    run.start_game()
    run.wait_for_walls()
    expect(numlock(run) == "off", "NumLock is on before the test")
    turns = (("KP_Right", (1, 0)), ("KP_Down", (0, 1)), ("KP_Left", (-1, 0)), ("KP_Up", (0, -1)))
    before = (-1, -1)
    for key, wanted in turns:
        run.key(key)
        moved, _, _ = heading_after_a_turn(run, "after-" + key, before)
        expect(moved == wanted, "after %s the head went %s, not %s" % (key, moved, wanted))
        before = moved
    expect(numlock(run) == "off", "NumLock came on during the arrows")

    # xdotool turns NumLock on to type the keypad's digits. Heading up, a 4
    # or a 6 taken as an arrow would turn the snake.
    # It presses Num_Lock for each digit, as if NumLock were a Shift: the
    # probe makes sure that it is on for each.
    for key in ("KP_4", "KP_6"):
        if numlock(run) == "on":
            run.key("Num_Lock")
        run.key(key)
        expect(numlock(run) == "on", "NumLock is not on for %s" % key)
        time.sleep(0.12)
        moved = direction(run, "after-" + key)
        expect(moved == (0, -1), "with NumLock on, %s turned the head to %s" % (key, moved))


TESTS = {
    "signals": test_signals_end_the_game_in_every_state,
    "pointer-flood": test_escape_after_a_flood_of_pointer_moves,
    "no-display": test_no_display,
    "display-causes": test_display_failures_name_their_cause,
    "x-server-gone": test_x_server_gone_mid_game,
    "x-server-gone-under-the-box": test_x_server_gone_under_the_message_box,
    "broken-pipe": test_standard_error_a_broken_pipe,
    "stopped-standard-error": test_standard_error_that_takes_nothing,
    "keypad": test_keypad_arrows,
    "closed-streams": test_closed_standard_streams,
}

if __name__ == "__main__":
    sys.exit(main(TESTS))
