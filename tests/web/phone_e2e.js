// The page on a touch screen, as Chromium emulates a phone (393 x 851 CSS
// pixels at a device pixel ratio of 2.75) and a tablet (820 x 1180): the
// picture fits the visible viewport in portrait and landscape and is fitted
// again on a rotation; swipes turn the snake, a tap on the picture pauses,
// the d-pad, the pause and the held end button play as their keys, in the
// margin and never over the picture; no touch scrolls or zooms the page;
// the screen is kept lit while the game runs; the full-screen button.
//
//     node phone_e2e.js TEST (the options of page_harness.Main)
"use strict";

const h = require("./page_harness");
const { Colours, expect, Sleep } = h;

const Phone = { width: 393, height: 851, browser: { deviceScaleFactor: 2.75, isMobile: true, hasTouch: true } };
const Tablet = { width: 820, height: 1180, browser: { deviceScaleFactor: 2, isMobile: true, hasTouch: true } };

// What the page lays out: the viewport, the canvas and the controls shown.
async function Layout(run) {
  return run.page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const shown = [...document.querySelectorAll("#controls button")].filter((b) => b.offsetParent !== null);
    return {
      view: { width: window.innerWidth, height: window.innerHeight, scale: window.visualViewport.scale },
      layoutWidth: document.documentElement.scrollWidth,
      scroll: [window.scrollX, window.scrollY],
      canvas: box(document.getElementById("screen")),
      controls: shown.map((b) => ({ name: b.dataset.key || b.id, ...box(b) })),
    };
  });
}

// The whole picture on the screen, the controls beside or below it, none
// over it, all of them inside the viewport.
function CheckFits(layout, label) {
  const { view, canvas } = layout;
  const inside = (r) => r.left >= -0.5 && r.top >= -0.5 && r.right <= view.width + 0.5 && r.bottom <= view.height + 0.5;
  expect(layout.layoutWidth <= view.width, label + ": the layout is " + layout.layoutWidth + " wide, the view " +
         view.width);
  expect(inside(canvas), label + ": the picture " + JSON.stringify(canvas) + " is not all in " + JSON.stringify(view));
  // The picture fills the width or the height left to it.
  expect(Math.abs(canvas.width / canvas.height - 4 / 3) < 0.01, label + ": the picture is not 4:3");
  expect(canvas.width >= view.width * 0.5 || canvas.height >= view.height * 0.5,
         label + ": the picture is small: " + JSON.stringify(canvas));
  const names = layout.controls.map((c) => c.name).sort().join(" ");
  expect(names === "ArrowDown ArrowLeft ArrowRight ArrowUp KeyP end fullscreen",
         label + ": the controls shown are " + names);
  for (const control of layout.controls) {
    expect(inside(control), label + ": " + control.name + " is off the screen: " + JSON.stringify(control));
    const over = control.left < canvas.right - 0.5 && control.right > canvas.left + 0.5 &&
                 control.top < canvas.bottom - 0.5 && control.bottom > canvas.top + 0.5;
    expect(!over, label + ": " + control.name + " lies over the picture: " + JSON.stringify(control));
  }
}

async function Touch(run, type, points) {
  const session = run.touchSession || (run.touchSession = await run.context.newCDPSession(run.page));
  await session.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y]) => ({ x, y })) });
}

// A finger drawn across the page in a few moves.
async function Swipe(run, from, by) {
  await Touch(run, "touchStart", [from]);
  for (let i = 1; i <= 5; i++) {
    await Touch(run, "touchMove", [[from[0] + (by[0] * i) / 5, from[1] + (by[1] * i) / 5]]);
  }
  await Touch(run, "touchEnd", []);
}

async function TapAt(run, point) {
  await Touch(run, "touchStart", [point]);
  await Touch(run, "touchEnd", []);
}

async function Centre(run, selector) {
  return run.page.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }, selector);
}

