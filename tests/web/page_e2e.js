// The game's page in a real Chromium: what it shows (the banner, the walls,
// the pellet, the moving snake, the status bar), the keys it answers
// (arrows, P, Escape, F12) and the keys it keeps from the page, a gamepad
// (a scripted navigator.getGamepads), the focus, the message box of a
// missing title picture, the end and the new game, the picture's scale and
// place on pages of other sizes, and the one line the page gives when
// something keeps the game from running.
//
//     node page_e2e.js TEST (the options of page_harness.Main)
"use strict";

const h = require("./page_harness");
const { Colours, expect, Sleep } = h;

// The banner shows for a few frames only: a watcher that runs at every
// animation frame keeps the first canvas that shows it.
function CatchTheBanner() {
  const [x, y, width, height] = [200, 200, 208, 16];
  window.glimwormBanner = null;
  function look() {
    const canvas = document.getElementById("screen");
    if (canvas !== null && window.glimwormBanner === null) {
      const context = canvas.getContext("2d");
      const area = context.getImageData(x, y, width, height).data;
      for (let i = 0; i < area.length; i += 4) {
        if (area[i] === 255 && area[i + 1] === 254 && area[i + 2] === 49) {  // the banner's (255, 255, 50) on screen
          const all = context.getImageData(0, 0, canvas.width, canvas.height).data;
          let text = "";
          for (let j = 0; j < all.length; j += 4) text += String.fromCharCode(all[j], all[j + 1], all[j + 2]);
          window.glimwormBanner = btoa(text);
          return;
        }
      }
    }
    requestAnimationFrame(look);
  }
  requestAnimationFrame(look);
}

async function TestBannerThenWallsAndPellet(run) {
  run.layOut();
  await run.open({ initScript: CatchTheBanner });
  const caught = await run.waitFor("the banner", () => run.page.evaluate(() => window.glimwormBanner));
  const banner = new h.Picture(640, 480, new Uint8Array(Buffer.from(caught, "base64")), "banner");
  expect(banner.count(h.BANNER_AREA, Colours.banner) > 100, "the banner is not written at (200, 200)");
  expect(banner.count([0, 0, h.FIELD_WIDTH, h.FIELD_HEIGHT], Colours.wallFill) === 0, "walls show with the banner");

  const running = await run.waitForWalls();
  await run.shot("running");
  expect(running.count(h.BANNER_AREA, Colours.banner) === 0, "the banner is still there with the walls");
  // Every wall pixel where the level tool draws one, and none elsewhere
  // (the snake and the pellet aside), in their colours on screen.
  const walls = h.RenderedLevel(run);
  const blues = [];
  for (let y = 0; y < h.FIELD_HEIGHT; y++) {
    for (let x = 0; x < h.FIELD_WIDTH; x++) if (h.same(running.pixel(x, y), Colours.pelletBlue)) blues.push([x, y]);
  }
  const pelletPlaces = new Set();
  for (const [x, y] of blues) for (const [dx, dy] of h.PELLET_PLACES) pelletPlaces.add((y + dy) * 640 + x + dx);
  const drawnOver = [Colours.pelletBlue, Colours.green, ...Colours.pelletArms];
  let wrong = 0;
  for (let y = 0; y < h.FIELD_HEIGHT; y++) {
    for (let x = 0; x < h.FIELD_WIDTH; x++) {
      const wanted = walls.pixel(x, y), seen = running.pixel(x, y);
      const isWall = h.same(wanted, Colours.wallEdge) || h.same(wanted, Colours.wallFill);
      const over = drawnOver.some((c) => h.same(seen, c)) ||
                   (pelletPlaces.has(y * 640 + x) && h.same(seen, Colours.black));
      if (isWall && !h.same(seen, wanted) && !over) wrong++;
      if (!isWall && (h.same(seen, Colours.wallEdge) || h.same(seen, Colours.wallFill))) wrong++;
    }
  }
  expect(wrong === 0, wrong + " pixels of the walls differ from the level's");
  expect(blues.length > 0, "no pellet on the field");
}

