// The page shows what the desktop shows: a paused frame of the page and of
// the Linux game (built beside it, under an Xvfb of its own), compared pixel
// for pixel.
//
// The two games draw the same picture when they pause at the same step of a
// game that began in the same wall-clock second (the pellet's place comes
// from it). The Linux game is started early in a second and pauses when it
// will; the page's clock is set to that second, and the page presses P
// itself once it shows the step before the Linux game's last, so that it
// pauses after the same step.
//
//     node colours_e2e.js same-picture --linux-game build/release/run/glimworm --xvfb ... --xdotool ...
//                         --import-tool ... --convert-tool ... (and page_e2e.js's options)
//
// Run by hand without --linux-game it says why it does not run.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const h = require("./page_harness");
const { Colours, expect, Sleep } = h;

// How far a Linux screenshot's colour may stray from the page's while it is
// only looked at to know what the game is doing; the comparison is exact.
const Tolerance = 8;

function Near(colour, wanted) {
  return colour.every((value, i) => Math.abs(value - wanted[i]) <= Tolerance);
}

function CountNear(picture, [x0, y0, width, height], wanted) {
  let found = 0;
  for (let y = y0; y < y0 + height; y++) {
    for (let x = x0; x < x0 + width; x++) if (Near(picture.pixel(x, y), wanted)) found++;
  }
  return found;
}

// The pellet's centre: the one pixel of the pellet's blue with blue arms.
function PelletCentre(picture) {
  for (let y = 1; y < h.FIELD_HEIGHT - 1; y++) {
    for (let x = 1; x < h.FIELD_WIDTH - 1; x++) {
      if (h.same(picture.pixel(x, y), Colours.pelletBlue) && picture.pixel(x - 1, y)[2] > 150 &&
          picture.pixel(x + 1, y)[2] > 150) {
        return [x, y];
      }
    }
  }
  return null;
}

// The Linux game on an X server of its own.
class LinuxGame {
  constructor(run) {
    this.run = run;
    this.directory = path.join(run.directory, "linux");
    fs.mkdirSync(this.directory, { recursive: true });
    for (const file of ["level01.lvl", "title.bmp", "splath.bmp"]) {
      fs.copyFileSync(path.join(run.site, file), path.join(this.directory, file));
    }
    this.shots = 0;
  }

  async startX() {
    this.xvfb = childProcess.spawn(this.run.options.xvfb,
                                   ["-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"],
                                   { stdio: ["ignore", "ignore", "ignore", "pipe"] });
    const display = await new Promise((resolve, reject) => {
      let said = "";
      this.xvfb.stdio[3].on("data", (chunk) => {
        said += chunk.toString();
        if (said.endsWith("\n")) resolve(said.trim());
      });
      this.xvfb.on("exit", () => reject(new h.Failure("Xvfb did not start")));
    });
    this.env = { ...process.env, DISPLAY: ":" + display };
  }

  // Starts the game early in a wall-clock second, and gives that second.
  async start() {
    while (Date.now() % 1000 < 50 || Date.now() % 1000 > 250) await Sleep(5);
    const second = Math.floor(Date.now() / 1000);
    this.stderr = fs.openSync(path.join(this.directory, "stderr.txt"), "w");
    this.game = childProcess.spawn(this.run.options.linuxGame, [], {
      cwd: this.directory, env: this.env, stdio: ["ignore", "ignore", this.stderr],
    });
    this.game.on("exit", (code) => { this.exitCode = code; });
    return second;
  }

  x(command) {
    const done = childProcess.spawnSync(command[0], command.slice(1), { env: this.env, maxBuffer: 1 << 24 });
    if (done.status !== 0) throw new h.Failure(command.join(" ") + " failed: " + String(done.stderr).trim());
    return done.stdout;
  }

  // A screenshot of the whole screen, kept as PNG and read as RGB.
  shot(label) {
    if (this.exitCode !== undefined) {
      throw new h.Failure("the Linux game ended with " + this.exitCode + ": " +
                          fs.readFileSync(path.join(this.directory, "stderr.txt"), "utf8"));
    }
    this.shots += 1;
    const file = path.join(this.directory, String(this.shots).padStart(2, "0") + "-" + label + ".png");
    this.x([this.run.options.importTool, "-window", "root", file]);
    const rgb = this.x([this.run.options.convertTool, file, "-depth", "8", "rgb:-"]);
    expect(rgb.length === 640 * 480 * 3, "the Linux screen is not 640 x 480: " + rgb.length + " bytes");
    return new h.Picture(640, 480, new Uint8Array(rgb), file);
  }

  async waitForShot(what, wanted) {
    const deadline = Date.now() + 30000;
    for (;;) {
      const picture = this.shot("linux");
      if (wanted(picture)) return picture;
      if (Date.now() > deadline) throw new h.Failure("the Linux game: " + what + " never happened");
      await Sleep(50);
    }
  }

