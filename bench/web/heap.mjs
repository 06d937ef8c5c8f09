// The browser build's WebAssembly heap after the bot has played 10 levels in the page (a measurement, not a
// test): Module.HEAP8.length, the size the heap has grown to (it starts at 64 MB and never shrinks), against
// the goal of 64 MB, with the page's JavaScript heap (performance.memory) beside it. Headless Chromium,
// software WebGL 2, a small phone-shaped page so that the bot's frames come quickly.
// Usage: scripts/bench.sh (after scripts/web-build.sh), or BRITTLE_WEB_DIR=build/web node bench/web/heap.mjs
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { serve } from "../../web/serve.mjs";

const root = resolve(import.meta.dirname, "../..");
const webDir = resolve(process.env.BRITTLE_WEB_DIR || join(root, "build/web"));
const testDir = resolve(process.env.BRITTLE_WEB_TEST_DIR || join(root, "build/web-test"));
const { chromium } = createRequire(join(testDir, "package.json"))("playwright-core");
const MB = 1024 * 1024;
const LEVELS = 10, GOAL_MB = 64, TIMEOUT_MS = 20 * 60 * 1000;

const server = await serve(webDir, 0);
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium", headless: false,
  args: ["--headless=new", "--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
         "--enable-precise-memory-info"],
});
let report;
try {
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  const levels = [], errors = [];
  page.on("console", (m) => {
    if (m.type() === "log" && m.text().startsWith("{")) levels.push(JSON.parse(m.text()));
    if (m.type() === "error") errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  const start = Date.now();
  await page.goto(server.url + "?autoplay=" + LEVELS);
  while (levels.length < LEVELS) {
    if (Date.now() - start > TIMEOUT_MS) throw new Error(`the bot played ${levels.length} levels in ${TIMEOUT_MS / 60000} minutes`);
    if (errors.length) throw new Error("console errors: " + errors.join("; "));
    await page.waitForTimeout(1000);
  }
  const memory = await page.evaluate(() => ({
    heap: Module.HEAP8.length,
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
  }));
  report = {
    levels: levels.length,
    won: levels.filter((l) => l.result === "won").length,
    minutes: +((Date.now() - start) / 60000).toFixed(1),
    wasmHeapMB: +(memory.heap / MB).toFixed(1),
    goalMB: GOAL_MB,
    jsHeapMB: +(memory.js / MB).toFixed(1),
  };
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
console.log(`Browser: WebAssembly heap after ${report.levels} autoplayed levels (${report.won} won, ${report.minutes} min): ` +
  `${report.wasmHeapMB} MB (goal ≤ ${report.goalMB} MB); the page's JavaScript heap ${report.jsHeapMB} MB`);