// Turns by `turn` (an async function) into each way in turn, as the arrows do.
async function TurnsEachWay(run, label, turn) {
  const ways = [["ArrowRight", [1, 0]], ["ArrowDown", [0, 1]], ["ArrowLeft", [-1, 0]], ["ArrowUp", [0, -1]]];
  let before = [-1, -1];
  for (const [way, direction] of ways) {
    await turn(way);
    const { moved, first, later } = await h.HeadingAfterATurn(run, label + "-" + way, before);
    expect(moved[0] === direction[0] && moved[1] === direction[1],
           label + " " + way + ": the head went from " + first + " to " + later);
    before = moved;
  }
}

async function Paused(run, label) {
  return run.waitFor(label, async () => (await run.canvas(label)).count(h.PAUSE_AREA, Colours.pauseText) > 20);
}

// The game going on: its field changes ("Pause" stays written on it until
// the snake passes).
async function Running(run, label) {
  await run.waitFor(label, async () => {
    const a = await run.canvas(label);
    await Sleep(120);
    const b = await run.canvas(label);
    return !a.sameRows(b, 0, h.FIELD_HEIGHT);
  });
}

const SwipeWays = { ArrowRight: [120, 0], ArrowLeft: [-120, 0], ArrowDown: [0, 120], ArrowUp: [0, -120] };

async function TestPhoneInPortrait(run) {
  run.layOut();
  await run.open(Phone);
  await run.waitForWalls();
  const layout = await Layout(run);
  CheckFits(layout, "portrait");
  expect(layout.canvas.width > 390, "the picture is " + layout.canvas.width + " wide in a 393 view");
  // The controls below the picture.
  for (const control of layout.controls) {
    expect(control.top >= layout.canvas.bottom - 0.5, control.name + " is not below the picture");
  }
  await run.shot("phone-portrait");
  // The pointer (a mouse on a touch screen) shows over the margin's buttons.
  const cursors = await run.page.evaluate(() => [...document.querySelectorAll("#controls button")].map((b) => {
    const r = b.getBoundingClientRect();
    return (b.dataset.key || b.id) + " " + getComputedStyle(document.elementFromPoint(r.left + r.width / 2,
                                                                                     r.top + r.height / 2)).cursor;
  }));
  expect(cursors.every((c) => c.endsWith(" pointer")), "the pointer over the buttons: " + cursors.join(", "));

  // Swipes anywhere: on the picture, and below it in the margin.
  const picture = await Centre(run, "#screen");
  await TurnsEachWay(run, "swipe", (way) => Swipe(run, [picture[0] - SwipeWays[way][0] / 2, picture[1]
                                                        - SwipeWays[way][1] / 2], SwipeWays[way]));
  const after = await Layout(run);
  expect(after.scroll[0] === 0 && after.scroll[1] === 0 && after.view.scale === 1,
         "the swipes moved the page: scrolled " + after.scroll + ", zoomed " + after.view.scale);
  // The d-pad.
  await TurnsEachWay(run, "d-pad", async (way) => TapAt(run, await Centre(run, "#d-pad [data-key=" + way + "]")));

  // A tap on the picture pauses, another goes on; the pause button too.
  // The first tap's finger wanders a little, short of a swipe: still a tap.
  await Touch(run, "touchStart", [picture]);
  await Touch(run, "touchMove", [[picture[0] + 12, picture[1] + 9]]);
  await Touch(run, "touchEnd", []);
  await Paused(run, "paused-by-a-tap");
  await run.shot("phone-paused");
  await TapAt(run, picture);
  await Running(run, "going-on-after-a-tap");
  await TapAt(run, await Centre(run, "#pause"));
  await Paused(run, "paused-by-the-button");
  await TapAt(run, await Centre(run, "#pause"));
  await Running(run, "going-on-after-the-button");
  // Neither a double tap nor a pinch zooms the page.
  await TapAt(run, picture);
  await TapAt(run, picture);
  await Touch(run, "touchStart", [[150, 600], [250, 600]]);
  await Touch(run, "touchMove", [[60, 600], [340, 600]]);
  await Touch(run, "touchEnd", []);
  await Sleep(300);
  const zoomed = await Layout(run);
  expect(zoomed.view.scale === 1 && zoomed.scroll[0] === 0 && zoomed.scroll[1] === 0,
         "a double tap or a pinch moved the page: zoomed " + zoomed.view.scale + ", scrolled " + zoomed.scroll);

  // A brush of the end button ends nothing; held, it ends the game. The
  // brush is judged by how long the page heard it: a loaded machine may
  // hold the finger's lift back past the 0.8 s that end the game rightly,
  // and then a new game is started and the brush tried again.
  const end = await Centre(run, "#end");
  await run.page.evaluate(() => {
    const button = document.getElementById("end");
    window.endTouches = [];
    button.addEventListener("pointerdown", (event) => window.endTouches.push([event.timeStamp]));
    button.addEventListener("pointerup", (event) => window.endTouches[window.endTouches.length - 1].push(event.timeStamp));
  });
  for (let brushes = 1; ; brushes++) {
    await TapAt(run, end);
    await Sleep(1200);
    const [down, up] = await run.page.evaluate(() => window.endTouches[window.endTouches.length - 1]);
    expect(up !== undefined, "the end button heard no lift of the finger");
    if (up - down < 800) {
      expect((await run.state()) === "running", "a touch of " + (up - down) + " ms on the end button ended the game");
      break;
    }
    expect(brushes < 5, "no brush of the end button was brief in the page: the last lasted " + (up - down) + " ms");
    await run.waitFor("the end after a long brush", async () => (await run.state()) === "ended", 5);
    await TapAt(run, await Centre(run, "#line-button"));
    await run.waitFor("a game after the long brush", async () => (await run.state()) === "running");
    await run.waitForWalls();
  }
  await Touch(run, "touchStart", [end]);
  await run.waitFor("the end after the held button", async () => (await run.state()) === "ended", 5);
  await Touch(run, "touchEnd", []);
  const ended = await Layout(run);
  expect(ended.controls.length === 0, "the controls stay after the end");
  // The new game, from a tap on the line's button.
  await TapAt(run, await Centre(run, "#line-button"));
  await run.waitFor("the second game", async () => (await run.state()) === "running");
  await run.waitForWalls();
}