// The pellet lies where the wall clock's second puts it: the page's clock is
// set to a second of the test's choosing, and the pellet's centre is where
// the game's placement puts it for that second.
async function TestPelletWhereTheSecondPutsIt(run) {
  run.layOut({ level: false });
  const second = 1700000000;
  await run.open({
    initScript: `(() => { const now = ${second} * 1000 + 250; Date.now = () => now; })()`,
  });
  const running = await run.waitFor("the pellet", async () => {
    await run.checkRunning();
    const picture = await run.canvas("pellet");
    return picture.count([0, 0, h.FIELD_WIDTH, h.FIELD_HEIGHT], Colours.pelletBlue) > 0 ? picture : null;
  });
  await run.shot("pellet");
  // The placement: the generator seeded with the second, one draw for the
  // column (127 of them) and one for the row (87), each taken modulo.
  let state = second >>> 0;
  const draw = () => {
    state = (Math.imul(state, 214013) + 2531011) >>> 0;
    return (state >>> 16) & 0x7fff;
  };
  const cx = draw() % 127, cy = draw() % 87;
  const blues = [];
  for (let y = 0; y < h.FIELD_HEIGHT; y++) {
    for (let x = 0; x < h.FIELD_WIDTH; x++) if (h.same(running.pixel(x, y), Colours.pelletBlue)) blues.push([x, y]);
  }
  const atTheCentre = blues.some(([x, y]) => x === cx * 5 && y === cy * 5);
  expect(atTheCentre, "the pellet's blue is at " + JSON.stringify(blues) + ", not at the cell (" + cx + ", " + cy +
         ") that the second " + second + " gives");
}

async function TestSnakeMoves(run) {
  run.layOut();
  await run.open();
  await run.waitForWalls();
  const start = Date.now();
  const first = await run.canvas("snake");
  const a = first.heads();
  expect(a.length === 1, "one head expected, found " + JSON.stringify(a));
  // A later look with one head, once it has moved (a loaded machine may
  // hold the game back for a while; the pellet's satellite may stand on
  // the head for a frame).
  await Sleep(300);
  const second = await run.waitFor("the head moving", async () => {
    const later = await run.canvas("snake-later");
    const heads = later.heads();
    return heads.length === 1 && (heads[0][0] !== a[0][0] || heads[0][1] !== a[0][1]) ? later : null;
  });
  const seconds = (Date.now() - start) / 1000;
  const b = second.heads();
  const [[ax, ay]] = a, [[bx, by]] = b;
  expect(ax % 5 === 0 && ay % 5 === 0 && bx % 5 === 0 && by % 5 === 0, "heads off the grid: " + JSON.stringify([a, b]));
  // Up and to the left, one cell a step, at most a step every 40 ms.
  const steps = ax - bx;
  expect(steps > 0 && ay - by === steps, "the head went from " + a[0] + " to " + b[0]);
  expect(steps <= 5 * (Math.floor(seconds / 0.04) + 1), "the head moved too fast: " + steps + " pixels in " + seconds + " s");
}

async function TestStatusTextsAfterTheFirstStep(run) {
  run.layOut();
  await run.open();
  await run.waitForWalls();
  const screen = await run.canvas("status");
  await run.shot("status");
  // The first step leaves the field (a life lost), then writes the score,
  // the lives and the web address; a pellet met on the way makes the score 2.
  let best = null;
  for (const score of ["1", "2"]) {
    const bar = h.StatusBar(run, [[83, score], [213, "10"], [375, h.WebAddress(run)]], "status-with-score-" + score);
    const wrong = h.BarDifferences(screen, bar);
    best = best === null ? wrong : Math.min(best, wrong);
  }
  expect(best === 0, best + " pixels of the status bar differ from the picture with its texts");
}

async function TestArrowKeysTurnTheSnake(run) {
  run.layOut();
  await run.open();
  await run.waitForWalls();
  // Each turn from the direction the one before left; the snake starts up
  // and to the left. The keypad's arrows with NumLock off turn it too.
  const turns = [["ArrowRight", [1, 0]], ["ArrowDown", [0, 1]], ["ArrowLeft", [-1, 0]], ["ArrowUp", [0, -1]],
                 ["Numpad6", [1, 0]], ["Numpad2", [0, 1]]];
  let before = [-1, -1];
  for (const [key, direction] of turns) {
    if (key.startsWith("Numpad")) await KeypadArrow(run, key);
    else await run.key(key);
    const { moved, first, later } = await h.HeadingAfterATurn(run, "after-" + key, before);
    expect(moved[0] === direction[0] && moved[1] === direction[1],
           "after " + key + " the head went from " + first + " to " + later);
    before = moved;
  }
}