  // Lets the game run, pauses it, and returns the paused screen once two
  // screenshots in a row show the same.
  async pausedScreen() {
    await this.waitForShot("the running game", (picture) =>
      CountNear(picture, h.WALL_AREA, Colours.wallFill) > 0 && picture.heads().length === 1);
    this.x([this.run.options.xdotool, "key", "p"]);
    let last = null;
    return this.waitForShot("the pause", (picture) => {
      const paused = CountNear(picture, h.PAUSE_AREA, Colours.pauseText) > 20;
      const same = paused && last !== null && last.sameRows(picture, 0, 480);
      last = paused ? picture : null;
      return same;
    });
  }

  stop() {
    if (this.game && this.exitCode === undefined) this.game.kill("SIGKILL");
    if (this.xvfb) this.xvfb.kill("SIGTERM");
    if (this.stderr !== undefined) fs.closeSync(this.stderr);
  }
}

// The page's side, run in the page before its script: the wall clock set to
// the Linux game's second at the moment the page starts, and P pressed as
// soon as the canvas shows the head at `head`.
function PageSide({ second, head }) {
  const realNow = Date.now.bind(Date);
  const shift = second * 1000 + 100 - realNow();
  Date.now = () => realNow() + shift;
  window.glimwormPressed = false;
  window.glimwormTiming = (what) => {
    if (what !== "shown" || window.glimwormPressed) return;
    const canvas = document.getElementById("screen");
    const area = canvas.getContext("2d").getImageData(head[0] - 1, head[1] - 1, 3, 3).data;
    const green = (i) => area[i * 4] <= 8 && area[i * 4 + 1] >= 247 && area[i * 4 + 2] <= 8;
    if (![1, 3, 4, 5, 7].every(green)) return;
    window.glimwormPressed = true;
    for (const type of ["keydown", "keyup"]) window.dispatchEvent(new KeyboardEvent(type, { code: "KeyP", key: "p" }));
  };
}

// The page paused after the step whose head is at `head`, or null when it
// went past that step before its P was taken (a loaded machine).
async function PausedPage(run, second, head) {
  const before = [head[0] + 5, head[1] + 5];  // the snake starts up and to the left
  await run.open({ initScript: { content: "(" + PageSide + ")(" + JSON.stringify({ second, head: before }) + ")" } });
  await run.waitFor("the page's P", () => run.page.evaluate(() => window.glimwormPressed), 30);
  let last = null;
  const paused = await run.waitFor("the page's pause", async () => {
    await run.checkRunning();
    const picture = await run.canvas("paused");
    const same = last !== null && last.sameRows(picture, 0, 480) && CountNear(picture, h.PAUSE_AREA, Colours.pauseText) > 20;
    last = picture;
    return same ? picture : null;
  }, 30);
  await run.shot("paused");
  // Looked for in the screen's colours, so that a page of other colours
  // still pauses and shows how it differs.
  const found = paused.onScreen().heads();
  return found.length === 1 && found[0][0] === head[0] && found[0][1] === head[1] ? paused : null;
}

async function TestSamePicture(run) {
  run.layOut();
  const linux = new LinuxGame(run);
  try {
    await linux.startX();
    for (let attempt = 1; ; attempt++) {
      const second = await linux.start();
      const screen = await linux.pausedScreen();
      const heads = screen.heads();
      expect(heads.length === 1, "one head expected on the Linux screen, found " + JSON.stringify(heads));
      let page = null;
      for (let tries = 0; tries < 5 && page === null; tries++) {
        await run.stop();
        page = await PausedPage(run, second, heads[0]);
      }
      expect(page !== null, "the page never paused after the Linux game's step");
      // The Linux game may have read its clock in the next second after all.
      const pellets = [PelletCentre(screen), PelletCentre(page)];
      if (JSON.stringify(pellets[0]) !== JSON.stringify(pellets[1]) && attempt < 6) {
        console.log("the pellets lie at " + JSON.stringify(pellets) + ": the Linux game began in another second");
        linux.game.kill("SIGKILL");
        await Sleep(100);
        continue;
      }
      let wrong = 0;
      const first = [];
      for (let y = 0; y < 480; y++) {
        for (let x = 0; x < 640; x++) {
          if (h.same(page.pixel(x, y), screen.pixel(x, y))) continue;
          if (++wrong <= 10) first.push("(" + x + ", " + y + ") " + page.pixel(x, y) + " against " + screen.pixel(x, y));
        }
      }
      console.log("the page's paused frame against the Linux screen's (" + screen.name + "): " + wrong +
                  " pixels differ" + (first.length ? ": " + first.join("; ") : ""));
      expect(wrong === 0, wrong + " pixels of the page differ from the Linux game's");
      return;
    }
  } finally {
    linux.stop();
  }
}

const options = process.argv.slice(2);
if (!options.includes("--linux-game")) {
  console.log("SKIPPED: no Linux game to compare the page with: give --linux-game (build/release/run/glimworm, " +
              "which scripts/test builds before the page)");
  process.exit(0);
}
const game = options[options.indexOf("--linux-game") + 1];
if (!fs.existsSync(game)) {
  console.log("FAILED: the Linux game " + game + " is not built: build build/release first, as scripts/test does");
  process.exit(1);
}

h.Main({ "same-picture": TestSamePicture });
