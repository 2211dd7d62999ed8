// The README's picture of the page: the built site in headless Chromium at
// 1400 x 1000, a few turns into the game, once its walls, pellet, snake and
// status bar show.
//
//     node page_screenshot.js SITE OUT.png
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const h = require("./page_harness");

async function Main() {
  const [site, out] = process.argv.slice(2);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "glimworm-web-screenshot-"));
  const run = new h.Run("screenshot", { work });
  let code = 0;
  try {
    for (const file of fs.readdirSync(site)) fs.copyFileSync(path.join(site, file), path.join(run.site, file));
    await run.open({ width: 1400, height: 1000 });
    await run.waitFor("the running game", async () => {
      await run.checkRunning();
      const picture = await run.canvas("game");
      return picture.heads().length === 1 &&
             picture.count([0, 0, h.FIELD_WIDTH, h.FIELD_HEIGHT], h.Colours.wallFill) > 0 &&
             picture.count([0, 0, h.FIELD_WIDTH, h.FIELD_HEIGHT], h.Colours.pelletBlue) > 0;
    });
    for (const key of ["ArrowUp", "ArrowRight", "ArrowDown"]) {
      await h.Sleep(700);
      await run.key(key);
    }
    await h.Sleep(900);
    await run.page.screenshot({ path: out });
    console.log("wrote " + out);
  } catch (error) {
    console.log("FAILED: " + (error.stack || error));
    code = 1;
  } finally {
    await run.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(code);
}

Main();
