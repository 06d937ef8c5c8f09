// The browser build played in Debian's headless Chromium at phone shapes, by touch, as a player would: the
// game reaches its level screen with no console error, a touch on the gear opens the settings, touches on
// both switches turn them over, and after a reload the settings are as they were left; a touch on the object
// vibrates the phone; the autoplay bot wins the first level; play events reach a collector only after the
// player has agreed. Every step leaves a screenshot under
// build/web-test/shots/, checked to differ from a blank page.
//
// Run by scripts/web-test.sh (which builds the page and installs playwright-core from the lock file):
//   BRITTLE_WEB_DIR=build/web node --test tests/web/browser.test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { mkdirSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { gunzipSync } from "node:zlib";
import { join, resolve } from "node:path";
import { serve } from "../../web/serve.mjs";
import { decodePng, differingShare } from "./png.mjs";

const root = resolve(import.meta.dirname, "../..");
const webDir = resolve(process.env.BRITTLE_WEB_DIR || join(root, "build/web"));
const testDir = resolve(process.env.BRITTLE_WEB_TEST_DIR || join(root, "build/web-test"));
const shotsDir = join(testDir, "shots");
const { chromium } = createRequire(join(testDir, "package.json"))("playwright-core");

// The flags that give WebGL 2 in headless Chromium on these machines (software GL).
const CHROMIUM_FLAGS = ["--headless=new", "--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader"];

// The 9:21 phone has a notch and a home bar: the page reports them as its CSS safe-area insets would.
const SHAPES = [
  { name: "phone", viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 },
  { name: "9x21", viewport: { width: 360, height: 840 }, deviceScaleFactor: 3, insets: [44, 0, 34, 0] },
];

// A page of one shape, with every console error and uncaught exception kept.
async function openPage(browser, shape, locale = "en-US") {
  const context = await browser.newContext({
    viewport: shape.viewport, deviceScaleFactor: shape.deviceScaleFactor, isMobile: shape.computer !== true,
    hasTouch: shape.computer !== true,
    locale,
  });
  const page = await context.newPage();
  if (shape.insets) {
    // What env(safe-area-inset-*) gives on such a phone (headless Chromium has no notch to report).
    await page.addInitScript((insets) => {
      let module;
      Object.defineProperty(window, "Module", {
        configurable: true,
        get: () => module,
        set: (m) => { module = m; if (m && m.brittle) m.brittle.canvasInsets = () => insets.slice(); },
      });
    }, shape.insets);
  }
  const errors = [], warnings = [];
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
    if (m.type() === "warning") warnings.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e && e.stack || e)));
  return { context, page, errors, warnings };
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.brittle && Module.brittle.firstFrameAt > 0, null,
    { timeout: 60000 });
}

const rect = (page, path) => page.evaluate((p) => Module.brittle.uiRect(p), path);
const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });

async function waitForRect(page, path, timeout = 20000) {
  await page.waitForFunction((p) => Module.brittle.uiRect(p) !== null, path, { timeout });
  return rect(page, path);
}

// Touches the element at `path` until `opened` shows (a touch while the screen still fades in is not taken).
async function touchUntil(page, path, opened, tries = 8) {
  for (let i = 0; i < tries; ++i) {
    const r = await waitForRect(page, path);
    const c = centre(r);
    await page.touchscreen.tap(c.x, c.y);
    try {
      return await waitForRect(page, opened, 1500);
    } catch {
      // not yet: touch again
    }
  }
  throw new Error(`touching ${path} never showed ${opened}`);
}

// A fresh page asks the privacy question once the level screen has faded in: the player answers it by
// touching `button` ("YesButton" agrees, "NoButton" refuses) until the dialog has gone.
async function answerPrivacy(page, button) {
  for (let i = 0; i < 8; ++i) {
    const r = await waitForRect(page, button);
    await page.touchscreen.tap(centre(r).x, centre(r).y);
    try {
      await page.waitForFunction((b) => Module.brittle.uiRect(b) === null, button, { timeout: 1500 });
      return;
    } catch {
      // the dialog was still opening: touch again
    }
  }
  throw new Error(`touching ${button} never closed the privacy question`);
}

