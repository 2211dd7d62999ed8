#!/usr/bin/env python3
"""The Debian package for players, as a player's machine gets it.

    package_check.py build    --build-dir ... --work ... --version ...
    package_check.py contents --work ... --version ... --app-id ...
    package_check.py starts   --work ... --version ... (and the X tools)
    package_check.py lintian  --work ... --version ...

"build" makes the package with CPack from the build directory into the work
directory; the others take it from there. "contents" unpacks it into a
scratch root and checks its fields, its files and their permissions, the
desktop entry and the documents. "starts" runs the unpacked launcher under
an X server of its own from a directory that holds none of the game's files:
the game's frames appear only if the launcher starts it in its data
directory. "lintian" runs Debian's package checker over it.
"""

import argparse
import gzip
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e_harness as e2e  # noqa: E402

RELEASE = "1"

# What the package holds, below its root: each file and whether it is to be
# executable.
FILES = {
    "usr/games/glimworm": True,
    "usr/lib/games/glimworm/glimworm": True,
    "usr/games/glimworm-replay": True,
    "usr/lib/games/glimworm/glimworm-replay": True,
    "usr/share/games/glimworm/level01.lvl": False,
    "usr/share/games/glimworm/title.bmp": False,
    "usr/share/games/glimworm/splath.bmp": False,
    "usr/share/applications/{app_id}.desktop": False,
    "usr/share/icons/hicolor/32x32/apps/{app_id}.png": False,
    "usr/share/metainfo/{app_id}.metainfo.xml": False,
    "usr/share/doc/glimworm/copyright": False,
    "usr/share/doc/glimworm/changelog.Debian.gz": False,
    "usr/share/man/man6/glimworm.6.gz": False,
    "usr/share/man/man6/glimworm-replay.6.gz": False,
}

# Warnings of lintian's that the package keeps, with the reason.
ACCEPTED_LINTIAN_TAGS = {
    # Only an upload to Debian's archive has a bug to close.
    "initial-upload-closes-no-bugs",
}


def run(command, **kwargs):
    done = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        raise e2e.Failure("%s failed (%d): %s%s" % (" ".join(command), done.returncode, done.stdout, done.stderr))
    return done.stdout


def package_path(options):
    architecture = run(["dpkg", "--print-architecture"]).strip()
    return os.path.join(options.work, "glimworm_%s-%s_%s.deb" % (options.version, RELEASE, architecture))


def build(options):
    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    run(["cpack", "-G", "DEB", "--config", os.path.join(options.build_dir, "CPackConfig.cmake"),
         "-B", options.work])
    path = package_path(options)
    e2e.expect(os.path.isfile(path), "CPack made no %s: %s" % (os.path.basename(path), os.listdir(options.work)))
    print("made %s, %d bytes" % (path, os.path.getsize(path)))


def unpacked(options):
    root = os.path.join(options.work, "root-" + options.test)
    shutil.rmtree(root, ignore_errors=True)
    run(["dpkg-deb", "-x", package_path(options), root])
    return root


def desktop_entry(path):
    keys = {}
    with open(path) as f:
        for line in f:
            key, equals, value = line.rstrip("\n").partition("=")
            if equals:
                keys[key] = value
    return keys


