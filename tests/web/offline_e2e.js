// The site kept for playing offline: after a first visit the page plays
// with the server gone; a new version of the site (its WebAssembly changed
// and the service worker written anew by the build's step) runs on the
// next visit online, and is then what plays offline, never a mix of the
// two versions; and the site is one that a phone can put on its home
// screen.
//
//     node offline_e2e.js TEST (the options of page_harness.Main, and
//                               --cmake, --offline-script, --service-worker)
"use strict";

const fs = require("fs");
const path = require("path");
const h = require("./page_harness");
const { expect } = h;

// The kept files, once the service worker has them all and controls the page.
async function Kept(run) {
  return run.waitFor("the site's files kept", () => run.page.evaluate(async () => {
    if (!navigator.serviceWorker.controller) return null;
    const names = await caches.keys();
    if (names.length !== 1) return null;
    const kept = await (await caches.open(names[0])).keys();
    return kept.length >= 12 ? { cache: names[0], files: kept.map((r) => new URL(r.url).pathname) } : null;
  }), 30);
}

function Offline(run) {
  run.server.close();
  run.server.closeAllConnections();
}

async function WasmBytes(run) {
  return run.page.evaluate(() => Number(document.documentElement.dataset.glimwormWasmBytes));
}

async function PlaysOffline(run, label) {
  await run.page.reload();
  await run.waitForWalls();
  await run.shot(label);
  // The server is gone indeed: a file the site never kept cannot be had.
  const reached = await run.page.evaluate(() => fetch("not-kept.txt").then(() => true, () => false));
  expect(!reached, "the server still answers");
}

async function TestPlaysOffline(run) {
  run.layOut();
  await run.open();
  await run.waitForWalls();
  const kept = await Kept(run);
  console.log("kept in " + kept.cache + ": " + kept.files.join(" "));
  Offline(run);
  await PlaysOffline(run, "offline");
}

// A WebAssembly module with a custom section added at its end: the same
// game, other bytes.
function ChangedWasm(file) {
  const bytes = fs.readFileSync(file);
  const name = Buffer.from("glimworm-test"), payload = Buffer.from(String(Date.now()));
  const body = Buffer.concat([Buffer.from([name.length]), name, payload]);
  fs.writeFileSync(file, Buffer.concat([bytes, Buffer.from([0, body.length]), body]));
  return bytes.length + 2 + body.length;
}

async function TestNewVersion(run) {
  run.layOut();
  await run.open();
  await run.waitForWalls();
  const old = await Kept(run);
  const oldBytes = await WasmBytes(run);
  // The new version: its WebAssembly, and the worker the build writes for it.
  const newBytes = ChangedWasm(path.join(run.site, "glimworm.wasm"));
  const o = run.options;
  run.tool([o.cmake, "-DSITE=" + run.site, "-DTEMPLATE=" + o.serviceWorker, "-P", o.offlineScript]);
  await run.page.reload();
  await run.waitForWalls();
  const online = await WasmBytes(run);
  expect(online === newBytes, "online the page ran " + online + " bytes of WebAssembly, not the new " + newBytes +
         " (the old had " + oldBytes + ")");
  const NewKept = async () => {
    const kept = await Kept(run).catch(() => null);
    return kept !== null && kept.cache !== old.cache ? kept : null;
  };
  let renewed = await run.waitFor("the new version kept", NewKept, 20).catch(() => null);
  if (renewed === null) {
    // A visit whose keeping of the new version failed (an answer lost on a
    // loaded machine) keeps nothing of it, and the version before stays in
    // use: the next visit asks again.
    console.log("the new version was not kept on this visit (the page said: " +
                run.console.filter((line) => line.includes("glimworm")).join(" | ") + "); visiting again");
    await run.page.reload();
    await run.waitForWalls();
    renewed = await run.waitFor("the new version kept on the next visit", NewKept, 30);
  }
  console.log("the old version " + old.cache + ", the new " + renewed.cache);
  Offline(run);
  await PlaysOffline(run, "offline-new-version");
  const offline = await WasmBytes(run);
  expect(offline === newBytes, "offline the page ran " + offline + " bytes of WebAssembly, not the new " + newBytes);
}

// The site can be put on a phone's home screen: Chromium finds nothing
// in its way, and the manifest's icons are the sizes it says, among them
// the 192 and 512 pixels that phones ask for.
async function TestInstallable(run) {
  run.layOut();
  await run.open();
  await run.waitForWalls();
  await Kept(run);
  const session = await run.context.newCDPSession(run.page);
  const { errors, manifest } = await session.send("Page.getAppManifest");
  expect(errors.length === 0 && manifest, "the manifest: " + JSON.stringify(errors));
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  expect(installabilityErrors.length === 0, "Chromium would not install the site: " + JSON.stringify(installabilityErrors));
  expect(/^k(Fullscreen|Standalone)$/.test(manifest.display) && manifest.themeColor === "rgba(0,0,0,1)" &&
         manifest.backgroundColor === "rgba(0,0,0,1)" && manifest.name === "Tovenbarr's Glimworm",
         "the manifest says " + JSON.stringify(manifest));
  const sizes = [];
  for (const icon of manifest.icons) {
    const png = fs.readFileSync(path.join(run.site, path.basename(new URL(icon.url).pathname)));
    const actual = png.readUInt32BE(16) + "x" + png.readUInt32BE(20);
    expect(icon.sizes === actual && icon.type === "image/png", icon.url + " is said " + icon.sizes + " and is " + actual);
    sizes.push(actual);
  }
  expect(sizes.includes("192x192") && sizes.includes("512x512"), "the icons are " + sizes.join(" "));
  await session.detach();
}

h.Main({
  installable: TestInstallable,
  "plays-offline": TestPlaysOffline,
  "new-version": TestNewVersion,
});
