// What the browser tests share: the real page in a real Chromium.
//
// Each test lays out a site of its own (the built page, script and
// WebAssembly, with the test's own level and pictures made by the build
// machine's tools), serves it from a port that the system chooses, and opens
// it in a headless Chromium with a profile of its own. Keys come from
// Chromium's own input, pictures are read from the page's canvas (the
// colours the game drew, as the 16-bit screen shows them) and screenshots of the whole page are kept as PNG
// in the test's directory for a look afterwards.
//
//     node page_e2e.js TEST --site ... --level-tool ... --pictures-tool ...
//                           --data ... --level ... --web-address-header ... --work ...
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require("playwright-core");

const FIELD_WIDTH = 640, FIELD_HEIGHT = 441;
const SCREEN_WIDTH = 640, SCREEN_HEIGHT = 480;

// The 16-bit screen's colour for an exact one, as the Linux game shows it
// and the page's canvas too: red and blue keep their top 5 bits and green
// its top 6, and SDL widens them back to 8: red and blue to v * 255 / 31,
// green by its top and low three bits apart, each v * 255 / 63; each part
// rounded down.
function OnScreen([r, g, b]) {
  const widen5 = (v) => Math.floor((v >> 3) * 255 / 31);
  const widen6 = (v) => Math.floor((v & 0xe0) / 4 * 255 / 63) + Math.floor(((v >> 2) & 7) * 255 / 63);
  return [widen5(r), widen6(g), widen5(b)];
}

// The game's colours as the page's canvas shows them.
const Colours = {
  black: [0, 0, 0],
  green: OnScreen([0, 255, 0]),
  pelletBlue: OnScreen([0, 0, 255]),
  pelletArms: [OnScreen([0, 0, 221]), OnScreen([0, 0, 187])],
  wallEdge: OnScreen([128, 128, 128]),
  wallFill: OnScreen([192, 192, 192]),
  banner: OnScreen([255, 255, 50]),
  pauseText: OnScreen([200, 200, 0]),
  // Exact: the expected status bar is drawn in it, then shown as the screen would.
  statusText: [255, 231, 52],
};
// The centre, the four arms and the satellite's four places, from the centre.
const PELLET_PLACES = [[0, 0], [-1, 0], [1, 0], [0, 1], [0, -1], [-5, 0], [0, -5], [5, 0], [0, 5]];
// Where the game writes the banner and "Pause": x, y, width, height.
const BANNER_AREA = [200, 200, 26 * 8, 16];
const PAUSE_AREA = [293, 235, 5 * 8, 16];
// Where the test level has walls.
const WALL_AREA = [450, 50, 105, 5];

// The built site's files that every test's site has; the data files are
// the test's own.
const SiteFiles = ["index.html", "page.css", "page.js", "glimworm.js", "glimworm.wasm", "glimworm.webmanifest", "glimworm-sw.js",
                   "icon-32.png", "icon-192.png", "icon-512.png"];

class Failure extends Error {}

function expect(condition, message) {
  if (!condition) throw new Failure(message);
}

function same(colour, wanted) {
  return colour[0] === wanted[0] && colour[1] === wanted[1] && colour[2] === wanted[2];
}

// A picture as rows of RGB pixels: the canvas, a screenshot or a BMP file.
class Picture {
  constructor(width, height, rgb, name) {
    this.width = width;
    this.height = height;
    this.rgb = rgb;
    this.name = name;
  }
  pixel(x, y) {
    const at = (y * this.width + x) * 3;
    return [this.rgb[at], this.rgb[at + 1], this.rgb[at + 2]];
  }
  count(area, wanted) {
    const [x0, y0, w, h] = area;
    let found = 0;
    for (let y = y0; y < y0 + h; y++) {
      for (let x = x0; x < x0 + w; x++) if (same(this.pixel(x, y), wanted)) found++;
    }
    return found;
  }
  // The picture in the 16-bit screen's colours.
  onScreen() {
    const rgb = new Uint8Array(this.rgb.length);
    for (let at = 0; at < rgb.length; at += 3) rgb.set(OnScreen(this.rgb.subarray(at, at + 3)), at);
    return new Picture(this.width, this.height, rgb, this.name);
  }
  rows(top, bottom) {
    return this.rgb.subarray(top * this.width * 3, bottom * this.width * 3);
  }
  sameRows(other, top, bottom) {
    return Buffer.compare(Buffer.from(this.rows(top, bottom)), Buffer.from(other.rows(top, bottom))) === 0;
  }
  greens() {
    const found = new Set();
    for (let y = 0; y < FIELD_HEIGHT; y++) {
      for (let x = 0; x < this.width; x++) if (same(this.pixel(x, y), Colours.green)) found.add(y * this.width + x);
    }
    return found;
  }
  // The snake's head: a plus of five green pixels, the body's dots alone.
  heads() {
    const greens = this.greens();
    const heads = [];
    for (const at of greens) {
      const x = at % this.width, y = Math.floor(at / this.width);
      if (greens.has(at - 1) && greens.has(at + 1) && greens.has(at - this.width) && greens.has(at + this.width)) {
        heads.push([x, y]);
      }
    }
    return heads.sort((a, b) => a[1] - b[1] || a[0] - b[0]);
  }
}

