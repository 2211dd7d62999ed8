// The page's pace in a real headless Chromium, each figure against its
// baseline measured in the same run:
//
// - a running frame (one picture handed to the canvas to the next) against
//   the game's 40 ms step: median and 99th percentile;
// - frames outside the running state (the pause) against the browser's own
//   animation frames over the same time;
// - the first picture on the canvas, from the navigation's start;
// - the page's weight (HTML, script, WebAssembly, data) and its gzip size;
// - a key's handler against the key's event: how long after the event the
//   page's handler runs and the game takes the key (median and worst);
// - a nested setTimeout(0) against a MessageChannel message, the two ways a
//   yield could wake the game, and a sleep of 1 ms by a nested setTimeout, by
//   a setTimeout from a message's task and by scheduler.postTask, against
//   the millisecond asked for;
// - the page's processor time (its renderer's, from the DevTools protocol's
//   ProcessTime) against the wall-clock time it was taken over, while the
//   game runs and in the pause;
// - a running frame against 40 ms under the DevTools protocol's CPU
//   throttling at 4x and 6x, as on a slow processor;
// - the processor time and the running frames again while a busy loop runs
//   on every core.
//
//     NODE_PATH=build/web/tests/web/node_modules node bench/web/page_bench.js build/web/site [SECONDS]
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const h = require("../../tests/web/page_harness");

const StepMilliseconds = 40;

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}

function Percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}

