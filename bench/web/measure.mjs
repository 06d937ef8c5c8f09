// Sizes and start-up time of the browser build (a measurement, not a test): the compressed download
// (gzip, as the local server sends it: page, script, WebAssembly, content) against its 12 MB budget, and the
// time from navigation to the first drawn frame in headless Chromium at the phone shape against 3 s (the
// median of a few fresh loads, each with an empty cache).
// Usage: scripts/web-measure.sh (builds first), or BRITTLE_WEB_DIR=build/web node bench/web/measure.mjs
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { serve } from "../../web/serve.mjs";

const root = resolve(import.meta.dirname, "../..");
const webDir = resolve(process.env.BRITTLE_WEB_DIR || join(root, "build/web"));
const testDir = resolve(process.env.BRITTLE_WEB_TEST_DIR || join(root, "build/web-test"));
const { chromium } = createRequire(join(testDir, "package.json"))("playwright-core");
const MB = 1024 * 1024;
const BUDGET_BYTES = 12 * MB, BUDGET_MS = 3000, LOADS = 5;

const files = ["index.html", "brittle.js", "brittle.wasm", "brittle.data"];
const sizes = {};
let compressed = 0;
for (const f of files) {
  const raw = readFileSync(join(webDir, f));
  const gz = gzipSync(raw).length;
  sizes[f] = { bytes: raw.length, gzip: gz };
  compressed += gz;
}

const server = await serve(webDir, 0);
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium", headless: false,
  args: ["--headless=new", "--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader"],
});
const times = [];
try {
  for (let i = 0; i < LOADS; ++i) {
    const context = await browser.newContext({
      viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
    });
    const page = await context.newPage();
    await page.goto(server.url);
    // firstFrameAt is performance.now() at the first frame: milliseconds since the navigation began.
    await page.waitForFunction(() => window.Module && Module.brittle && Module.brittle.firstFrameAt > 0, null,
      { timeout: 60000 });
    times.push(await page.evaluate(() => Module.brittle.firstFrameAt));
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
const report = {
  compressedDownloadMB: +(compressed / MB).toFixed(2),
  budgetMB: BUDGET_BYTES / MB,
  files: Object.fromEntries(Object.entries(sizes).map(([f, s]) => [f, { MB: +(s.bytes / MB).toFixed(2), gzipMB: +(s.gzip / MB).toFixed(2) }])),
  firstFrameMs: { median: Math.round(median), all: times.map(Math.round) },
  budgetMs: BUDGET_MS,
};
console.log(JSON.stringify(report, null, 2));
const over = [];
if (compressed > BUDGET_BYTES) over.push(`download ${report.compressedDownloadMB} MB over ${report.budgetMB} MB`);
if (median > BUDGET_MS) over.push(`first frame after ${Math.round(median)} ms, over ${BUDGET_MS} ms`);
if (over.length) {
  console.error("web-measure: " + over.join("; "));
  process.exit(1);
}
