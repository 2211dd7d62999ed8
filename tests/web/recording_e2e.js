// Recordings on the page: a game played on the page is recorded and saved
// with the end's button, and its recording checks on Linux; a recording
// made on Linux or under Windows plays back on the page, dropped on it or
// named by its address, every frame as recorded; a recording that cannot be
// played gets one line and starts no game, a recording of another site is
// never fetched, and the page's game can always be played after.
//
//     node recording_e2e.js TEST --recordings DIR --linux-replay PROGRAM (and the options of page_harness.Main)
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const h = require("./page_harness");
const { expect } = h;

// A recording's header: its magic, version, flags and length.
function Header(version, length) {
  const bytes = Buffer.alloc(16);
  bytes.write("GLIMWREC", 0, "latin1");
  bytes.writeUInt16LE(version, 8);
  bytes.writeUInt32LE(length, 12);
  return bytes;
}

// Files that are no recording this build can play, and what the page says
// of each.
const BadRecordings = [
  { name: "notes.gwrec", bytes: Buffer.from("a grocery list\n"), line: /^notes\.gwrec is not a Glimworm recording\.$/ },
  { name: "cut.gwrec", bytes: Buffer.concat([Header(1, 400), Buffer.alloc(20)]), line: /^cut\.gwrec is cut short: it has 36 of its 400 bytes\.$/ },
  { name: "later.gwrec", bytes: Header(9, 16), line: /^later\.gwrec was made by a later version of Glimworm \(format 9;/ },
  { name: "huge.gwrec", bytes: Header(1, 0x7fffffff), line: /^huge\.gwrec holds an absurd count/ },
];

// Waits for the page's one line on a recording it refused, and checks that
// no game runs behind it and that its button plays a game.
async function Refused(run, expected, label) {
  await run.waitFor("the page's line on " + label, async () => {
    const said = await run.page.evaluate(() => document.documentElement.dataset.glimwormReplay || "");
    return said === "refused";
  });
  const line = await run.line();
  await run.shot(label);
  expect(expected.test(line.replace(/Play a game$/, "").trim()), "the page says \"" + line + "\" of " + label);
  expect(!/\n/.test(line), "more than one line: \"" + line + "\"");
  expect((await run.state()) === "ended", "the page is " + (await run.state()) + " after " + label);
  await run.page.click("#line-button");
  await run.waitForWalls();
}

async function TestBadRecordingsByTheAddress(run) {
  run.layOut();
  for (const bad of BadRecordings) fs.writeFileSync(path.join(run.site, bad.name), bad.bytes);
  const [first, ...rest] = BadRecordings;
  await run.open({ at: "#replay=" + first.name });
  await Refused(run, first.line, first.name);
  // The address changed while the page is open: the game that runs ends,
  // and the next recording is judged.
  for (const bad of rest) {
    await run.page.evaluate((name) => { location.hash = "replay=" + name; }, bad.name);
    await Refused(run, bad.line, bad.name);
  }
  await run.page.evaluate(() => { location.hash = "replay=missing.gwrec"; });
  await Refused(run, /^The replay cannot be played: missing\.gwrec could not be loaded \(404/, "a missing recording");
}

// A recording of another site: refused by its address, with no request
// made for it.
async function TestAnotherSitesRecording(run) {
  run.layOut();
  let asked = 0;
  const other = await h.Serve(run.site, [], () => {
    asked += 1;
    return false;
  });
  const elsewhere = "http://localhost:" + other.address().port + "/game.gwrec";
  try {
    await run.open({ at: "#replay=" + encodeURIComponent(elsewhere) });
    await Refused(run, /^Glimworm plays recordings of this site only, not of http:\/\/localhost:\d+\.$/, "another site's");
    await run.page.evaluate(() => { location.hash = "replay=javascript:alert(1)"; });
    await Refused(run, /^Glimworm plays recordings of this site only, not of null\.$/, "a script's address");
  } finally {
    other.close();
  }
  expect(asked === 0, "the other site was asked " + asked + " times");
}

// Files dropped on the page while a game runs: the game ends, and the
// page's line tells what is wrong with each.
async function TestBadRecordingsDropped(run) {
  run.layOut();
  await run.open();
  await run.waitForWalls();
  const dropped = [...BadRecordings, { name: "big.gwrec", size: 32 * 1024 * 1024 + 1,
                                       line: /^big\.gwrec is larger than a recording can be\.$/ }];
  for (const bad of dropped) {
    await run.page.evaluate(({ name, base64, size }) => {
      const bytes = size ? new Uint8Array(size) : Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], name));
      document.getElementById("screen").dispatchEvent(
          new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, { name: bad.name, base64: bad.bytes ? bad.bytes.toString("base64") : "", size: bad.size || 0 });
    await Refused(run, bad.line, "dropped " + bad.name);
  }
}


// The site with the build's own data files, which the kept recordings were
// made with.
function LayOutWithTheGamesData(run) {
  run.layOut();
  for (const file of ["level01.lvl", "title.bmp", "splath.bmp"]) {
    fs.copyFileSync(path.join(run.options.site, file), path.join(run.site, file));
  }
}

// Waits until the game's level shows on the canvas (the build's own level,
// whose walls lie elsewhere than the test level's).
async function WaitForTheLevel(run) {
  return run.waitFor("the game's level on the canvas", async () => {
    const picture = await run.canvas("level");
    return picture.count([0, 0, h.FIELD_WIDTH, h.FIELD_HEIGHT], h.Colours.wallFill) > 100 ? picture : null;
  });
}

// Waits for the end of a playback and returns the page's line on it.
async function PlaybackLine(run, label) {
  await run.waitFor("the playback of " + label, async () => {
    const said = await run.page.evaluate(() => document.documentElement.dataset.glimwormReplay || "");
    return said === "playing";
  });
  await WaitForTheLevel(run);
  await run.shot(label + "-playing");
  await run.waitFor("the end of the playback of " + label, async () => {
    const said = await run.page.evaluate(() => document.documentElement.dataset.glimwormReplay || "");
    return said === "ended";
  }, 60);
  const line = (await run.line()).replace(/Play a game$/, "").trim();
  await run.shot(label + "-ended");
  return line;
}

async function Drop(run, name, bytes) {
  await run.page.evaluate(({ name, base64 }) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    document.getElementById("screen").dispatchEvent(
        new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, { name, base64: Buffer.from(bytes).toString("base64") });
}

// The recordings made on Linux and under Windows, on the page, and one
// cut off.
async function TestOtherHostsRecordingsPlay(run) {
  LayOutWithTheGamesData(run);
  const kept = (name) => path.join(run.options.recordings, name);
  fs.copyFileSync(kept("linux-game.gwrec"), path.join(run.site, "linux-game.gwrec"));
  await run.open({ at: "#replay=linux-game.gwrec" });
  const linux = await PlaybackLine(run, "linux-game");
  expect(/^The replay has ended: 250 frames, each as recorded\.$/.test(linux), "the page says \"" + linux + "\"");
  await Drop(run, "windows-game.gwrec", fs.readFileSync(kept("windows-game.gwrec")));
  const windows = await PlaybackLine(run, "windows-game");
  expect(/^The replay has ended: 312 frames, each as recorded\.$/.test(windows), "the page says \"" + windows + "\"");
  // A Linux game whose X server ended in its middle: played to its cut.
  await Drop(run, "linux-game-cut-off.gwrec", fs.readFileSync(kept("linux-game-cut-off.gwrec")));
  const cut = await PlaybackLine(run, "linux-game-cut-off");
  expect(cut === "The replay has ended where its recording was cut off (the game's display went away): 157 frames, " +
         "each as recorded.", "the page says \"" + cut + "\"");
}

// A game played on the page: its end offers the recording, which is saved
// as a file, checks on Linux and plays back on the page.
async function TestAGameRecordedOnThePage(run) {
  LayOutWithTheGamesData(run);
  await run.open({ browser: { acceptDownloads: true } });
  await WaitForTheLevel(run);
  for (const key of ["ArrowLeft", "ArrowUp", "KeyP"]) {
    await run.key(key);
    await h.Sleep(400);
  }
  for (const key of ["KeyP", "ArrowRight", "ArrowDown"]) {
    await run.key(key);
    await h.Sleep(400);
  }
  await run.key("Escape");
  await run.waitFor("the game's end", async () => (await run.state()) === "ended");
  const button = await run.page.$("#save-replay:not([hidden])");
  expect(button !== null, "the end offers no recording: \"" + (await run.line()) + "\"");
  await run.shot("the-end");
  const [download] = await Promise.all([run.page.waitForEvent("download"), button.click()]);
  const name = download.suggestedFilename();
  expect(/^glimworm-\d{4}-\d\d-\d\d-\d{6}\.gwrec$/.test(name), "the recording is saved as " + name);
  const saved = path.join(run.directory, "page-made.gwrec");
  await download.saveAs(saved);
  const bytes = fs.readFileSync(saved);
  expect(bytes.subarray(0, 8).toString("latin1") === "GLIMWREC", "the saved file is no recording");
  // Checked on Linux, beside the same data files.
  const checked = childProcess.spawnSync(run.options.linuxReplay, ["check", saved], { cwd: run.site, encoding: "utf8" });
  fs.writeFileSync(path.join(run.directory, "linux-check.txt"), checked.stdout + checked.stderr);
  const frames = /^(\d+) frames, each as recorded\n$/.exec(checked.stdout);
  expect(checked.status === 0 && frames !== null,
         "on Linux: exit code " + checked.status + ", " + JSON.stringify(checked.stdout + checked.stderr));
  const info = childProcess.spawnSync(run.options.linuxReplay, ["info", saved], { encoding: "utf8" });
  expect(/^made on: Browser, build /.test(info.stdout), "its info: " + JSON.stringify(info.stdout));
  // And played back where it was made.
  await Drop(run, name, bytes);
  const line = await PlaybackLine(run, "page-made");
  expect(line === "The replay has ended: " + frames[1] + " frames, each as recorded.", "the page says \"" + line + "\"");
}

// Escape ends a playback, and P pauses it: the picture stands still.
async function TestPlaybackPausesAndEnds(run) {
  LayOutWithTheGamesData(run);
  fs.copyFileSync(path.join(run.options.recordings, "windows-game.gwrec"), path.join(run.site, "windows-game.gwrec"));
  await run.open({ at: "#replay=windows-game.gwrec" });
  await WaitForTheLevel(run);
  await h.Sleep(1000);
  await run.key("KeyP");
  await h.Sleep(300);
  const paused = await run.canvas("paused");
  await h.Sleep(1500);
  const still = await run.canvas("still-paused");
  expect(paused.sameRows(still, 0, h.SCREEN_HEIGHT), "the picture moved while the playback was paused");
  await run.key("KeyP");
  await run.key("Escape");
  await run.waitFor("the playback's end", async () => (await run.page.evaluate(
      () => document.documentElement.dataset.glimwormReplay || "")) === "ended");
  const line = (await run.line()).replace(/Play a game$/, "").trim();
  await run.shot("ended-by-escape");
  expect(/^The replay was ended after \d+ frames\.$/.test(line), "the page says \"" + line + "\"");
}

h.Main({
  "replay-other-hosts": TestOtherHostsRecordingsPlay,
  "replay-recorded-on-the-page": TestAGameRecordedOnThePage,
  "replay-pause-and-end": TestPlaybackPausesAndEnds,
  "replay-bad-address": TestBadRecordingsByTheAddress,
  "replay-other-site": TestAnotherSitesRecording,
  "replay-bad-drop": TestBadRecordingsDropped,
});
