"""glimworm-replay on files that are no sound recording: each gets one line on
standard error that names the file and says what is wrong, and exit code 1;
a command line that is none of the program's gets its usage and exit code 2;
a game recorded where no display is shows no frame, leaves no file and ends
with exit code 1, as the game itself does when it cannot be played.

    bad_recordings_check.py REPLAY GOOD_RECORDING WORK_DIR
"""

import os
import shutil
import struct
import subprocess
import sys
import zlib


def crc_fixed(data):
    """The bytes with their last four made the CRC-32 of the rest again, so
    that only the change itself is wrong."""
    return data[:-4] + struct.pack("<I", zlib.crc32(data[:-4]) & 0xFFFFFFFF)


def main():
    replay, good, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(good, "rb") as f:
        recording = f.read()
    later = bytearray(recording)
    later[8:10] = struct.pack("<H", 9)
    damaged = bytearray(recording)
    damaged[40] ^= 0x55
    cases = {
        "cut-short.gwrec": (recording[:len(recording) // 2], "cut short"),
        "damaged.gwrec": (bytes(damaged), "damaged"),
        "later.gwrec": (crc_fixed(bytes(later)), "later version"),
        "text.gwrec": (b"just some text, no recording\n", "not a Glimworm recording"),
        "empty.gwrec": (b"", "not a Glimworm recording"),
    }
    failures = []
    for name, (data, says) in cases.items():
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(data)
        for command in ("check", "info", "play"):
            done = subprocess.run([replay, command, path], capture_output=True, text=True, cwd=work,
                                  env={k: v for k, v in os.environ.items() if k != "DISPLAY"}, timeout=60)
            lines = done.stderr.splitlines()
            if done.returncode != 1 or len(lines) != 1 or not lines[0].startswith("glimworm-replay: " + path + " ") \
                    or says not in lines[0] or done.stdout:
                failures.append("%s %s: exit %d, %r %r" % (command, name, done.returncode, done.stdout, done.stderr))
    for arguments in ([], ["record", "a", "b"], ["replay", "x"], ["check"]):
        done = subprocess.run([replay] + arguments, capture_output=True, text=True, cwd=work, timeout=60)
        if done.returncode != 2 or not done.stderr.startswith("glimworm-replay: usage: "):
            failures.append("%s: exit %d, %r" % (arguments, done.returncode, done.stderr))
    data_home = os.path.join(work, "data-home")
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["XDG_DATA_HOME"] = data_home
    done = subprocess.run([replay, "record"], capture_output=True, text=True, cwd=work, env=env, timeout=60)
    if done.returncode != 1 or "glimworm-replay: nothing was recorded: the game showed no frame\n" not in done.stderr \
            or os.path.exists(os.path.join(data_home, "glimworm", "replays")) and \
            os.listdir(os.path.join(data_home, "glimworm", "replays")):
        failures.append("record with no display: exit %d, %r" % (done.returncode, done.stderr))
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("bad recordings: %d files, each one line and exit code 1; usage 2" % len(cases))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
