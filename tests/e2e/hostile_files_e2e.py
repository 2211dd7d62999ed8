#!/usr/bin/env python3
"""The real game with hostile files in place of its three data files.

Each case puts one odd thing where level01.lvl, title.bmp or splath.bmp
should be (a named pipe with no writer, a link to /dev/zero, a directory, a
3 GB sparse file that begins with the real file's bytes, a file its user
may not read) and checks what the game does: the level plays without walls
and says why, the title picture's failure is explained in the message box,
the splash picture's on standard error, and a sparse file is read only as
far as its format goes. Whatever the file, the game's peak resident memory
stays under 300 MB. Two more cases load title pictures that are valid but
unusual: one of 2100 x 2100 pixels, and one of 32 bits whose bit fields put
the channels in an odd order; the status bar shows them as it shows the
shipped one.

    hostile_files_e2e.py CASE <the options of e2e_harness.main>

The harness (the X server, the game, screenshots) is e2e_harness.py's.
"""

import os
import signal
import struct
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_harness as e2e  # noqa: E402
from e2e_harness import expect, peak_kilobytes, wait_for_pellet  # noqa: E402

MEMORY_BOUND_KB = 300 * 1024
SPARSE_BYTES = 3 << 30
FILES = {"level": "level01.lvl", "title": "title.bmp", "splath": "splath.bmp"}
# The user and group a run without permission goes as: root reads every file.
NOBODY = ("nobody", "nogroup")


def fifo(path):
    os.mkfifo(path)


def device(path):
    os.symlink("/dev/zero", path)


def directory(path):
    os.mkdir(path)


def sparse(path):
    # The real file's bytes first, then nothing but a hole up to 3 GB.
    os.truncate(path, SPARSE_BYTES)


def unreadable(path):
    os.chmod(path, 0)


# Each kind of hostile file: how it is made and what the game says of it
# (None: a file that is read as far as its format goes).
KINDS = {
    "fifo": (fifo, "is a named pipe, not a regular file"),
    "device": (device, "is a device, not a regular file"),
    "directory": (directory, "is a directory, not a regular file"),
    "sparse": (sparse, None),
    "no-permission": (unreadable, "could not be read: Permission denied"),
}


def end_with_sigterm(run, wanted=0):
    code, _, _ = run.ask_to_end(lambda: os.kill(run.game.pid, signal.SIGTERM), within=run.options.end_within + 1.0)
    expect(code == wanted, "exit code %d after SIGTERM, not %d; standard error: %r" % (code, wanted, run.stderr()))


def hostile(file, kind):
    make, problem = KINDS[kind]
    name = FILES[file]

    def test(run):
        run.lay_out()
        path = os.path.join(run.directory, name)
        if make is not sparse and make is not unreadable:
            os.remove(path)
        make(path)
        run.start_x()
        run.start_game(user=NOBODY if make is unreadable else None)

        if file == "title" and problem is not None:
            # The refusal is the game's own: it is decided, and its line is
            # on standard error, within a second of the game's window, which
            # is there before the screen is taken and the pictures loaded (a
            # sanitized build, slower to take the screen, gets as long as it
            # gets to end). The box that follows is SDL's, shown by a
            # process of its own: it gets as long as any window.
            run.window()
            shown = time.monotonic()
            told = "title.bmp " + problem
            seconds = run.wait_for_stderr(told) - shown
            run.window(name="ERROR")
            boxed = time.monotonic() - shown
            print("the refusal was on standard error %.2f s after the game's window, the message box %.2f s after it"
                  % (seconds, boxed))
            expect(seconds < run.options.end_within,
                   "the refusal was on standard error %.2f s after the game's window" % seconds)
            shot = run.shot("message")
            expect(shot.count((0, 0, e2e.FIELD_WIDTH, e2e.FIELD_HEIGHT), e2e.WALL_FILL) == 0,
                   "the game ran without its picture")
        elif file == "level" and problem is not None:
            shot = wait_for_pellet(run)
            expect(shot.count((0, 0, e2e.FIELD_WIDTH, e2e.FIELD_HEIGHT), e2e.WALL_FILL) == 0,
                   "walls without a level")
            told = "glimworm: level01.lvl %s; the level is played without walls\n" % problem
        else:
            run.wait_for_walls()
            told = "glimworm: splath.bmp was not loaded: it %s\n" % problem if problem else None

        peak = peak_kilobytes(run.game.pid)
        print("peak resident memory %d kB" % peak)
        # A sanitized build's own memory would say nothing of the game's.
        if run.options.check_memory:
            expect(peak < MEMORY_BOUND_KB, "the game took %d kB of memory at its peak" % peak)
        errors = run.stderr()
        if told is not None:
            expect(told in errors, "standard error does not say %r: %r" % (told, errors))
        else:
            expect(name not in errors, "standard error complains of %s: %r" % (name, errors))
        # A game without its title picture was not played: exit code 1.
        end_with_sigterm(run, 1 if file == "title" and problem is not None else 0)

    return test


