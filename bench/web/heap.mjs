// The browser build's WebAssembly heap after the bot has played 10 levels in the page (a measurement, not a
// test): Module.HEAP8.length, the size the heap has grown to (it starts at 40 MiB and never shrinks), against
// the goal of 64 MB; beside it what the memory holds (Module.brittle.heap(), web/pre.js): the allocator's top
// (the most the game's heap ever took, with the static data and the stack below it), what is allocated at the
// end, the deepest the stack went; and the page's JavaScript heap (performance.memory), where the content
// lies. Headless Chromium, software WebGL 2, a phone's page: 412x915 CSS pixels at 2.625.
// Usage: scripts/bench.sh (after scripts/web-build.sh), or node bench/web/heap.mjs (BRITTLE_WEB_DIR: the
// site, build/web/site by default; LEVELS=N for another number of levels)
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { serve } from "../../web/serve.mjs";

const root = resolve(import.meta.dirname, "../..");
const webDir = resolve(process.env.BRITTLE_WEB_DIR || join(root, "build/web/site"));
const testDir = resolve(process.env.BRITTLE_WEB_TEST_DIR || join(root, "build/web-test"));
const { chromium } = createRequire(join(testDir, "package.json"))("playwright-core");
const MB = 1024 * 1024;
const LEVELS = +(process.env.LEVELS || 10), GOAL_MB = 64, TIMEOUT_MS = 20 * 60 * 1000;

const server = await serve(webDir, 0);
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium", headless: false,
  args: ["--headless=new", "--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
         "--enable-precise-memory-info"],
});
let report;
try {
  const context = await browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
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
    use: Module.brittle.heap(),
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
  }));
  const mb = (bytes) => +(bytes / MB).toFixed(1);
  report = {
    levels: levels.length,
    won: levels.filter((l) => l.result === "won").length,
    minutes: +((Date.now() - start) / 60000).toFixed(1),
    wasmHeapMB: mb(memory.heap),
    goalMB: GOAL_MB,
    topMB: mb(memory.use.top),
    belowMB: mb(memory.use.base),
    allocatedMB: mb(memory.use.allocated),
    stackMB: mb(memory.use.stack),
    stackUsedMB: +(memory.use.stackUsed / MB).toFixed(2),
    jsHeapMB: mb(memory.js),
  };
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
console.log(`Browser: WebAssembly heap after ${report.levels} autoplayed levels (${report.won} won, ${report.minutes} min): ` +
  `${report.wasmHeapMB} MB (goal ≤ ${report.goalMB} MB); in it the allocator's top ${report.topMB} MB ` +
  `(static data and a stack of ${report.stackMB} MB below ${report.belowMB} MB, the stack ${report.stackUsedMB} MB deep at most), ` +
  `${report.allocatedMB} MB allocated at the end; the page's JavaScript heap ${report.jsHeapMB} MB`);