// A BMP file of 24 bits a pixel, as the build's tools write them.
function ReadBmp(file) {
  const bytes = fs.readFileSync(file);
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const rawHeight = bytes.readInt32LE(22);
  const bits = bytes.readUInt16LE(28);
  if (bits !== 24) throw new Failure(file + " has " + bits + " bits a pixel, not 24");
  const height = Math.abs(rawHeight);
  const stride = Math.ceil((width * 3) / 4) * 4;
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; y++) {
    const row = rawHeight > 0 ? height - 1 - y : y;
    for (let x = 0; x < width; x++) {
      const at = offset + row * stride + x * 3;
      rgb.set([bytes[at + 2], bytes[at + 1], bytes[at]], (y * width + x) * 3);
    }
  }
  return new Picture(width, height, rgb, file);
}

// A PNG file of 8 bits a channel (RGB or RGBA), as Chromium's screenshots are.
function ReadPng(bytes, name) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) {
        throw new Failure(name + ": a PNG of a kind these tests do not read");
      }
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = new Uint8Array(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? rows[y * stride + i - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[y * stride + i] = value & 0xff;
    }
  }
  const rgb = new Uint8Array(width * height * 3);
  for (let i = 0, j = 0; i < rows.length; i += channels, j += 3) rgb.set(rows.subarray(i, i + 3), j);
  return new Picture(width, height, rgb, name);
}

// A static file server for one folder, on a port the system chooses. Files
// named in `failing` answer with a server error, as a broken host would;
// `answer` may take any request first.
function Serve(folder, failing, answer = null) {
  const types = { ".html": "text/html", ".css": "text/css", ".js": "text/javascript", ".wasm": "application/wasm", ".png": "image/png",
                  ".webmanifest": "application/manifest+json" };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname).replace(/^\/+/, "") ||
                 "index.html";
    if (answer !== null && answer(name, request, response)) return;
    if (failing.includes(name)) {
      response.writeHead(500, { "Content-Type": "text/plain" });
      response.end("failing on purpose");
      return;
    }
    const file = path.join(folder, path.basename(name));
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404, { "Content-Type": "text/plain" });
        response.end("not here");
        return;
      }
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                                "Content-Length": bytes.length, "Cache-Control": "no-store" });
      response.end(bytes);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// The arguments every browser test starts Chromium with.
const ChromiumArguments = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                           "--disable-component-update", "--disable-sync"];