// Portrait, turned to landscape and back, and the browser's bar coming and
// going: fitted again each time, the controls beside the picture in
// landscape.
async function TestPhoneRotates(run) {
  run.layOut();
  await run.open(Phone);
  await run.waitForWalls();
  CheckFits(await Layout(run), "portrait");
  await run.page.setViewportSize({ width: 851, height: 393 });
  const landscape = await run.waitFor("the landscape layout", async () => {
    const layout = await Layout(run);
    return layout.view.width === 851 && layout.canvas.height > 300 ? layout : null;
  });
  CheckFits(landscape, "landscape");
  const left = landscape.controls.filter((c) => c.right <= landscape.canvas.left + 0.5).map((c) => c.name);
  const right = landscape.controls.filter((c) => c.left >= landscape.canvas.right - 0.5).map((c) => c.name);
  expect(left.length === 4 && right.length === 3, "in landscape, left of the picture: " + left + "; right: " + right);
  await run.shot("phone-landscape");
  // The browser's bar shown takes 60 pixels of the height: the picture
  // shrinks to what is left, and grows back when the bar goes.
  await run.page.setViewportSize({ width: 851, height: 333 });
  const barred = await run.waitFor("the layout under the bar", async () => {
    const layout = await Layout(run);
    return layout.view.height === 333 && layout.canvas.bottom <= 333.5 ? layout : null;
  });
  CheckFits(barred, "landscape under the bar");
  await run.page.setViewportSize({ width: 851, height: 393 });
  const unbarred = await run.waitFor("the layout without the bar", async () => {
    const layout = await Layout(run);
    return layout.view.height === 393 && layout.canvas.height === landscape.canvas.height ? layout : null;
  });
  CheckFits(unbarred, "landscape without the bar");
  const picture = await Centre(run, "#screen");
  await TurnsEachWay(run, "landscape-swipe", (way) => Swipe(run, [picture[0] - SwipeWays[way][0] / 2, picture[1]
                                                                  - SwipeWays[way][1] / 2], SwipeWays[way]));
  await run.page.setViewportSize({ width: 393, height: 851 });
  // The view's new width may be read before the page has heard of it.
  const again = await run.waitFor("the portrait layout again", async () => {
    const layout = await Layout(run);
    return layout.view.width === 393 && layout.canvas.right <= 393.5 ? layout : null;
  });
  CheckFits(again, "portrait again");
}

