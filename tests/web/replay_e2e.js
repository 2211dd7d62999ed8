// A game played again and again: each ended game lets go of everything it
// held (no module of an ended game stays reachable, the page's listeners
// are what they were after the first game, its memory after a collection
// what it was after game 5), and a held key's repeats never close the
// message box or press Play again.
//
//     node replay_e2e.js TEST [--games N] (the options of page_harness.Main)
"use strict";

const fs = require("fs");
const h = require("./page_harness");
const { expect } = h;

// Every WebAssembly instance the page makes, held weakly: after a
// collection, those still there are reachable from the page.
function WatchInstances() {
  const made = [];
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (...args) {
    return instantiate.apply(this, args).then((result) => {
      made.push(new WeakRef(result.instance || result));
      return result;
    });
  };
  window.glimwormLiveInstances = () => made.filter((ref) => ref.deref() !== undefined).length;
}

// The page's renderers' own memory (the pages they hold to themselves, not
// those shared with other processes), in bytes.
function RendererMemory(processes) {
  let bytes = 0;
  for (const p of processes.filter((p) => p.type === "renderer")) {
    try {
      const rollup = fs.readFileSync("/proc/" + p.id + "/smaps_rollup", "utf8");
      for (const m of rollup.matchAll(/^Private_(?:Clean|Dirty):\s+(\d+) kB/gm)) bytes += Number(m[1]) * 1024;
    } catch (error) {
      // A renderer that has gone has no memory left.
    }
  }
  return bytes;
}

// A collection, and the browser told that memory is short, so that it lets
// go of the caches it keeps while it can (decoded pictures, fonts, the
// compositor's tiles): what is left is what the page holds.
async function Collect(sessions) {
  await sessions.page.send("HeapProfiler.collectGarbage");
  await sessions.page.send("Memory.simulatePressureNotification", { level: "critical" });
  await sessions.page.send("HeapProfiler.collectGarbage");
}

// The figures once the ended game's last timers have run (its frame-rate
// watch gives up after a second) and a collection has taken what it left.
// The renderers' memory comes and goes by a few MB with the browser's own
// caches and the pages it has yet to give back: the least of a few
// readings after collections, which memory held for good never goes
// below.
async function Measure(run, sessions) {
  await run.waitFor("the ended games let go", async () => {
    await Collect(sessions);
    return (await run.page.evaluate(() => window.glimwormLiveInstances())) === 0;
  }, 10).catch(() => {});
  let heapUsed = Infinity, renderers = Infinity;
  for (let reading = 0; reading < 4; reading++) {
    if (reading > 0) await h.Sleep(250);
    await Collect(sessions);
    const heap = await sessions.page.send("Runtime.getHeapUsage");
    const { processInfo } = await sessions.browser.send("SystemInfo.getProcessInfo");
    heapUsed = Math.min(heapUsed, heap.usedSize + heap.embedderHeapUsedSize + (heap.backingStorageSize || 0));
    renderers = Math.min(renderers, RendererMemory(processInfo));
  }
  const counters = await sessions.page.send("Memory.getDOMCounters");
  return {
    listeners: counters.jsEventListeners,
    heap: heapUsed,
    renderers,
    live: await run.page.evaluate(() => window.glimwormLiveInstances()),
  };
}

const MB = (bytes) => (bytes / 1048576).toFixed(1) + " MB";