function ChromiumPath() {
  for (const folder of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Failure("no chromium on the path");
}

function Sleep(milliseconds) {
  return new Promise((resolve) => setTimeout(resolve, milliseconds));
}

// One test: its directory and site, its server, its browser and its page.
class Run {
  constructor(name, options) {
    this.name = name;
    this.options = options;
    this.directory = path.join(options.work, name);
    this.site = path.join(this.directory, "site");
    this.shots = 0;
    this.failing = [];
    fs.rmSync(this.directory, { recursive: true, force: true });
    fs.mkdirSync(this.site, { recursive: true });
  }

  tool(command) {
    const done = childProcess.spawnSync(command[0], command.slice(1), { encoding: "utf8" });
    if (done.status !== 0) throw new Failure(command.join(" ") + " failed: " + done.stderr);
  }

  // The site: the built page with the test's own data files.
  layOut({ title = true, level = true } = {}) {
    for (const file of SiteFiles) fs.copyFileSync(path.join(this.options.site, file), path.join(this.site, file));
    const o = this.options;
    if (level) this.tool([o.levelTool, "compile", o.level, path.join(this.site, "level01.lvl")]);
    for (const picture of title ? ["title", "splath"] : ["splath"]) {
      this.tool([o.picturesTool, path.join(o.data, picture + ".picture"), path.join(this.site, picture + ".bmp")]);
    }
  }

  // `browser` adds to the context's options (a phone's touch and device
  // pixels, JavaScript off); `answer(name, request, response)` may answer a
  // request itself, returning true when it has; `at` follows the site's
  // address (a fragment such as "#replay=...").
  async open({ width = SCREEN_WIDTH, height = SCREEN_HEIGHT, initScript = null, browser = {}, answer = null,
               at = "" } = {}) {
    this.server = await Serve(this.site, this.failing, answer);
    this.address = "http://127.0.0.1:" + this.server.address().port + "/";
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), "glimworm-chromium-"));
    this.context = await chromium.launchPersistentContext(this.profile, {
      executablePath: ChromiumPath(), headless: true, args: ChromiumArguments, viewport: { width, height }, ...browser,
    });
    this.page = this.context.pages()[0] || (await this.context.newPage());
    this.console = [];
    this.page.on("console", (message) => this.console.push(message.text()));
    this.page.on("pageerror", (error) => this.console.push("page error: " + error.message));
    if (initScript !== null) await this.page.addInitScript(initScript);
    await this.page.goto(this.address + at);
  }

  // What the page says of the game: "loading", "stalled", "running",
  // "ended" or "failed".
  async state() {
    return this.page.evaluate(() => document.documentElement.dataset.glimworm || "");
  }

  async line() {
    return this.page.evaluate(() => {
      const line = document.getElementById("line");
      return line.hidden ? "" : line.innerText.trim();
    });
  }

  async checkRunning() {
    const state = await this.state();
    if (state !== "running" && state !== "loading" && state !== "") {
      throw new Failure("the game is " + state + ": \"" + (await this.line()) + "\"; console: " +
                        this.console.join(" | "));
    }
  }

  // The canvas's pixels, exactly as the game's picture put them there.
  async canvas(label) {
    const base64 = await this.page.evaluate(() => {
      const canvas = document.getElementById("screen");
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      let text = "";
      for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
      return btoa(text);
    });
    return new Picture(SCREEN_WIDTH, SCREEN_HEIGHT, new Uint8Array(Buffer.from(base64, "base64")), label);
  }

  // A screenshot of the whole page, kept as PNG.
  async shot(label) {
    this.shots += 1;
    const file = path.join(this.directory, String(this.shots).padStart(2, "0") + "-" + label + ".png");
    const bytes = await this.page.screenshot({ path: file });
    return ReadPng(bytes, file);
  }

  async key(name) {
    await this.page.keyboard.press(name);
  }

  // Polls `look` (which returns a value or null) until it gives a value.
  async waitFor(what, look, seconds = 10) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const found = await look();
      if (found !== null && found !== undefined && found !== false) return found;
      if (Date.now() > deadline) throw new Failure(what + " never happened");
      await Sleep(30);
    }
  }

  // Waits until the game runs: the level's walls on the canvas where the
  // test level has some, the pellet and the snake's head. The set-up frame
  // shows the walls a frame before the first running frame draws the others.
  async waitForWalls() {
    return this.waitFor("the running game's walls, pellet and head on the canvas", async () => {
      await this.checkRunning();
      const picture = await this.canvas("walls");
      const running = picture.count(WALL_AREA, Colours.wallFill) > 0 &&
                      picture.count([0, 0, FIELD_WIDTH, FIELD_HEIGHT], Colours.pelletBlue) > 0 &&
                      picture.heads().length === 1;
      return running ? picture : null;
    });
  }

  async stop() {
    if (this.context) await this.context.close().catch(() => {});
    if (this.server) this.server.close();
    // The browser may still be writing its caches as it goes.
    if (this.profile) fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

// The test level's walls as the level tool draws them.
function RenderedLevel(run) {
  const file = path.join(run.directory, "expected-walls.bmp");
  run.tool([run.options.levelTool, "render", path.join(run.site, "level01.lvl"), file]);
  return ReadBmp(file).onScreen();
}

// The status bar as it should look: the shipped picture with the counters
// written on it in the game's font.
function StatusBar(run, texts, name) {
  let description = fs.readFileSync(path.join(run.options.data, "title.picture"), "utf8");
  const hex = (c) => c.map((v) => v.toString(16).padStart(2, "0")).join("");
  for (const [x, text] of texts) {
    description += "\ntext " + x + " 12 #" + hex(Colours.statusText) + " on #000000 \"" + text + "\"\n";
  }
  const source = path.join(run.directory, name + ".picture");
  fs.writeFileSync(source, description);
  const file = path.join(run.directory, name + ".bmp");
  run.tool([run.options.picturesTool, source, file]);
  return ReadBmp(file).onScreen();
}

function WebAddress(run) {
  const header = fs.readFileSync(run.options.webAddressHeader, "utf8");
  return /WebAddress\[32\]\s*=\s*"([^"]*)"/.exec(header)[1];
}

