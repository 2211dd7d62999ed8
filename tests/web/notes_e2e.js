// What the page says of itself: the loading line and its progress, the
// file that stalls and the button that tries again, the note of a page
// without the focus ("Click to play", "Paused: click or press a key to go
// on"), over the page and not in the game's pixels, the pointer over the
// page's lines and buttons, and the wording of what keeps the game from
// loading (opened as a file, a status without its reason, a body cut
// short, a server error on the game's script, JavaScript off, a strict
// content security policy).
//
//     node notes_e2e.js TEST (the options of page_harness.Main)
"use strict";

const path = require("path");
const fs = require("fs");
const h = require("./page_harness");
const { Colours, expect, Sleep } = h;

async function Note(frame) {
  return frame.evaluate(() => {
    const note = document.getElementById("note");
    return note.hidden ? "" : note.textContent;
  });
}

async function FrameCanvas(frame, label) {
  const base64 = await frame.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return btoa(text);
  });
  return new h.Picture(640, 480, new Uint8Array(Buffer.from(base64, "base64")), label);
}

// The page in a frame of another, whose field has the focus: the game's
// picture (not black) with "Click to play" over it; a click plays; the
// focus taken away later gives the pause's note, and the click that brings
// it back takes the note away; Tab while playing gives the note too.
async function TestFocusNotes(run) {
  run.layOut();
  const embedding = "<!DOCTYPE html><body style='margin:0;background:#333'><input id=field autofocus>" +
                    "<iframe id=game src='index.html' style='display:block;border:0;width:640px;height:480px'>" +
                    "</iframe></body>";
  await run.open({
    width: 700, height: 560,
    answer: (name, request, response) => {
      if (name !== "embedding.html") return false;
      response.writeHead(200, { "Content-Type": "text/html" });
      response.end(embedding);
      return true;
    },
  });
  const session = await run.context.newCDPSession(run.page);
  await session.send("Emulation.setFocusEmulationEnabled", { enabled: false });
  await run.page.goto(run.address + "embedding.html");
  const frame = await run.waitFor("the game's frame", () => run.page.frames().find((f) => f.url().endsWith("index.html")));
  await run.page.focus("#field");
  await run.waitFor("\"Click to play\"", async () => (await Note(frame)) === "Click to play", 15);
  const picture = await run.waitFor("the game's picture without the focus", async () => {
    const canvas = await FrameCanvas(frame, "unfocused");
    return canvas.count([0, 0, 640, 480], Colours.black) < 640 * 480 ? canvas : null;
  }, 15);
  const shot = await run.shot("click-to-play");
  // The note is the page's, over the picture: the canvas carries none of it.
  const frameTop = await run.page.evaluate(() => document.getElementById("game").getBoundingClientRect().top);
  const box = await frame.evaluate(() => {
    const r = document.getElementById("note").getBoundingClientRect();
    return [r.left, r.top, r.width, r.height].map(Math.round);
  });
  let differs = 0;
  for (let y = box[1]; y < box[1] + box[3]; y++) {
    for (let x = box[0]; x < box[0] + box[2]; x++) {
      if (!h.same(shot.pixel(x, y + Math.round(frameTop)), picture.pixel(x, y))) differs++;
    }
  }
  expect(differs > 50, "the note does not show over the picture at " + box);
  expect(picture.count(box, [255, 255, 255]) === 0, "the canvas carries the note's text");

  await frame.click("#screen");
  await run.waitFor("the note gone with the focus", async () => (await Note(frame)) === "");
  // Away during the game, and back.
  await run.page.focus("#field");
  await run.waitFor("the pause's note", async () => (await Note(frame)) === "Paused: click or press a key to go on");
  await run.shot("paused-note");
  await frame.click("#note");
  await run.waitFor("the note gone again", async () => (await Note(frame)) === "");
  // The click gave the game the keyboard: Tab while playing then takes
  // the focus out of the game, not a silent freeze, the pause's note says
  // so.
  expect(await frame.evaluate(() => document.activeElement.id === "screen"), "the click left the canvas without the keyboard");
  await run.page.keyboard.press("Tab");
  await run.waitFor("the pause's note after Tab", async () =>
    (await Note(frame)) === "Paused: click or press a key to go on");
  await run.shot("paused-after-tab");
  await session.detach();
}