// A keypad key with NumLock off, as a keyboard sends it: the keypad's place,
// the arrow's meaning.
async function KeypadArrow(run, code) {
  const arrows = { Numpad8: ["ArrowUp", 38], Numpad2: ["ArrowDown", 40], Numpad4: ["ArrowLeft", 37],
                   Numpad6: ["ArrowRight", 39] };
  const [key, keyCode] = arrows[code];
  const session = await run.context.newCDPSession(run.page);
  for (const type of ["rawKeyDown", "keyUp"]) {
    await session.send("Input.dispatchKeyEvent", { type, code, key, windowsVirtualKeyCode: keyCode, location: 3 });
  }
  await session.detach();
}

async function TestPPausesAndResumes(run) {
  run.layOut();
  await run.open();
  await run.waitForWalls();
  await run.key("p");
  const paused = await run.waitFor("\"Pause\" at (293, 235)", async () => {
    const picture = await run.canvas("paused");
    return picture.count(h.PAUSE_AREA, Colours.pauseText) > 20 ? picture : null;
  });
  await run.shot("paused");
  await Sleep(400);
  const still = await run.canvas("still-paused");
  expect(paused.sameRows(still, 0, 480), "the canvas changed during the pause");
  await run.key("p");
  await run.waitFor("the game going on after the second P", async () => {
    const resumed = await run.canvas("resumed");
    return !resumed.sameRows(still, 0, h.FIELD_HEIGHT) && resumed.count(h.PAUSE_AREA, Colours.pauseText) > 20;
  });
}

// A key that ends the game: the canvas goes black, the page says so and
// offers a new game, which starts from the banner again.
async function EndsWithAKey(run, key) {
  run.layOut();
  await run.open();
  await run.waitForWalls();
  const asked = Date.now();
  await run.key(key);
  await run.waitFor("the end of the game", async () => (await run.state()) === "ended", 5);
  const seconds = (Date.now() - asked) / 1000;
  console.log("ended " + seconds.toFixed(3) + " s after " + key);
  expect(seconds < 1.5, "the game ended " + seconds + " s after " + key);
  const line = await run.line();
  expect(/Glimworm has ended\./.test(line) && /Play again/.test(line), "the page says: \"" + line + "\"");
  // Black, and black it stays: the game's last picture does not come back.
  await Sleep(200);
  await run.shot("ended");
  const ended = await run.canvas("ended");
  expect(ended.count([0, 0, 640, 480], Colours.black) === 640 * 480, "the canvas is not black at the end");
  // The button has the focus: Enter starts a new game.
  await run.key("Enter");
  await run.waitFor("the second game", async () =>
    (await run.page.evaluate(() => document.documentElement.dataset.glimwormRuns)) === "2" &&
    (await run.state()) === "running");
  await run.waitForWalls();
  expect((await run.line()) === "", "the line stays with the new game");
  await run.shot("played-again");
}

async function TestEscapeEndsTheGame(run) {
  await EndsWithAKey(run, "Escape");
}

async function TestF12EndsTheGame(run) {
  await EndsWithAKey(run, "F12");
}

// Focus lost, in the two ways a page loses it: its window blurred (another
// tab in front) and the page hidden. No frames run meanwhile; back in front,
// the game goes on with its walls, snake and status bar intact. The game
// may end the frame it has begun when the focus goes, later on a loaded
// machine: it stands still once two looks half a second apart are the
// same, which a game whose frames go on never gives.
async function AwayAndBack(run, label, away, back) {
  await away();
  const still = await run.waitFor("the game standing still without the focus (" + label + ")", async () => {
    const gone = await run.canvas(label + "-away");
    await Sleep(500);
    const later = await run.canvas(label + "-still-away");
    return gone.sameRows(later, 0, 480) ? later : null;
  });
  await back();
  const returned = await run.waitFor("the game going on with the focus back (" + label + ")", async () => {
    const picture = await run.canvas(label + "-back");
    return !picture.sameRows(still, 0, h.FIELD_HEIGHT) ? picture : null;
  });
  await run.shot(label + "-back");
  expect(returned.count(h.WALL_AREA, Colours.wallFill) > 0, "the walls are gone after the focus came back");
  expect(returned.heads().length === 1, "no head after the focus came back");
  // The status bar as it was, but for the score and the lives, which the
  // game may have changed meanwhile.
  const counters = [[83, 453, 10 * 8, 16], [213, 453, 10 * 8, 16]];
  let changed = 0;
  for (let y = h.FIELD_HEIGHT; y < 480; y++) {
    for (let x = 0; x < 640; x++) {
      const inCounter = counters.some(([cx, cy, cw, ch]) => x >= cx && x < cx + cw && y >= cy && y < cy + ch);
      if (!inCounter && !h.same(returned.pixel(x, y), still.pixel(x, y))) changed++;
    }
  }
  expect(changed === 0, changed + " pixels of the status bar changed while the focus was away and back");
}