async function TestTablet(run) {
  run.layOut();
  await run.open(Tablet);
  await run.waitForWalls();
  const layout = await Layout(run);
  CheckFits(layout, "tablet");
  // 1640 device pixels across: two for each of the picture's, 640 x 480 CSS pixels.
  expect(layout.canvas.width === 640 && layout.canvas.height === 480,
         "the tablet's picture is " + layout.canvas.width + " x " + layout.canvas.height);
  await run.shot("tablet");
  await TurnsEachWay(run, "tablet-d-pad", async (way) => TapAt(run, await Centre(run, "#d-pad [data-key=" + way + "]")));
}

// The screen is kept lit while the game runs, and let go in the pause,
// while the page is hidden and at the end.
async function TestWakeLock(run) {
  run.layOut();
  await run.open(Phone);
  await run.context.grantPermissions(["screen-wake-lock"]).catch(() => {});
  await run.waitForWalls();
  const lock = () => run.page.evaluate(() => document.documentElement.dataset.glimwormWakeLock || "");
  const has = await run.page.evaluate(() => !!navigator.wakeLock && typeof navigator.wakeLock.request === "function");
  expect(has, "this Chromium has no Screen Wake Lock");
  await run.waitFor("the wake lock", async () => (await lock()) === "held");
  await TapAt(run, await Centre(run, "#pause"));
  await Paused(run, "paused");
  await run.waitFor("the lock let go in the pause", async () => (await lock()) === "released");
  await TapAt(run, await Centre(run, "#pause"));
  await run.waitFor("the lock held again", async () => (await lock()) === "held");
  // Hidden, as a browser hides a page behind another tab (headless
  // Chromium shows every tab): let go, and held again once shown.
  await run.page.evaluate(() => {
    Object.defineProperty(document, "hidden", { get: () => true, configurable: true });
    Object.defineProperty(document, "visibilityState", { get: () => "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await run.waitFor("the lock let go while hidden", async () => (await lock()) === "released");
  await run.page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await run.waitFor("the lock held once shown", async () => (await lock()) === "held");
  await run.key("Escape");
  await run.waitFor("the end", async () => (await run.state()) === "ended");
  await run.waitFor("the lock let go at the end", async () => (await lock()) === "released");
}

// The full-screen button: the page goes full screen, and the picture is
// fitted to it.
async function TestFullScreen(run) {
  run.layOut();
  await run.open(Phone);
  await run.waitForWalls();
  await TapAt(run, await Centre(run, "#fullscreen"));
  await run.waitFor("full screen", () => run.page.evaluate(() => document.fullscreenElement !== null));
  await run.waitFor("the button's offer to leave", () =>
    run.page.evaluate(() => document.getElementById("fullscreen").textContent === "Leave full screen"));
  CheckFits(await Layout(run), "full screen");
  await TapAt(run, await Centre(run, "#fullscreen"));
  await run.waitFor("full screen left", () => run.page.evaluate(() => document.fullscreenElement === null));
  expect((await run.state()) === "running", "the game did not go on");
}

h.Main({
  "phone-portrait": TestPhoneInPortrait,
  "phone-rotates": TestPhoneRotates,
  tablet: TestTablet,
  "wake-lock": TestWakeLock,
  "full-screen": TestFullScreen,
});