// A collector of analytics batches on 127.0.0.1 that any page may post to (it answers the CORS preflight).
async function startCollector() {
  const requests = [];
  const server = createServer((req, res) => {
    res.setHeader("Access-Control-Allow-Origin", "*");
    res.setHeader("Access-Control-Allow-Headers", "Content-Type, Content-Encoding, Brittle-Language, Brittle-Version, Brittle-Dropped");
    res.setHeader("Access-Control-Allow-Methods", "POST");
    if (req.method === "OPTIONS") {
      res.writeHead(204);
      res.end();
      return;
    }
    const chunks = [];
    req.on("data", (c) => chunks.push(c));
    req.on("end", () => {
      const body = Buffer.concat(chunks);
      const text = req.headers["content-encoding"] === "gzip" ? gunzipSync(body).toString() : body.toString();
      requests.push({ method: req.method, headers: req.headers, lines: text.split("\n").filter((l) => l) });
      res.writeHead(200);
      res.end();
    });
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { requests, url: `http://127.0.0.1:${server.address().port}/events`, close: () => new Promise((d) => server.close(d)) };
}

// A switch is on when its knob sits right of the track's middle. Waits for the knob to come to rest.
async function switchState(page, row) {
  let last = null;
  for (let i = 0; i < 40; ++i) {
    const knob = await rect(page, `${row}/Switch/Knob`), track = await rect(page, `${row}/Switch`);
    assert.ok(knob && track, `${row} has no switch on the screen`);
    const x = knob.x + knob.width / 2 - (track.x + track.width / 2);
    if (last !== null && Math.abs(x - last) < 0.01) return x > 0;
    last = x;
    await page.waitForTimeout(100);
  }
  throw new Error(`the ${row} switch never came to rest`);
}

let blank = null;
async function shot(page, shape, step) {
  const file = join(shotsDir, `${shape.name}-${step}.png`);
  const png = await page.screenshot({ path: file });
  const picture = decodePng(png);
  const share = differingShare(picture, blank[shape.name]);
  assert.ok(share > 0.5, `${file}: only ${(share * 100).toFixed(1)}% of its pixels differ from a blank page`);
  return picture;
}

test("the browser build plays by touch at phone shapes and keeps its settings", { timeout: 300000 }, async (t) => {
  mkdirSync(shotsDir, { recursive: true });
  const server = await serve(webDir, 0);
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: false, args: CHROMIUM_FLAGS });
  try {
    blank = {};
    for (const shape of [...SHAPES, { name: "small", viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 }]) {
      const { context, page } = await openPage(browser, shape);
      await page.setContent("<!DOCTYPE html><html><body></body></html>");
      await page.waitForTimeout(500);
      blank[shape.name] = decodePng(await page.screenshot({ path: join(shotsDir, `${shape.name}-blank.png`) }));
      await context.close();
    }

    for (const shape of SHAPES) {
      await t.test(`${shape.name} ${shape.viewport.width}x${shape.viewport.height} at ${shape.deviceScaleFactor}`, async () => {
        const { context, page, errors } = await openPage(browser, shape);
        try {
          await page.goto(server.url);
          await firstFrame(page);
          // The canvas covers the viewport in real pixels (to the pixel: 412 x 2.625 is 1081.5).
          const canvas = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
          assert.ok(Math.abs(canvas.w - shape.viewport.width * shape.deviceScaleFactor) <= 1, `canvas width ${canvas.w}`);
          assert.ok(Math.abs(canvas.h - shape.viewport.height * shape.deviceScaleFactor) <= 1, `canvas height ${canvas.h}`);

          await waitForRect(page, "SettingsButton");
          await page.waitForTimeout(1500);  // the first fade uncovers the level screen
          await answerPrivacy(page, "NoButton");
          const gear = await rect(page, "SettingsButton");
          // The gear sits in the safe area's top-right corner, below a notch.
          const top = shape.insets ? shape.insets[0] : 0;
          assert.ok(gear.y >= top && gear.y < top + 0.1 * shape.viewport.height, `the gear is at ${gear.y}, not below ${top}`);
          assert.ok(gear.x + gear.width <= shape.viewport.width && gear.x > shape.viewport.width / 2, `the gear is at x ${gear.x}`);
          const level = await shot(page, shape, "1-level");
          assert.deepEqual(errors, [], "console errors on the way to the level screen");

          await touchUntil(page, "SettingsButton", "SoundsRow/Switch");
          await page.waitForTimeout(800);  // the window's opening animation
          const settings = await shot(page, shape, "2-settings");
          assert.ok(differingShare(settings, level) > 0.05, "the settings window is not on the screen");

          const sounds = await switchState(page, "SoundsRow"), vibration = await switchState(page, "VibrationRow");
          for (const row of ["SoundsRow", "VibrationRow"]) {
            await page.touchscreen.tap(...Object.values(centre(await rect(page, `${row}/Switch`))));
            await page.waitForTimeout(400);
          }
          assert.equal(await switchState(page, "SoundsRow"), !sounds, "the sound switch did not turn over");
          assert.equal(await switchState(page, "VibrationRow"), !vibration, "the vibration switch did not turn over");
          const switched = await shot(page, shape, "3-switched");
          assert.ok(differingShare(switched, settings) > 0.001, "the switches look the same as before");

          await page.reload();
          await firstFrame(page);
          await waitForRect(page, "SettingsButton");
          await touchUntil(page, "SettingsButton", "SoundsRow/Switch");
          assert.equal(await switchState(page, "SoundsRow"), !sounds, "the sound setting was lost on reload");
          assert.equal(await switchState(page, "VibrationRow"), !vibration, "the vibration setting was lost on reload");
          await page.waitForTimeout(800);
          await shot(page, shape, "4-reloaded");
          // Escape is the back key: it closes the window.
          await page.keyboard.press("Escape");
          await page.waitForFunction(() => Module.brittle.uiRect("SoundsRow/Switch") === null, null, { timeout: 5000 });
          assert.deepEqual(errors, [], "console errors while playing");
        } finally {
          await context.close();
        }
      });
    }

    // The bot aims through the page's own taps: a miscompiled ray (its origin overwritten in a tail call)
    // once made it take minutes over the piggy bank, or give up on its last pieces.
    await t.test("the autoplay bot wins the first level in the page, and the progress outlives a reload", async () => {
      // The bot taps in game frames; software GL draws small frames fastest.
      const shape = { name: "autoplay", viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 };
      blank[shape.name] = blank.small;
      const { context, page, errors } = await openPage(browser, shape);
      const reports = [];
      page.on("console", (m) => {
        if (m.type() === "log" && m.text().startsWith("{")) reports.push(JSON.parse(m.text()));
      });
      // One level per load: the bot's line says which level it played and how it ended.
      async function playOne() {
        const before = reports.length;
        await page.goto(server.url + "?autoplay=1");
        const deadline = Date.now() + 180000;
        while (reports.length === before) {
          assert.ok(Date.now() < deadline, "the bot reported no level within three minutes");
          assert.deepEqual(errors, [], "console errors while the bot played");
          await page.waitForTimeout(250);
        }
        return reports[reports.length - 1];
      }
      try {
        const first = await playOne();
        assert.equal(first.level, 1);
        // Level 1 is a Regular level: won, in a few seconds of play as on the computer.
        assert.equal(first.result, "won", JSON.stringify(first));
        assert.ok(first.seconds <= 20, "the bot's taps missed what it aimed at: " + JSON.stringify(first));
        await shot(page, shape, "6-autoplay");
        const second = await playOne();  // the page loaded again: level 1's result was kept
        assert.equal(second.level, 2, JSON.stringify(second));
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });

    await t.test("a touch on the object strikes it, and the phone vibrates", async () => {
      const shape = SHAPES[0];
      const { context, page, errors } = await openPage(browser, shape);
      try {
        // The phone's vibrator, as an Android browser has it: every call is kept.
        await page.addInitScript(() => {
          window.vibrations = [];
          navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
        });
        await page.goto(server.url);
        await firstFrame(page);
        await waitForRect(page, "SettingsButton");
        await page.waitForTimeout(1500);  // the first fade uncovers the level screen
        await answerPrivacy(page, "NoButton");
        // The level camera looks at the middle of the object, in the middle of the screen.
        const { width, height } = shape.viewport;
        for (let i = 0; i < 10 && (await page.evaluate(() => window.vibrations.length)) === 0; ++i) {
          await page.touchscreen.tap(width / 2, height / 2);
          await page.waitForTimeout(500);
        }
        const vibrations = await page.evaluate(() => window.vibrations);
        assert.ok(vibrations.length > 0, "a touch on the object did not vibrate");
        assert.ok(vibrations.every((v) => v > 0), `vibrations: ${JSON.stringify(vibrations)}`);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });

    // The page's content names a collector on this machine (the test's own copy of analytics.json, written
    // over the packed one before the program starts): nothing goes before the player agrees, then the
    // page's fetch carries the queued events there, compressed.
    await t.test("play events reach the collector by the page's fetch, and only after consent", async () => {
      const collector = await startCollector();
      const shape = SHAPES[0];
      const { context, page, errors } = await openPage(browser, shape);
      try {
        await page.addInitScript((settings) => {
          let module;
          Object.defineProperty(window, "Module", {
            configurable: true,
            get: () => module,
            set: (m) => {
              module = m;
              m.preRun = [].concat(m.preRun || []);
              m.preRun.push(() => {
                m.addRunDependency("test-collector");
                const timer = setInterval(() => {
                  try {
                    m.FS_unlink("/content/resources/analytics.json");  // throws until the content is in
                  } catch {
                    return;
                  }
                  clearInterval(timer);
                  m.FS_createDataFile("/content/resources", "analytics.json", settings, true, true, true);
                  m.removeRunDependency("test-collector");
                }, 5);
              });
            },
          });
        }, JSON.stringify({ url: collector.url, batchSize: 1 }));
        await page.goto(server.url);
        await firstFrame(page);
        await waitForRect(page, "YesButton", 30000);  // the question, with level 1's start already queued
        await page.waitForTimeout(1000);
        assert.equal(collector.requests.length, 0, "events were sent before the player agreed");
        await answerPrivacy(page, "YesButton");
        const deadline = Date.now() + 15000;
        while (!collector.requests.some((r) => r.method === "POST") && Date.now() < deadline) await page.waitForTimeout(100);
        const posts = collector.requests.filter((r) => r.method === "POST");
        assert.ok(posts.length >= 1, "no batch reached the collector");
        assert.equal(posts[0].headers["content-encoding"], "gzip");
        assert.equal(posts[0].headers["brittle-language"], "en");
        assert.equal(posts[0].lines.length, 1);
        const event = JSON.parse(posts[0].lines[0]);
        assert.match(event.id, /^[0-9a-f]{32}$/);
        assert.equal(event.event, "game_started");
        assert.equal(event.level, "1");
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
        await collector.close();
      }
    });

    await t.test("the device language is the browser's", async () => {
      const shape = SHAPES[0];
      const { context, page, errors } = await openPage(browser, shape, "de-DE");
      try {
        await page.goto(server.url);
        await firstFrame(page);
        // The game itself starts in English whatever the device says; the device language is what the
        // platform reports to it.
        assert.equal(await page.evaluate(() => Module.brittle.deviceLanguage()), "de");
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });

    await t.test("a computer's landscape window shows a portrait column and takes the mouse", async () => {
      const { context, page, errors } = await openPage(browser,
        { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, computer: true });
      try {
        await page.goto(server.url);
        await firstFrame(page);
        const box = await page.evaluate(() => Module.canvas.getBoundingClientRect().toJSON());
        assert.equal(Math.round(box.width), 450);  // 9:16 at the window's full height
        assert.equal(Math.round(box.height), 800);
        assert.equal(Math.round(box.left), 415);
        await waitForRect(page, "SettingsButton");
        for (let i = 0; i < 8 && !(await rect(page, "SoundsRow/Switch")); ++i) {
          const c = centre(await rect(page, "SettingsButton"));
          await page.mouse.click(box.left + c.x, box.top + c.y);
          await page.waitForTimeout(1000);
        }
        assert.ok(await rect(page, "SoundsRow/Switch"), "a click on the gear did not open the settings");
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });

    await t.test("a browser that refuses storage plays on, with one warning", async () => {
      const shape = SHAPES[0];
      const { context, page, errors, warnings } = await openPage(browser, shape);
      try {
        // A private window that will not open IndexedDB.
        await page.addInitScript(() => {
          Object.defineProperty(window, "indexedDB", {
            configurable: true,
            get() { throw new DOMException("The user denied permission to access the database.", "SecurityError"); },
          });
        });
        await page.goto(server.url);
        await firstFrame(page);
        await waitForRect(page, "SettingsButton");
        await touchUntil(page, "SettingsButton", "SoundsRow/Switch");
        const sounds = await switchState(page, "SoundsRow");
        await page.touchscreen.tap(...Object.values(centre(await rect(page, "SoundsRow/Switch"))));
        await page.waitForTimeout(400);
        assert.equal(await switchState(page, "SoundsRow"), !sounds, "the switch does not work without storage");
        assert.deepEqual(errors, []);
        const refusals = warnings.filter((w) => w.startsWith("Brittle: this browser keeps no saved progress"));
        assert.equal(refusals.length, 1, `storage warnings: ${JSON.stringify(warnings)}`);
      } finally {
        await context.close();
      }
    });
  } finally {
    await browser.close();
    await server.close();
  }
});