async function TestFocusLossStopsTheFrames(run) {
  run.layOut();
  await run.open();
  await run.waitForWalls();
  // Playwright lets every page think it has the focus; here the window's
  // focus is the browser's own again.
  const session = await run.context.newCDPSession(run.page);
  await session.send("Emulation.setFocusEmulationEnabled", { enabled: false });
  await run.page.bringToFront();
  await run.waitFor("the page's focus", () => run.page.evaluate(() => document.hasFocus()));
  const other = await run.context.newPage();
  await AwayAndBack(run, "blurred",
    async () => {
      await other.bringToFront();
      await run.waitFor("the window blurred", async () => !(await run.page.evaluate(() => document.hasFocus())));
    },
    () => run.page.bringToFront());
  // Headless Chromium shows every tab, so the page is hidden here as a
  // browser hides it: document.hidden and a visibilitychange event.
  await AwayAndBack(run, "hidden",
    () => run.page.evaluate(() => {
      Object.defineProperty(document, "hidden", { get: () => true, configurable: true });
      Object.defineProperty(document, "visibilityState", { get: () => "hidden", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }),
    () => run.page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event("visibilitychange"));
    }));
  await session.detach();
}

// The arrows and the space keep the page where it is, even a page that
// could scroll.
async function TestKeysDoNotScroll(run) {
  run.layOut();
  await run.open({ width: 640, height: 480 });
  await run.waitForWalls();
  await run.page.evaluate(() => {
    const tall = document.createElement("div");
    tall.style.cssText = "position:absolute;left:0;top:0;width:4000px;height:4000px";
    document.body.appendChild(tall);
    document.body.style.overflow = "auto";
    document.documentElement.style.overflow = "auto";
  });
  for (const key of ["ArrowDown", "ArrowRight", "Space", "PageDown", "End", "ArrowUp", "ArrowLeft"]) {
    await run.key(key);
    await Sleep(50);
    const scrolled = await run.page.evaluate(() => [window.scrollX, window.scrollY]);
    expect(scrolled[0] === 0 && scrolled[1] === 0, key + " scrolled the page to " + scrolled);
  }
  await run.checkRunning();
}

async function TestMissingTitlePictureIsExplained(run) {
  run.layOut({ title: false });
  await run.open();
  const box = await run.waitFor("the message box", () =>
    run.page.evaluate(() => {
      const dialog = document.getElementById("message-box");
      return dialog.open ? [document.getElementById("message-box-caption").textContent,
                            document.getElementById("message-box-text").textContent,
                            document.activeElement && document.activeElement.id] : null;
    }));
  await run.shot("message");
  expect(box[0] === "ERROR", "the box's caption is \"" + box[0] + "\"");
  expect(box[1].includes("title.bmp"), "the box does not name title.bmp: \"" + box[1] + "\"");
  expect(box[2] === "message-box-ok", "the OK button does not have the keyboard: " + box[2]);
  expect(run.console.some((text) => text.includes("glimworm: ") && text.includes("title.bmp")),
         "the console does not name title.bmp: " + run.console.join(" | "));
  const canvas = await run.canvas("message");
  expect(canvas.count([0, 0, 640, 480], Colours.wallFill) === 0, "the game ran without its picture");
  await Sleep(300);
  expect((await run.state()) === "running", "the game did not wait for the box to be closed");
  // OK by the keyboard: the button has the focus, Enter presses it.
  await run.key("Enter");
  await run.waitFor("the end after OK", async () => (await run.state()) === "ended", 5);
  expect(!(await run.page.evaluate(() => document.getElementById("message-box").open)), "the box stayed open");
  // The game was not played: the end line says so, with the exit code.
  const line = await run.line();
  expect(/could not go on \(exit code 1\)/.test(line), "the page says: \"" + line + "\"");
  await run.shot("after-ok");
}