// Kept by the page from its start: every picture handed over and shown, every
// key taken, and every animation frame of the browser's.
function Ear() {
  window.glimwormTimes = { handed: [], shown: [], keyTaken: [], keyHeard: [], frames: [] };
  window.glimwormTiming = (what, now, eventTime) => {
    if (what === "handed") window.glimwormTimes.handed.push(now);
    else if (what === "shown") window.glimwormTimes.shown.push(now);
    else if (what === "key-taken") window.glimwormTimes.keyTaken.push(now - eventTime);
  };
  window.addEventListener("keydown", (event) => {
    window.glimwormTimes.keyHeard.push(performance.now() - event.timeStamp);
  }, { capture: true });
  const frame = (now) => {
    window.glimwormTimes.frames.push(now);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

async function Times(run) {
  return run.page.evaluate(() => JSON.parse(JSON.stringify(window.glimwormTimes)));
}

function Between(times, from, to) {
  return times.filter((t) => t >= from && t < to);
}

// The page's clock and its renderer's processor time, both in seconds.
async function Reading(run, session) {
  const { metrics } = await session.send("Performance.getMetrics");
  const value = (name) => metrics.find((metric) => metric.name === name).value;
  return { now: await run.page.evaluate(() => performance.now()), cpu: value("ProcessTime") };
}

// The running frames and the processor time over `seconds` from now.
async function RunningFigures(run, session, seconds) {
  const from = await Reading(run, session);
  await h.Sleep(seconds * 1000);
  const to = await Reading(run, session);
  const handed = Between((await Times(run)).handed, from.now, to.now);
  return { steps: handed.slice(1).map((t, i) => t - handed[i]), core: (to.cpu - from.cpu) / ((to.now - from.now) / 1000) };
}

async function PausedCore(run, session, seconds) {
  const from = await Reading(run, session);
  await h.Sleep(seconds * 1000);
  const to = await Reading(run, session);
  return (to.cpu - from.cpu) / ((to.now - from.now) / 1000);
}

function Steps(steps) {
  return "median " + Median(steps).toFixed(2) + " ms = " + (Median(steps) / StepMilliseconds).toFixed(3) +
         "x 40 ms, 99th percentile " + (Percentile(steps, 0.99) / StepMilliseconds).toFixed(3) + "x over " +
         steps.length + " steps";
}

function Core(share) {
  return (share * 100).toFixed(1) + "% of a core";
}

// A busy loop on every core, as other work would make them; ended by Stop.
function BusyCores() {
  const loops = os.cpus().map(() => childProcess.spawn(process.execPath, ["-e", "for (;;) {}"], { stdio: "ignore" }));
  return { Stop: () => loops.forEach((loop) => loop.kill("SIGKILL")) };
}

// Waits until the game runs again after a P: the snake moves (the word
// "Pause" stays on the field until something is drawn over it).
async function Resume(run) {
  const before = (await run.canvas("paused")).greens();
  await run.key("p");
  await run.waitFor("the game running again", async () => {
    const now = (await run.canvas("running")).greens();
    return now.size !== before.size || [...now].some((at) => !before.has(at));
  }, 30);
}

async function Pause(run) {
  await run.key("p");
  await run.waitFor("the pause", async () =>
    (await run.canvas("pause")).count(h.PAUSE_AREA, h.Colours.pauseText) > 20, 30);
}

async function Main() {
  const site = process.argv[2];
  const seconds = Number(process.argv[3] || 10);
  const run = new h.Run("bench", { work: fs.mkdtempSync(path.join(require("os").tmpdir(), "glimworm-bench-")) });
  let code = 0;
  try {
    for (const file of fs.readdirSync(site)) fs.copyFileSync(path.join(site, file), path.join(run.site, file));
    await run.open({ initScript: Ear });
    const session = await run.context.newCDPSession(run.page);
    await session.send("Performance.enable");

    // The first picture on the canvas, in ms since the navigation began.
    await run.waitFor("the first picture", async () => (await Times(run)).shown.length > 0);
    const first = (await Times(run)).shown[0];

    // The running game: pictures handed over, one a step.
    await run.waitFor("the running game", async () => (await Times(run)).handed.length > 10);
    await h.Sleep(500);
    const running = await RunningFigures(run, session, seconds);
    const steps = running.steps;
    let times = await Times(run);

    // Keys while it runs: Q, which the game has no action for, 200 times, as
    // fast as a player might type. The page's handler hears each at once;
    // the game takes one message a step (three for a key: down, up and its
    // character), so these wait in its queue.
    const keysFrom = times.keyHeard.length;
    for (let i = 0; i < 200; i++) {
      await run.key("q");
      await h.Sleep(10 + (i * 37) % 50);
    }
    times = await Times(run);
    const heard = times.keyHeard.slice(keysFrom);

    // The pause, once the game has taken its P: frames as fast as the
    // canvas takes them.
    await run.waitFor("the keys taken", async () => {
      const now = await Times(run);
      return now.keyTaken.length >= now.keyHeard.length;
    }, 60);
    await run.key("p");
    await run.waitFor("the pause", async () =>
      (await run.canvas("pause")).count(h.PAUSE_AREA, h.Colours.pauseText) > 20, 30);
    await h.Sleep(300);
    const pauseFrom = await Reading(run, session);
    await h.Sleep(seconds * 1000);
    const pauseTo = await Reading(run, session);
    const pausedCore = (pauseTo.cpu - pauseFrom.cpu) / ((pauseTo.now - pauseFrom.now) / 1000);
    times = await Times(run);
    const pausedPictures = Between(times.shown, pauseFrom.now, pauseTo.now).length;
    const browserFrames = Between(times.frames, pauseFrom.now, pauseTo.now).length;

    // Keys in the pause, where a frame takes a message at every animation
    // frame: how long after its event the game itself takes a key.
    const takenFrom = times.keyTaken.length;
    for (let i = 0; i < 100; i++) {
      await run.key("q");
      await h.Sleep(60 + (i * 37) % 40);
    }
    await h.Sleep(300);
    times = await Times(run);
    const taken = times.keyTaken.slice(takenFrom);

    // A slow processor: the renderer throttled by DevTools.
    await Resume(run);
    const throttled = {};
    for (const rate of [4, 6]) {
      await session.send("Emulation.setCPUThrottlingRate", { rate });
      await h.Sleep(1000);
      throttled[rate] = (await RunningFigures(run, session, seconds)).steps;
    }
    await session.send("Emulation.setCPUThrottlingRate", { rate: 1 });

    // A busy loop on every core: the game's sleeps must still wake on time.
    const busy = BusyCores();
    let loaded;
    try {
      await h.Sleep(1000);
      loaded = await RunningFigures(run, session, seconds);
      await Pause(run);
      await h.Sleep(300);
      loaded.pausedCore = await PausedCore(run, session, seconds);
    } finally {
      busy.Stop();
    }

    // The two wake-ups, measured in a blank page of the same browser, where
    // nothing else runs.
    const blank = await run.context.newPage();
    const wakeUps = await blank.evaluate(() => new Promise((resolve) => {
      const channel = new MessageChannel();
      let messages = 0;
      const messagesFrom = performance.now();
      channel.port1.onmessage = () => {
        if (++messages < 1000) {
          channel.port2.postMessage(0);
          return;
        }
        const message = (performance.now() - messagesFrom) / 1000;
        let timeouts = 0;
        const timeoutsFrom = performance.now();
        const next = () => {
          if (++timeouts < 200) setTimeout(next, 0);
          else resolve({ message, timeout: (performance.now() - timeoutsFrom) / 200 });
        };
        setTimeout(next, 0);
      };
      channel.port2.postMessage(0);
    }));
    // A sleep of 1 ms, 200 in a row, each way: the mean time it took.
    const sleeps = await blank.evaluate(async () => {
      const Mean = (way) => new Promise((resolve) => {
        let count = 0;
        const from = performance.now();
        const next = () => {
          if (++count < 200) way(next);
          else resolve((performance.now() - from) / 200);
        };
        way(next);
      });
      const channel = new MessageChannel();
      let woken = null;
      channel.port1.onmessage = () => setTimeout(woken, 1);
      const found = {
        nested: await Mean((next) => setTimeout(next, 1)),
        message: await Mean((next) => { woken = next; channel.port2.postMessage(0); }),
      };
      if (typeof scheduler === "object") found.postTask = await Mean((next) => scheduler.postTask(next, { delay: 1 }));
      return found;
    });
    await blank.close();

    // The page's weight.
    let bytes = 0, gzipped = 0;
    const files = [];
    for (const file of ["index.html", "page.css", "page.js", "glimworm.js", "glimworm.wasm", "level01.lvl", "title.bmp", "splath.bmp"]) {
      const content = fs.readFileSync(path.join(site, file));
      const packed = zlib.gzipSync(content, { level: 9 }).length;
      bytes += content.length;
      gzipped += packed;
      files.push(file + " " + content.length + " (" + packed + " gzipped)");
    }

    const median = Median(steps) / StepMilliseconds, p99 = Percentile(steps, 0.99) / StepMilliseconds;
    const paceRatio = pausedPictures / browserFrames;
    console.log("running frame: " + steps.length + " steps over " + seconds + " s; median " + Median(steps).toFixed(2) +
                " ms = " + median.toFixed(3) + "x 40 ms, 99th percentile " + Percentile(steps, 0.99).toFixed(2) +
                " ms = " + p99.toFixed(3) + "x, worst " + Math.max(...steps).toFixed(2) + " ms");
    console.log("paused frames: " + pausedPictures + " pictures shown against " + browserFrames +
                " animation frames of the browser: " + paceRatio.toFixed(4) + "x (" +
                (browserFrames / ((pauseTo.now - pauseFrom.now) / 1000)).toFixed(2) + " frames a second)");
    console.log("first picture on the canvas: " + first.toFixed(1) + " ms after the navigation began");
    console.log("page weight: " + bytes + " bytes (" + (bytes / 1024).toFixed(1) + " KiB), " + gzipped +
                " gzipped (" + (gzipped / 1024).toFixed(1) + " KiB): " + files.join(", "));
    console.log("keys while running: " + heard.length + " handled, the page's handler " + Median(heard).toFixed(2) +
                " ms after the event (median), " + Math.max(...heard).toFixed(2) + " ms at worst");
    console.log("keys in the pause: " + taken.length + " taken by the game " + Median(taken).toFixed(2) +
                " ms after the event (median), " + Math.max(...taken).toFixed(2) + " ms at worst");
    console.log("wake-ups: a MessageChannel message " + (wakeUps.message * 1000).toFixed(1) +
                " µs, a nested setTimeout(0) " + wakeUps.timeout.toFixed(2) + " ms");
    console.log("a sleep of 1 ms: by a nested setTimeout " + sleeps.nested.toFixed(3) + " ms, by a setTimeout from a " +
                "message " + sleeps.message.toFixed(3) + " ms, by scheduler.postTask " +
                (sleeps.postTask === undefined ? "(none)" : sleeps.postTask.toFixed(3) + " ms"));
    console.log("processor: " + Core(running.core) + " running, " + Core(pausedCore) + " paused; with every core busy " +
                Core(loaded.core) + " running, " + Core(loaded.pausedCore) + " paused");
    console.log("running frame throttled 4x: " + Steps(throttled[4]));
    console.log("running frame throttled 6x: " + Steps(throttled[6]));
    console.log("running frame with every core busy: " + Steps(loaded.steps));
    // The site's weight bound: some 690 kB with the recorder of games (the
    // WebAssembly's 100 kB of it), held against its growing unseen.
    const heaviestSite = 750000;
    const within = median <= 1.02 && p99 <= 1.1 && Math.abs(paceRatio - 1) <= 0.02 && first <= 1000 &&
                   bytes <= heaviestSite && Math.max(...heard) <= 50 && running.core <= 0.25 && pausedCore <= 0.25 &&
                   Median(throttled[4]) / StepMilliseconds <= 1.05;
    console.log(within ? "every figure within its bound" : "SOME FIGURE OUT OF ITS BOUND");
  } catch (error) {
    console.log("FAILED: " + (error.stack || error));
    code = 1;
  } finally {
    await run.stop();
    fs.rmSync(run.options.work, { recursive: true, force: true });
  }
  process.exit(code);
}

Main();
