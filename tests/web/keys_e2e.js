// The page's keys as a keyboard with another layout sends them, through
// Chromium's own input: a letter is what the layout types on the key (under
// Dvorak the key at QWERTY's R types P and pauses, the key at P's place types
// L and does not), every other key its place; a key without a place, as some
// on-screen keyboards send it, is known by its name.
//
//     node keys_e2e.js TEST (the options of page_harness.Main)
"use strict";

const h = require("./page_harness");
const { Colours, expect } = h;

const Codes = { p: 80, l: 76, ArrowRight: 39, ArrowDown: 40 };

// One press and release with these names, as the keyboard reports it.
async function Press(run, code, key) {
  const session = await run.context.newCDPSession(run.page);
  for (const type of ["rawKeyDown", "keyUp"]) {
    await session.send("Input.dispatchKeyEvent", { type, code, key, windowsVirtualKeyCode: Codes[key] });
  }
  await session.detach();
}

function Paused(picture) {
  return picture.count(h.PAUSE_AREA, Colours.pauseText) > 20;
}

async function Turns(run, label, before, wanted) {
  const { moved, first, later } = await h.HeadingAfterATurn(run, label, before);
  expect(moved[0] === wanted[0] && moved[1] === wanted[1],
         label + ": the head went from " + first + " to " + later + ", not " + wanted);
  return moved;
}

async function WaitForThePause(run, label) {
  return run.waitFor("\"Pause\" after " + label, async () => {
    const picture = await run.canvas(label);
    return Paused(picture) ? picture : null;
  });
}

async function WaitForTheGameToGoOn(run, still, label) {
  await run.waitFor("the game going on after " + label, async () =>
    !(await run.canvas(label)).sameRows(still, 0, h.FIELD_HEIGHT));
}

async function TestDvorak(run) {
  run.layOut();
  await run.open();
  await run.waitForWalls();
  // The key at P's place, which types L: no pause. The turn after it is
  // taken, so the L was too, and the game went on.
  await Press(run, "KeyP", "l");
  await Press(run, "ArrowRight", "ArrowRight");
  await Turns(run, "after-l-and-right", [-1, -1], [1, 0]);
  expect(!Paused(await run.canvas("not-paused")), "the key at P's place, which types L, paused the game");
  // The key that types P, at QWERTY's R: the pause.
  await Press(run, "KeyR", "p");
  const still = await WaitForThePause(run, "dvorak-p");
  await run.shot("paused");
  await Press(run, "KeyR", "p");
  await WaitForTheGameToGoOn(run, still, "dvorak-p-again");
}

async function TestKeysWithoutAPlace(run) {
  run.layOut();
  await run.open();
  await run.waitForWalls();
  await Press(run, "", "ArrowRight");
  const moved = await Turns(run, "after-placeless-right", [-1, -1], [1, 0]);
  await Press(run, "", "p");
  const still = await WaitForThePause(run, "placeless-p");
  await Press(run, "", "p");
  await WaitForTheGameToGoOn(run, still, "placeless-p-again");
  await Press(run, "", "ArrowDown");
  await Turns(run, "after-placeless-down", moved, [0, 1]);
}

h.Main({
  "keys-dvorak": TestDvorak,
  "keys-no-place": TestKeysWithoutAPlace,
});