// The pointer shows over the end's line and its button (the canvas hides
// it while the game runs); a drag over them selects nothing.
async function TestPointerOverTheLines(run) {
  run.layOut();
  await run.open();
  await run.waitForWalls();
  const cursorAt = (selector) => run.page.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    const element = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return getComputedStyle(element).cursor;
  }, selector);
  expect((await cursorAt("#screen")) === "none", "the pointer shows over the running game");
  await run.key("Escape");
  await run.waitFor("the end", async () => (await run.state()) === "ended");
  const overLine = await cursorAt("#line-text"), overButton = await cursorAt("#line-button");
  const overPicture = await cursorAt("#screen");
  expect(overLine !== "none" && overButton === "pointer" && overPicture !== "none",
         "the pointer over the line: " + overLine + ", its button: " + overButton + ", the picture: " + overPicture);
  // A drag across the page selects nothing of it.
  const line = await run.page.evaluate(() => {
    const r = document.getElementById("line-text").getBoundingClientRect();
    return [r.left, r.top + r.height / 2, r.right];
  });
  await run.page.mouse.move(line[0] - 20, line[1]);
  await run.page.mouse.down();
  await run.page.mouse.move(line[2] + 20, line[1], { steps: 5 });
  await run.page.mouse.up();
  const selected = await run.page.evaluate(() => window.getSelection().toString());
  expect(selected === "", "a drag selected \"" + selected + "\"");
}

// A slow line (1.6 Mbit/s): the line tells how much has come, and goes
// once the game runs. The slow load is a first visit's: the site's worker,
// which keeps its files for offline play, is not let in. Its own requests
// would not be slowed (the line is slowed for the page only), and whether
// it has taken the page over before the reload is a race.
async function TestLoadingLine(run) {
  run.layOut();
  await run.open({ browser: { serviceWorkers: "block" } });
  const session = await run.context.newCDPSession(run.page);
  await session.send("Network.enable");
  await session.send("Network.setCacheDisabled", { cacheDisabled: true });
  await session.send("Network.emulateNetworkConditions",
                     { offline: false, latency: 100, downloadThroughput: 200000, uploadThroughput: 100000 });
  const lines = [];
  const started = Date.now();
  let firstLine = null, firstPicture = null;
  await run.page.reload({ waitUntil: "commit" });
  await run.waitFor("the game after a slow load", async () => {
    const line = await run.line().catch(() => "");
    if (line && (lines.length === 0 || lines[lines.length - 1] !== line)) lines.push(line);
    if (line && firstLine === null) firstLine = Date.now() - started;
    if ((await run.state().catch(() => "")) === "running") {
      const canvas = await run.canvas("loaded");
      if (canvas.count([0, 0, 640, 480], Colours.black) < 640 * 480) firstPicture = Date.now() - started;
    }
    return firstPicture !== null;
  }, 60);
  console.log("the line after " + firstLine + " ms, the first picture after " + firstPicture + " ms; lines: " +
              lines.slice(0, 4).join(" / ") + " ... " + lines[lines.length - 1]);
  const progress = lines.filter((l) => /^Loading Glimworm: \d+ of \d+ kB$/.test(l));
  expect(progress.length >= 3, "the line gave no progress: " + JSON.stringify(lines));
  const got = progress.map((l) => Number(/: (\d+)/.exec(l)[1]));
  expect(got.every((v, i) => i === 0 || v >= got[i - 1]) && got[got.length - 1] > got[0],
         "the progress does not grow: " + got);
  expect((await run.line()) === "", "the line stays with the game");
  await session.detach();
}

