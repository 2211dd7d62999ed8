// The picture's scale in device pixels: at each device pixel ratio (the
// browser's zoom is one too: a window of 800 x 600 device pixels at 90% is
// 889 x 667 CSS pixels at a ratio of 0.9), every game pixel is a square of
// the same whole number of device pixels in the screenshot, the largest
// that fits; where that whole number would leave the picture at less than
// three quarters of the largest size that fits, the picture takes that
// size, its pixels nearest-neighbour, never blended.
//
//     node pixels_e2e.js TEST (the options of page_harness.Main)
"use strict";

const h = require("./page_harness");
const { Colours, expect, Sleep } = h;

// Each case: the CSS viewport, the ratio, a touch screen or not, and the
// scale wanted (device pixels a game pixel; null: the largest that fits).
const Cases = {
  "dpr-1": { width: 1920, height: 1080, ratio: 1, scale: 2 },
  "dpr-1.25": { width: 1536, height: 864, ratio: 1.25, scale: 2 },
  "dpr-1.5": { width: 1280, height: 720, ratio: 1.5, scale: 2 },
  "dpr-2": { width: 1280, height: 720, ratio: 2, scale: 3 },
  "dpr-2.75-landscape": { width: 851, height: 393, ratio: 2.75, touch: true, scale: 2 },
  "dpr-2.75-portrait": { width: 393, height: 851, ratio: 2.75, touch: true, scale: null },
  "zoom-90": { width: 889, height: 667, ratio: 0.9, scale: 1 },
  "zoom-125": { width: 1024, height: 819, ratio: 1.25, scale: 2 },
};

async function ScaledInDevicePixels(run, c) {
  run.layOut();
  const browser = { deviceScaleFactor: c.ratio };
  if (c.touch) Object.assign(browser, { isMobile: true, hasTouch: true });
  await run.open({ width: c.width, height: c.height, browser });
  await run.waitForWalls();
  await run.key("p");
  await run.waitFor("the pause", async () => (await run.canvas("p")).count(h.PAUSE_AREA, Colours.pauseText) > 20);
  await Sleep(100);
  const canvas = await run.canvas("paused");
  const shot = await run.shot("device-pixels");
  const box = await run.page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return [r.left, r.top, r.width, r.height].map((v) => v * window.devicePixelRatio);
  });
  const [left, top, width, height] = box.map((v) => Math.round(v));
  for (const v of box) expect(Math.abs(v - Math.round(v)) < 0.05, "the picture is off the device pixels: " + box);
  expect(left >= 0 && top >= 0 && left + width <= shot.width && top + height <= shot.height,
         "the picture " + [left, top, width, height] + " is not all in the " + shot.width + " x " + shot.height + " shot");
  if (c.scale !== null) {
    expect(width === 640 * c.scale && height === 480 * c.scale,
           "the picture is " + width + " x " + height + " device pixels, not " + c.scale + " for each of the game's");
    // Every device pixel of the picture is its game pixel's colour.
    let wrong = 0, first = null;
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const wanted = canvas.pixel(Math.floor(x / c.scale), Math.floor(y / c.scale));
        if (!h.same(shot.pixel(left + x, top + y), wanted)) {
          wrong++;
          if (first === null) first = [x, y, shot.pixel(left + x, top + y), wanted];
        }
      }
    }
    expect(wrong === 0, wrong + " device pixels are not their game pixel's colour, the first " + JSON.stringify(first));
  } else {
    // The largest size that fits the width, and no blended colour in it.
    expect(Math.abs(width - Math.floor(c.width * c.ratio)) <= 1,
           "the picture is " + width + " device pixels wide, not the " + Math.floor(c.width * c.ratio) + " that fit");
    const colours = new Set();
    for (let i = 0; i < canvas.rgb.length; i += 3) colours.add((canvas.rgb[i] << 16) | (canvas.rgb[i + 1] << 8) | canvas.rgb[i + 2]);
    let blended = 0;
    for (let y = top + 1; y < top + height - 1; y++) {
      for (let x = left + 1; x < left + width - 1; x++) {
        const [r, g, b] = shot.pixel(x, y);
        if (!colours.has((r << 16) | (g << 8) | b)) blended++;
      }
    }
    expect(blended === 0, blended + " device pixels have a colour the game did not draw: the picture is smoothed");
  }
}

const tests = {};
for (const [name, c] of Object.entries(Cases)) tests["pixels-" + name] = (run) => ScaledInDevicePixels(run, c);
h.Main(tests);