function BarDifferences(screen, bar) {
  let wrong = 0;
  for (let y = 0; y < 39; y++) {
    for (let x = 0; x < 640; x++) if (!same(screen.pixel(x, FIELD_HEIGHT + y), bar.pixel(x, y))) wrong++;
  }
  return wrong;
}

function Head(picture, label) {
  const found = picture.heads();
  if (found.length !== 1) throw new Failure("one head expected in " + label + ", found " + JSON.stringify(found));
  return found[0];
}

// The head's direction from one position to a later one: -1, 0 or 1 each way.
function StepBetween(first, later) {
  const dx = later[0] - first[0], dy = later[1] - first[1];
  return [Math.sign(dx), Math.sign(dy)];
}

// Where the head goes once a turn asked for by a key has been taken. A turn
// between two looks may still add up to a step along one axis (from the
// diagonal start, k steps up and to the left and then k to the right look
// like a way straight up), so a way counts once the next look shows it again.
async function HeadingAfterATurn(run, label, before, seconds = 10) {
  const deadline = Date.now() + seconds * 1000;
  // A look without exactly one head (the pellet's satellite may stand on
  // it for a frame) is passed over until the deadline.
  const look = async (name) => {
    for (;;) {
      const found = (await run.canvas(name)).heads();
      if (found.length === 1) return found[0];
      if (Date.now() > deadline) throw new Failure("one head expected in " + name + ", found " + JSON.stringify(found));
      await Sleep(20);
    }
  };
  let first = await look(label);
  let candidate = null;
  for (;;) {
    await Sleep(150);
    const later = await look(label + "-later");
    const moved = StepBetween(first, later);
    if (Date.now() > deadline) return { moved, first, later };
    const alongOneAxis = (moved[0] === 0) !== (moved[1] === 0);
    if (alongOneAxis && (moved[0] !== before[0] || moved[1] !== before[1])) {
      if (candidate !== null && candidate.moved[0] === moved[0] && candidate.moved[1] === moved[1]) {
        return { moved, first: candidate.first, later };
      }
      candidate = { moved, first };
    } else {
      candidate = null;
    }
    first = later;
  }
}

function ParseOptions(tests) {
  const options = {};
  const argv = process.argv.slice(2);
  const test = argv.shift();
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith("--") || i + 1 >= argv.length) throw new Error("bad option " + argv[i]);
    options[argv[i].slice(2).replace(/-([a-z])/g, (_, c) => c.toUpperCase())] = argv[i + 1];
  }
  if (!(test in tests)) throw new Error("no test " + test + "; the tests: " + Object.keys(tests).join(" "));
  return { test, options };
}

// Runs the one test of `tests` named on the command line.
async function Main(tests) {
  const { test, options } = ParseOptions(tests);
  const run = new Run(test, options);
  let code = 0;
  try {
    await tests[test](run);
    console.log("PASSED " + test);
  } catch (error) {
    console.log("FAILED " + test + ": " + (error instanceof Failure ? error.message : error.stack) +
                " (screenshots in " + run.directory + ")");
    if (run.console && run.console.length) console.log("the page's console: " + run.console.join(" | "));
    if (run.page) await run.shot("at-the-failure").catch(() => {});
    code = 1;
  } finally {
    await run.stop();
  }
  process.exit(code);
}

module.exports = {
  FIELD_WIDTH, FIELD_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT, OnScreen, Colours, PELLET_PLACES, BANNER_AREA, PAUSE_AREA,
  WALL_AREA, SiteFiles, Failure, expect, same, Picture, ReadBmp, ReadPng, Serve, ChromiumArguments, ChromiumPath, Sleep, Run,
  RenderedLevel, StatusBar, WebAddress, BarDifferences, Head, StepBetween, HeadingAfterATurn, Main,
};