# Valid title pictures of unusual kinds ------------------------------------


def read_24_bit_bmp(path):
    """The rows of a 24-bit BMP file, top row first, each a bytes of B, G, R."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    expect(bits == 24, "the picture tool wrote %d bits a pixel" % bits)
    stride = (width * 3 + 3) // 4 * 4
    rows = [data[offset + r * stride:offset + r * stride + width * 3] for r in range(abs(height))]
    return width, rows if height < 0 else rows[::-1]


def write_bmp(path, width, height, bits, rows_bottom_up, info, extra=b""):
    """A BMP file of the given header (`info` from its size field on), bit
    fields or palette (`extra`) and rows, stored bottom-up."""
    pixels = b"".join(rows_bottom_up)
    offset = 14 + len(info) + len(extra)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + extra + pixels)


def large_title(path):
    """The shipped title at the top-left of a 2100 x 2100 picture."""
    width, rows = read_24_bit_bmp(path)
    side = 2100
    stride = (side * 3 + 3) // 4 * 4
    blank = bytes(stride)
    top = [row + bytes(stride - len(row)) for row in rows]
    stored = [blank] * (side - len(top)) + top[::-1]
    info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 24, 0, 0, 2835, 2835, 0, 0)
    write_bmp(path, side, side, 24, stored, info)


def odd_bit_fields_title(path):
    """The shipped title as 32 bits a pixel, red in the top byte, green in
    the lowest and blue in the second, with a 124-byte header."""
    width, rows = read_24_bit_bmp(path)
    masks = (0xFF000000, 0x000000FF, 0x0000FF00)
    stored = []
    for row in rows[::-1]:
        out = bytearray()
        for x in range(width):
            b, g, r = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            out += struct.pack("<I", r << 24 | g | b << 8)
        stored.append(bytes(out))
    info = struct.pack("<IiiHHIIiiII", 124, width, len(rows), 1, 32, 3, 0, 2835, 2835, 0, 0)
    info += struct.pack("<IIII", *masks, 0) + bytes(124 - len(info) - 16)
    write_bmp(path, width, len(rows), 32, stored, info)


def unusual_title(make):
    def test(run):
        run.lay_out()
        make(os.path.join(run.directory, "title.bmp"))
        run.start_x()
        run.start_game()
        screen = run.catch_first_status("status")
        run.wait_for_walls()
        peak = peak_kilobytes(run.game.pid)
        print("peak resident memory %d kB" % peak)
        # A sanitized build's own memory would say nothing of the game's.
        if run.options.check_memory:
            expect(peak < MEMORY_BOUND_KB, "the game took %d kB of memory at its peak" % peak)
        # The first step may have met the pellet: the score is 1 or 2.
        best = min(e2e.bar_differences(screen, e2e.status_bar(
            run, [(83, score), (213, "10"), (375, e2e.web_address(run))], "status-" + score))
            for score in ("1", "2"))
        expect(best == 0, "%d pixels of the status bar differ from the shipped picture's" % best)
        expect("title.bmp" not in run.stderr(), "standard error complains: %r" % run.stderr())
        end_with_sigterm(run)

    return test


TESTS = {"%s-%s" % (file, kind): hostile(file, kind) for file in FILES for kind in KINDS}
TESTS["title-large"] = unusual_title(large_title)
TESTS["title-odd-bit-fields"] = unusual_title(odd_bit_fields_title)

if __name__ == "__main__":
    sys.exit(e2e.main(TESTS))