// The picture scaled by the largest whole factor that fits, centred on
// black, every picture pixel a square of the factor's side in the page.
async function ScaledAndCentred(run, width, height, factor) {
  run.layOut();
  await run.open({ width, height });
  await run.waitForWalls();
  await run.key("p");
  await run.waitFor("the pause", async () => (await run.canvas("p")).count(h.PAUSE_AREA, Colours.pauseText) > 20);
  await Sleep(100);
  const canvas = await run.canvas("paused");
  const page = await run.shot("page-" + width + "x" + height);
  expect(page.width === width && page.height === height, "the screenshot is " + page.width + " x " + page.height);
  const left = Math.floor((width - 640 * factor) / 2), top = Math.floor((height - 480 * factor) / 2);
  let wrong = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const inside = x >= left && x < left + 640 * factor && y >= top && y < top + 480 * factor;
      const wanted = inside ? canvas.pixel(Math.floor((x - left) / factor), Math.floor((y - top) / factor))
                            : Colours.black;
      if (!h.same(page.pixel(x, y), wanted)) wrong++;
    }
  }
  expect(wrong === 0, wrong + " pixels of the " + width + " x " + height + " page differ from the picture scaled " +
         factor + " times at (" + left + ", " + top + ") on black");
}

async function TestPageOf800By600(run) {
  await ScaledAndCentred(run, 800, 600, 1);
}

async function TestPageOf1920By1080(run) {
  await ScaledAndCentred(run, 1920, 1080, 2);
}

async function TestPageOf640By480(run) {
  await ScaledAndCentred(run, 640, 480, 1);
}

// A page smaller than the picture shows all of it, scaled down.
async function TestSmallerPageShowsAllOfIt(run) {
  run.layOut();
  await run.open({ width: 480, height: 400 });
  await run.waitForWalls();
  const box = await run.page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  // 480 / 640 is the tighter scale: 480 x 360, centred in the height.
  expect(box[0] === 0 && box[1] === 20 && box[2] === 480 && box[3] === 360,
         "the canvas lies at " + JSON.stringify(box) + ", not at [0, 20, 480, 360]");
  const page = await run.shot("page-480x400");
  let outside = 0, walls = 0;
  for (let y = 0; y < page.height; y++) {
    for (let x = 0; x < page.width; x++) {
      const inside = y >= 20 && y < 380;
      if (!inside && !h.same(page.pixel(x, y), Colours.black)) outside++;
      if (inside && page.pixel(x, y)[0] > 100) walls++;
    }
  }
  expect(outside === 0, outside + " pixels off the picture are not black");
  expect(walls > 100, "the scaled-down picture shows nothing of the walls and the status bar");
}

// What keeps the game from running gets one clear line, never a blank page.
async function FailsWithALine(run, expected) {
  await run.waitFor("the page's failure", async () => (await run.state()) === "failed", 10);
  const line = await run.line();
  await run.shot("failed");
  expect(expected.test(line), "the page says \"" + line + "\"");
  expect(!/\n/.test(line), "more than one line: \"" + line + "\"");
}

async function TestNoWebAssembly(run) {
  run.layOut();
  await run.open({ initScript: "delete window.WebAssembly;" });
  await FailsWithALine(run, /no WebAssembly/);
}