def contents(options):
    path = package_path(options)
    fields = {name: run(["dpkg-deb", "-f", path, name]).strip()
              for name in ("Package", "Version", "Architecture", "Section", "Depends", "Maintainer")}
    e2e.expect(fields["Package"] == "glimworm", "package name %r" % fields["Package"])
    e2e.expect(fields["Version"] == "%s-%s" % (options.version, RELEASE), "version %r" % fields["Version"])
    e2e.expect(fields["Section"] == "games", "section %r" % fields["Section"])
    # Computed from the program: the SDL library it links, among the rest.
    e2e.expect("libsdl2-2.0-0" in fields["Depends"] and "libc6" in fields["Depends"],
               "dependencies %r" % fields["Depends"])

    root = unpacked(options)
    wanted = {name.format(app_id=options.app_id): executable for name, executable in FILES.items()}
    found = {}
    for directory, _, names in os.walk(root):
        for name in names:
            full = os.path.join(directory, name)
            found[os.path.relpath(full, root)] = os.access(full, os.X_OK)
    e2e.expect(set(found) == set(wanted), "the package holds %s; missing %s, not wanted %s" % (
        sorted(found), sorted(set(wanted) - set(found)), sorted(set(found) - set(wanted))))
    for name, executable in wanted.items():
        e2e.expect(found[name] == executable, "%s is %sexecutable" % (name, "not " if executable else ""))

    # The installed paths, not the staging directory CPack built it in.
    entry = desktop_entry(os.path.join(root, "usr/share/applications/%s.desktop" % options.app_id))
    e2e.expect(entry.get("Exec") == "/usr/games/glimworm", "the desktop entry starts %r" % entry.get("Exec"))
    e2e.expect(entry.get("Path") == "/usr/share/games/glimworm", "the desktop entry runs in %r" % entry.get("Path"))
    e2e.expect(entry.get("Icon") == options.app_id, "the desktop entry shows the icon %r" % entry.get("Icon"))

    # glimworm-replay's launcher names a recording from where it was started,
    # not from the data directory it runs the program in.
    launcher = os.path.join(root, "usr/games/glimworm-replay")
    asked = subprocess.run([launcher, "info", "no-such.gwrec"], cwd=options.work, capture_output=True, text=True)
    wanted_line = "glimworm-replay: %s was not found\n" % os.path.join(os.path.realpath(options.work), "no-such.gwrec")
    e2e.expect(asked.returncode == 1 and asked.stderr == wanted_line,
               "glimworm-replay info with a relative path gave %d and %r" % (asked.returncode, asked.stderr))

    with open(os.path.join(root, "usr/share/doc/glimworm/copyright")) as f:
        copyright = f.read()
    e2e.expect(copyright.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"),
               "the copyright file is not in Debian's machine-readable format")
    for text in ("Files: platform/font_terminus.cpp", "License: OFL-1.1", "Dimitar Toshkov Zhekov",
                 " SIL OPEN FONT LICENSE Version 1.1", " THE FONT SOFTWARE IS PROVIDED \"AS IS\""):
        e2e.expect(text in copyright, "the copyright file lacks %r" % text)
    with gzip.open(os.path.join(root, "usr/share/doc/glimworm/changelog.Debian.gz"), "rt") as f:
        first = f.readline()
    e2e.expect(first.startswith("glimworm (%s-%s) " % (options.version, RELEASE)), "the changelog starts %r" % first)


def starts(options):
    root = unpacked(options)
    game = e2e.Run("launcher", argparse.Namespace(work=options.work, game=os.path.join(root, "usr/games/glimworm"),
                                                   import_tool=options.import_tool,
                                                   convert_tool=options.convert_tool, probe=options.probe,
                                                   end_within=options.end_within))
    try:
        # The run's directory is empty: the game's files are only where the
        # launcher is to take it.
        game.start_x()
        game.start_game()
        field = (0, 0, e2e.FIELD_WIDTH, e2e.FIELD_HEIGHT)
        game.wait_for_walls(area=field)
        # The running game: the pellet shows and the snake moves.
        e2e.wait_for_pellet(game)
        e2e.heading(game, "running")
        code, _, _ = game.ask_to_end(lambda: game.key("Escape"))
        e2e.expect(code == 0, "exit code %d; standard error: %s" % (code, game.stderr()))
    finally:
        game.stop()


def lintian(options):
    done = subprocess.run(["lintian", "--fail-on", "error,warning", "--suppress-tags",
                           ",".join(sorted(ACCEPTED_LINTIAN_TAGS)), package_path(options)],
                          capture_output=True, text=True)
    print(done.stdout, end="")
    e2e.expect(done.returncode == 0, "lintian finds fault with the package (%d): %s" % (done.returncode, done.stderr))


TESTS = {"build": build, "contents": contents, "starts": starts, "lintian": lintian}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("test", choices=sorted(TESTS))
    parser.add_argument("--work", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--build-dir")
    parser.add_argument("--app-id")
    parser.add_argument("--import-tool")
    parser.add_argument("--convert-tool")
    parser.add_argument("--probe")
    parser.add_argument("--end-within", type=float, default=1.0)
    options = parser.parse_args()
    try:
        TESTS[options.test](options)
    except e2e.Failure as failure:
        print("FAILED package %s: %s" % (options.test, failure))
        return 1
    print("passed package %s" % options.test)
    return 0


if __name__ == "__main__":
    sys.exit(main())