// The WebAssembly stalls half way: after 20 s the page names it and offers
// to try again, which then plays.
async function TestStalledLoad(run) {
  run.layOut();
  let stall = true;
  const held = [];
  const answer = (name, request, response) => {
    if (name !== "glimworm.wasm" || !stall) return false;
    const bytes = fs.readFileSync(path.join(run.site, name));
    response.writeHead(200, { "Content-Type": "application/wasm", "Content-Length": bytes.length, "Cache-Control": "no-store" });
    response.write(bytes.subarray(0, bytes.length >> 1));
    held.push(response);
    return true;
  };
  await run.open({ answer });
  await run.waitFor("the stall's line", async () => (await run.state()) === "stalled", 40);
  const line = await run.line();
  await run.shot("stalled");
  expect(/glimworm\.wasm has sent nothing for 20 s/.test(line) && /Try again/.test(line), "the page says \"" + line + "\"");
  stall = false;
  await run.page.click("#line-button");
  await run.waitForWalls();
  for (const response of held) response.destroy();
}

// Each way of failing to load, and the line it gives.
async function FailsSaying(run, expected, options) {
  run.layOut();
  await run.open(options);
  await run.waitFor("the page's failure", async () => (await run.state()) === "failed", 15);
  const line = await run.line();
  await run.shot("failed");
  expect(expected.test(line), "the page says \"" + line + "\"");
}

async function TestOpenedAsAFile(run) {
  run.layOut();
  await run.open();
  await run.page.goto("file://" + path.join(run.site, "index.html"));
  await run.waitFor("the page's failure", async () => (await run.state()) === "failed", 15);
  const line = await run.line();
  await run.shot("as-a-file");
  expect(/through a web server/.test(line) && /python3 -m http\.server/.test(line) && /scripts\/play-web/.test(line),
         "the page says \"" + line + "\"");
}

const Answers = {
  // A status without its reason phrase.
  "no-reason": (name, request, response) => {
    if (name !== "title.bmp") return false;
    response.writeHead(503, "");
    response.end();
    return true;
  },
  // The level's body ends before its length.
  "cut-short": (name, request, response) => {
    if (name !== "level01.lvl") return false;
    response.writeHead(200, { "Content-Length": 100000 });
    response.write(Buffer.alloc(5000));
    setTimeout(() => response.destroy(), 100);
    return true;
  },
};

h.Main({
  "focus-notes": TestFocusNotes,
  "pointer-over-the-lines": TestPointerOverTheLines,
  "loading-line": TestLoadingLine,
  "stalled-load": TestStalledLoad,
  "opened-as-a-file": TestOpenedAsAFile,
  "status-without-reason": (run) => FailsSaying(run, /title\.bmp could not be loaded \(503\)\.$/,
                                                { answer: Answers["no-reason"] }),
  "body-cut-short": (run) => FailsSaying(run, /level01\.lvl was cut short/, { answer: Answers["cut-short"] }),
  "script-server-error": async (run) => {
    run.failing.push("glimworm.js");
    await FailsSaying(run, /glimworm\.js could not be loaded \(500 Internal Server Error\)/, {});
    expect(!/missing/.test(await run.line()), "a server error is called missing");
  },
  "no-javascript": async (run) => {
    run.layOut();
    await run.open({ browser: { javaScriptEnabled: false } });
    const text = await run.page.evaluate(() => document.body.innerText).catch(() => null);
    const shot = await run.shot("no-javascript");
    let lit = 0;
    for (let i = 0; i < shot.rgb.length; i += 3) if (shot.rgb[i] > 100) lit++;
    expect(lit > 100, "the page is blank without JavaScript (" + text + ")");
  },
  "strict-policy": async (run) => {
    run.layOut();
    const policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
    await run.open({ answer: (name, request, response) => { response.setHeader("Content-Security-Policy", policy); return false; } });
    await run.waitForWalls();
    await run.shot("strict-policy");
    expect(!run.console.some((t) => /Content Security Policy/.test(t)), "the policy refused: " + run.console.join(" | "));
  },
});