async function TestDataFileThatFailsToLoad(run) {
  run.layOut();
  run.failing.push("title.bmp");
  await run.open();
  await FailsWithALine(run, /title\.bmp could not be loaded \(500/);
}

async function TestMissingWebAssembly(run) {
  run.layOut();
  require("fs").rmSync(require("path").join(run.site, "glimworm.wasm"));
  await run.open();
  await FailsWithALine(run, /glimworm\.wasm could not be loaded \(404/);
}

// A crash inside the running module (here the page's canvas failing the
// game in its first call) stops the game with one line.
async function TestCrashInTheModule(run) {
  run.layOut();
  await run.open({
    initScript: () => {
      CanvasRenderingContext2D.prototype.createImageData = () => {
        throw new Error("the canvas broke");
      };
    },
  });
  await FailsWithALine(run, /^Glimworm stopped: .*the canvas broke/);
}

// A missing level plays without walls, as on the desktop.
async function TestMissingLevelPlaysWithoutWalls(run) {
  run.layOut({ level: false });
  await run.open();
  const running = await run.waitFor("the running game", async () => {
    await run.checkRunning();
    const picture = await run.canvas("no-level");
    return picture.heads().length === 1 ? picture : null;
  });
  await run.shot("no-level");
  expect(running.count([0, 0, h.FIELD_WIDTH, h.FIELD_HEIGHT], Colours.wallFill) === 0, "walls without a level");
}

// A gamepad in place of the browser's: navigator.getGamepads gives the
// page's own scripted pad, by the standard mapping, once it is plugged in.
function ScriptedPad() {
  const pad = {
    index: 0, id: "Scripted pad", connected: true, mapping: "standard", timestamp: 0, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.glimwormPad = {
    plugged: false,
    press(button, down) {
      pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
    },
    stick(x, y) {
      pad.axes[0] = x;
      pad.axes[1] = y;
    },
  };
  Object.defineProperty(Navigator.prototype, "getGamepads", {
    configurable: true,
    value: () => [window.glimwormPad.plugged ? pad : null, null, null, null],
  });
}

// The standard mapping's buttons.
const PadButtons = { up: 12, down: 13, left: 14, right: 15, start: 9, back: 8 };

// A pad plugged in once the game runs turns the snake with its d-pad and its
// stick (each held until the turn is seen, then let go), pauses and resumes
// with Start, and ends the game with Back.
async function TestGamepadPlaysTheGame(run) {
  run.layOut();
  await run.open({ initScript: ScriptedPad });
  await run.waitForWalls();
  await run.page.evaluate(() => { window.glimwormPad.plugged = true; });
  const press = (button, down) => run.page.evaluate(([b, d]) => window.glimwormPad.press(b, d), [button, down]);
  const stick = (x, y) => run.page.evaluate(([sx, sy]) => window.glimwormPad.stick(sx, sy), [x, y]);
  // The snake starts up and to the left; the first turn is to the left, which
  // no step along the start's diagonal can be mistaken for.
  const turns = [
    ["dpad-left", () => press(PadButtons.left, true), () => press(PadButtons.left, false), [-1, 0]],
    ["dpad-down", () => press(PadButtons.down, true), () => press(PadButtons.down, false), [0, 1]],
    ["stick-right", () => stick(1, 0.2), () => stick(0, 0), [1, 0]],
    ["stick-up", () => stick(-0.3, -0.8), () => stick(0, 0), [0, -1]],
  ];
  let before = [-1, -1];
  for (const [label, hold, letGo, direction] of turns) {
    await hold();
    const { moved, first, later } = await h.HeadingAfterATurn(run, label, before);
    await letGo();
    expect(moved[0] === direction[0] && moved[1] === direction[1],
           "after " + label + " the head went from " + first + " to " + later);
    before = moved;
  }
  const paused = (picture) => picture.count(h.PAUSE_AREA, Colours.pauseText) > 20;
  await press(PadButtons.start, true);
  const still = await run.waitFor("\"Pause\" after Start", async () => {
    const picture = await run.canvas("paused");
    return paused(picture) ? picture : null;
  });
  await press(PadButtons.start, false);
  await Sleep(300);
  expect(still.sameRows(await run.canvas("still-paused"), 0, 480), "the canvas changed during the pause");
  await press(PadButtons.start, true);
  await run.waitFor("the game going on after the second Start", async () => {
    const resumed = await run.canvas("resumed");
    return !resumed.sameRows(still, 0, h.FIELD_HEIGHT);
  });
  await press(PadButtons.start, false);
  await press(PadButtons.back, true);
  await run.waitFor("the end of the game after Back", async () => (await run.state()) === "ended", 5);
  await run.shot("ended-by-back");
}

h.Main({
  "gamepad": TestGamepadPlaysTheGame,
  "banner": TestBannerThenWallsAndPellet,
  "pellet": TestPelletWhereTheSecondPutsIt,
  "snake-moves": TestSnakeMoves,
  "status": TestStatusTextsAfterTheFirstStep,
  "turns": TestArrowKeysTurnTheSnake,
  "pause": TestPPausesAndResumes,
  "escape": TestEscapeEndsTheGame,
  "f12": TestF12EndsTheGame,
  "focus": TestFocusLossStopsTheFrames,
  "no-scroll": TestKeysDoNotScroll,
  "missing-title": TestMissingTitlePictureIsExplained,
  "page-640x480": TestPageOf640By480,
  "page-800x600": TestPageOf800By600,
  "page-1920x1080": TestPageOf1920By1080,
  "page-480x400": TestSmallerPageShowsAllOfIt,
  "no-webassembly": TestNoWebAssembly,
  "data-file-fails": TestDataFileThatFailsToLoad,
  "missing-webassembly": TestMissingWebAssembly,
  "missing-level": TestMissingLevelPlaysWithoutWalls,
  "crash": TestCrashInTheModule,
});