async function TestManyGames(run) {
  const games = Number(run.options.games || 30);
  run.layOut();
  await run.open({ initScript: WatchInstances });
  const sessions = { page: await run.context.newCDPSession(run.page),
                     browser: await run.context.browser().newBrowserCDPSession() };
  await sessions.page.send("HeapProfiler.enable");
  const started = Date.now();
  const figures = {};
  for (let game = 1; game <= games; game++) {
    await run.waitFor("game " + game, () => run.page.evaluate((n) =>
      document.documentElement.dataset.glimwormRuns === String(n) && document.documentElement.dataset.glimworm === "running",
    game));
    // Its first picture, then Escape.
    await run.waitFor("game " + game + "'s first picture", async () => {
      const picture = await run.canvas("game");
      return picture.count([0, 0, 640, 480], h.Colours.black) < 640 * 480;
    });
    await run.key("Escape");
    await run.waitFor("game " + game + "'s end", async () => (await run.state()) === "ended");
    if (game === 1 || game === 5 || game === games) {
      figures[game] = await Measure(run, sessions);
      console.log("after game " + game + ": " + figures[game].listeners + " listeners, JavaScript " +
                  MB(figures[game].heap) + ", renderers " + MB(figures[game].renderers) + ", " +
                  figures[game].live + " WebAssembly instances reachable");
      expect(figures[game].live === 0, "after game " + game + " " + figures[game].live +
             " WebAssembly instances of ended games are still reachable");
    }
    if (game < games) await run.key("Enter");
  }
  console.log(games + " games in " + ((Date.now() - started) / 1000).toFixed(1) + " s");
  const first = figures[1], fifth = figures[5], last = figures[games];
  expect(last.listeners === first.listeners, "the page has " + last.listeners + " listeners after game " + games +
         ", " + first.listeners + " after game 1");
  // The heap is small (2 MB): the browser's own bookkeeping of the lines on
  // the console and of the test's watch adds a few hundred bytes a game.
  // An ended game kept would add its module's whole JavaScript.
  expect(last.heap <= Math.max(fifth.heap * 1.1, fifth.heap + 512 * 1024), "the JavaScript heap grew from " + MB(fifth.heap) + " after game 5 to " +
         MB(last.heap) + " after game " + games);
  expect(last.renderers <= fifth.renderers * 1.1, "the renderers' memory grew from " + MB(fifth.renderers) +
         " after game 5 to " + MB(last.renderers) + " after game " + games);
}

async function BoxIsOpen(run) {
  return run.page.evaluate(() => document.getElementById("message-box").open);
}

// Enter held on the box of a missing title picture: its first press closes
// the box and ends the game; its repeats press nothing, neither the box's
// OK before nor Play again after. A fresh press starts the new game.
async function TestHeldKeyPressesOnce(run) {
  run.layOut({ title: false });
  await run.open();
  await run.waitFor("the message box", () => BoxIsOpen(run));
  const keyboard = run.page.keyboard;
  await keyboard.down("Enter");
  await run.waitFor("the end after OK", async () => (await run.state()) === "ended", 5);
  const focused = await run.page.evaluate(() => document.activeElement.id);
  expect(focused === "line-button", "Play again does not have the keyboard: " + focused);
  // Playwright sends a key already down as a repeat.
  for (let i = 0; i < 20; i++) await keyboard.down("Enter");
  await keyboard.up("Enter");
  const runs = await run.page.evaluate(() => document.documentElement.dataset.glimwormRuns);
  expect(runs === "1" && (await run.state()) === "ended", "a held Enter started game " + runs);
  // A fresh press, held: it starts the second game, whose box its repeats
  // leave open.
  await keyboard.down("Enter");
  await run.waitFor("the second game, from a fresh press", () => run.page.evaluate(() =>
    document.documentElement.dataset.glimwormRuns === "2"));
  await run.waitFor("the second game's box", () => BoxIsOpen(run));
  for (let i = 0; i < 20; i++) await keyboard.down("Enter");
  await keyboard.up("Enter");
  expect(await BoxIsOpen(run), "a repeated Enter closed the message box");
  const runsAfter = await run.page.evaluate(() => document.documentElement.dataset.glimwormRuns);
  expect(runsAfter === "2" && (await run.state()) === "running", "a held Enter went on to game " + runsAfter);
}

h.Main({
  "many-games": TestManyGames,
  "held-key": TestHeldKeyPressesOnce,
});
