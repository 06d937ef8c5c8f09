// The browser build's figures (a measurement, not a test), all in one run on this machine:
//   - the download: every file of the site as web/serve.mjs sends it (its precompressed .br where there is
//     one), against 3 MB;
//   - the time from navigation to the first drawn frame in headless Chromium at the phone shape (412x915 at
//     2.625), each load with an empty cache: the median of fresh loads over this machine's loopback (goal
//     1 s) and over Chromium's network emulation of a 10 Mbit/s link with 40 ms of latency (goal 4 s);
//   - the display's pace: the game's animation frames in 5 s against an empty page's, while the view
//     circles the largest object (the viewer's Barrel) and while it explodes (goals 0.6 and 0.5); beside
//     them a bare page clearing a WebGL 2 canvas of the game's size in every frame.
// Exits 1 when a figure misses its goal.
// Usage: scripts/web-measure.sh (builds first), or BRITTLE_WEB_DIR=build/web/site node bench/web/measure.mjs
import { createRequire } from "node:module";
import { existsSync, readdirSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { serve } from "../../web/serve.mjs";
import { animationFrames } from "./pace.mjs";

const root = resolve(import.meta.dirname, "../..");
const webDir = resolve(process.env.BRITTLE_WEB_DIR || join(root, "build/web/site"));
const testDir = resolve(process.env.BRITTLE_WEB_TEST_DIR || join(root, "build/web-test"));
const { chromium } = createRequire(join(testDir, "package.json"))("playwright-core");
const MB = 1e6;
const GOALS = { downloadMB: 3, loopbackMs: 1000, linkMs: 4000, circling: 0.6, exploding: 0.5 };
const LINK = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
const SCALE = 1.5;  // the page's cap on pixels per CSS pixel (web/pre.js)
const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

const files = {};
let download = 0;
for (const name of readdirSync(webDir).filter((n) => !/\.(br|gz)$/.test(n)).sort()) {
  const br = join(webDir, name + ".br");
  const sent = statSync(existsSync(br) ? br : join(webDir, name)).size;
  files[name] = { MB: +(statSync(join(webDir, name)).size / MB).toFixed(3), sentMB: +(sent / MB).toFixed(3) };
  download += sent;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const server = await serve(webDir, 0);
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium", headless: false,
  args: ["--headless=new", "--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader"],
});
async function firstFrameMs(link) {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    if (link) {
      const cdp = await context.newCDPSession(page);
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", link);
    }
    await page.goto(server.url);
    // firstFrameAt is performance.now() at the first frame: milliseconds since the navigation began.
    await page.waitForFunction(() => window.Module && Module.brittle && Module.brittle.firstFrameAt > 0, null,
      { timeout: 120000 });
    return Math.round(await page.evaluate(() => Module.brittle.firstFrameAt));
  } finally {
    await context.close();
  }
}
const loopback = [], link = [];
let pace;
try {
  for (let i = 0; i < 5; ++i) loopback.push(await firstFrameMs(null));
  for (let i = 0; i < 3; ++i) link.push(await firstFrameMs(LINK));
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.setContent("<!DOCTYPE html><html><body></body></html>");
  const empty = await animationFrames(page, 5000);
  // The bare reference: a page whose WebGL 2 canvas of the game's size is cleared in every frame.
  await page.setContent(`<!DOCTYPE html><html><body style="margin:0"><canvas id="c" width="${Math.floor(412 * SCALE)}"
    height="${Math.floor(915 * SCALE)}" style="width:412px;height:915px"></canvas><script>
    const gl = document.getElementById("c").getContext("webgl2");
    (function frame(t) { gl.clearColor((t % 1000) / 1000, 0.5, 0.5, 1); gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
                         requestAnimationFrame(frame); })(0);
    </script></body></html>`);
  const bare = await animationFrames(page, 5000);
  await page.goto(server.url + "?view=Barrel");
  await page.waitForFunction(() => window.Module && Module.brittle && Module.brittle.firstFrameAt > 0, null,
    { timeout: 60000 });
  await page.waitForTimeout(2000);
  const canvas = await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
  const circling = await animationFrames(page, 5000);
  await page.keyboard.press("b");
  const exploding = await animationFrames(page, 5000);
  pace = { canvas, empty, bareWebGlClear: bare, circling, exploding, circlingRatio: +(circling / empty).toFixed(2),
           explodingRatio: +(exploding / empty).toFixed(2) };
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
const report = {
  downloadMB: +(download / MB).toFixed(2),
  files,
  firstFrameMs: { loopback: { median: median(loopback), all: loopback },
                  "10 Mbit/s, 40 ms": { median: median(link), all: link } },
  pace,
  goals: GOALS,
};
console.log(JSON.stringify(report, null, 2));
const over = [];
if (report.downloadMB > GOALS.downloadMB) over.push(`download ${report.downloadMB} MB over ${GOALS.downloadMB} MB`);
if (median(loopback) > GOALS.loopbackMs) over.push(`first frame on loopback after ${median(loopback)} ms`);
if (median(link) > GOALS.linkMs) over.push(`first frame over the 10 Mbit/s link after ${median(link)} ms`);
if (pace.circlingRatio < GOALS.circling) over.push(`circling at ${pace.circlingRatio} of the display's pace`);
if (pace.explodingRatio < GOALS.exploding) over.push(`exploding at ${pace.explodingRatio} of the display's pace`);
if (over.length) {
  console.error("web-measure: " + over.join("; "));
  process.exit(1);
}
