// The browser build played in Debian's headless Chromium at phone shapes, by touch, as a player would: the
// game reaches its level screen with no console error, a touch on the gear opens the settings, touches on
// its three switches turn them over, and after a reload the settings are as they were left; a touch on the
// object vibrates the phone; the first touch starts the page's sound and the music is heard; the autoplay
// bot wins the first level. Every step leaves a screenshot under
// build/web-test/shots/, checked to differ from a blank page.
//
// Run by scripts/web-test.sh (which builds the page and installs playwright-core from the lock file):
//   BRITTLE_WEB_DIR=build/web/site node --test tests/web/browser.test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { execFileSync, spawn } from "node:child_process";
import { createHash } from "node:crypto";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { serve } from "../../web/serve.mjs";
import { decodePng, differingShare } from "./png.mjs";
import { animationFrames } from "../../bench/web/pace.mjs";

const root = resolve(import.meta.dirname, "../..");
const webDir = resolve(process.env.BRITTLE_WEB_DIR || join(root, "build/web/site"));
const testDir = resolve(process.env.BRITTLE_WEB_TEST_DIR || join(root, "build/web-test"));
const shotsDir = join(testDir, "shots");
const { chromium } = createRequire(join(testDir, "package.json"))("playwright-core");

// The flags that give WebGL 2 in headless Chromium on these machines (software GL).
const CHROMIUM_FLAGS = ["--headless=new", "--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader"];

// The most pixels per CSS pixel the page draws at (web/pre.js).
const MAX_SCALE = 1.5;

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
  return { context, page, ...watch(page) };
}

// Every console error and uncaught exception of a page, and its warnings.
function watch(page) {
  const errors = [], warnings = [];
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
    if (m.type() === "warning") warnings.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e && e.stack || e)));
  return { errors, warnings };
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

// One level per load of the page with ?autoplay=1: the bot's line says which level it played and how it ended.
function botPlayer(page, errors, url) {
  const reports = [];
  page.on("console", (m) => {
    if (m.type() === "log" && m.text().startsWith("{")) reports.push(JSON.parse(m.text()));
  });
  return async function playOne() {
    const before = reports.length;
    await page.goto(url + "?autoplay=1");
    const deadline = Date.now() + 180000;
    while (reports.length === before) {
      assert.ok(Date.now() < deadline, "the bot reported no level within three minutes");
      assert.deepEqual(errors, [], "console errors while the bot played");
      await page.waitForTimeout(250);
    }
    return reports[reports.length - 1];
  };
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
          // The canvas covers the viewport at the device's scale, capped at 1.5 pixels per CSS pixel (to the
          // pixel: 412 x 1.5 is 618).
          const scale = Math.min(shape.deviceScaleFactor, MAX_SCALE);
          const canvas = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
          assert.ok(Math.abs(canvas.w - shape.viewport.width * scale) <= 1, `canvas width ${canvas.w}`);
          assert.ok(Math.abs(canvas.h - shape.viewport.height * scale) <= 1, `canvas height ${canvas.h}`);

          await waitForRect(page, "SettingsButton");
          await page.waitForTimeout(1500);  // the first fade uncovers the level screen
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
          const music = await switchState(page, "MusicRow");
          for (const row of ["SoundsRow", "MusicRow", "VibrationRow"]) {
            await page.touchscreen.tap(...Object.values(centre(await rect(page, `${row}/Switch`))));
            await page.waitForTimeout(400);
          }
          assert.equal(await switchState(page, "SoundsRow"), !sounds, "the sound switch did not turn over");
          assert.equal(await switchState(page, "VibrationRow"), !vibration, "the vibration switch did not turn over");
          assert.equal(await switchState(page, "MusicRow"), !music, "the music switch did not turn over");
          const switched = await shot(page, shape, "3-switched");
          assert.ok(differingShare(switched, settings) > 0.001, "the switches look the same as before");

          await page.reload();
          await firstFrame(page);
          await waitForRect(page, "SettingsButton");
          await touchUntil(page, "SettingsButton", "SoundsRow/Switch");
          assert.equal(await switchState(page, "SoundsRow"), !sounds, "the sound setting was lost on reload");
          assert.equal(await switchState(page, "VibrationRow"), !vibration, "the vibration setting was lost on reload");
          assert.equal(await switchState(page, "MusicRow"), !music, "the music setting was lost on reload");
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
      const playOne = botPlayer(page, errors, server.url);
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

    await t.test("the first touch starts the sound, and the music plays", async (st) => {
      const shape = SHAPES[0];
      const { context, page, errors } = await openPage(browser, shape);
      try {
        // As a phone's browser has it (this headless one lets a page sound at once): the page's sound is
        // held until the player touches it. And the node through which the game's mixer feeds the page's
        // sound is kept, so its output can be heard.
        await page.addInitScript(() => {
          const Held = class extends AudioContext {
            constructor(...args) {
              super(...args);
              this.suspend();
            }
          };
          window.AudioContext = Held;
          window.soundNodes = [];
          const create = AudioContext.prototype.createScriptProcessor;
          AudioContext.prototype.createScriptProcessor = function (...args) {
            const node = create.apply(this, args);
            window.soundNodes.push(node);
            return node;
          };
        });
        await page.goto(server.url);
        await firstFrame(page);
        await waitForRect(page, "SettingsButton");
        await page.waitForTimeout(1500);
        assert.equal(await page.evaluate(() => Module.brittle.audioState()), "suspended", "sound before any touch");
        // A touch beside the object: no effect plays, so what sounds after it is the music.
        await page.touchscreen.tap(8, shape.viewport.height / 2);
        await page.waitForTimeout(1000);
        assert.equal(await page.evaluate(() => Module.brittle.audioState()), "running", "the first touch did not start the sound");
        const rms = await page.evaluate(async () => {
          const audio = Module.SDL2.audioContext;
          const analyser = audio.createAnalyser();
          analyser.fftSize = 8192;
          window.soundNodes[0].connect(analyser);
          await new Promise((resolve) => setTimeout(resolve, 500));
          const samples = new Float32Array(analyser.fftSize);
          analyser.getFloatTimeDomainData(samples);
          return Math.sqrt(samples.reduce((sum, x) => sum + x * x, 0) / samples.length);
        });
        // The menu track plays at about -26 dBFS (RMS 0.05); silence would be 0.
        st.diagnostic(`after the first touch the page sounds at RMS ${rms.toFixed(4)}`);
        assert.ok(rms > 0.01, `the page sounds at RMS ${rms} after the first touch: no music`);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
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

    // Android's back button in a browser is the history's back: it closes the top window as Escape does,
    // and a window closed otherwise takes its history entry with it.
    await t.test("the browser's back closes the top window and leaves no stray entry", async () => {
      const shape = SHAPES[0];
      const { context, page, errors } = await openPage(browser, shape);
      const windowEntry = () => page.evaluate(() => (history.state && history.state.brittleWindows) || 0);
      const closed = () => page.waitForFunction(() => Module.brittle.uiRect("SoundsRow/Switch") === null, null,
        { timeout: 5000 });
      async function openSettings() {
        await touchUntil(page, "SettingsButton", "SoundsRow/Switch");
        await page.waitForFunction(() => history.state && history.state.brittleWindows === 1, null, { timeout: 5000 });
        await page.waitForTimeout(800);  // a window closes once its opening has finished
      }
      try {
        const before = "data:text/html,the page the player came from";
        await page.goto(before);
        await page.goto(server.url);
        await firstFrame(page);
        await waitForRect(page, "SettingsButton");
        await page.waitForTimeout(1500);
        assert.equal(await windowEntry(), 0);

        await openSettings();
        await page.goBack();
        await closed();
        assert.equal(page.url(), server.url, "back left the game instead of closing the window");
        assert.equal(await windowEntry(), 0);

        // Closed by Escape, then by its own button: each time the window's entry goes too.
        await openSettings();
        await page.keyboard.press("Escape");
        await closed();
        await page.waitForFunction(() => !(history.state && history.state.brittleWindows), null, { timeout: 5000 });
        await openSettings();
        await touchUntil(page, "CloseButton", "SettingsButton");
        await closed();
        await page.waitForFunction(() => !(history.state && history.state.brittleWindows), null, { timeout: 5000 });

        // With no window open, back leaves the page as the browser would.
        await page.goBack();
        await page.waitForURL((u) => u.protocol === "data:", { timeout: 5000 });
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });

    // The display's pace: the game's frames in 5 s against an empty page's in the same browser, at the
    // phone's shape, while the view circles the largest object (the viewer's Barrel, 120 pieces) and while
    // it explodes. The ratios are reported here; their goals (0.6 and 0.5) are a measurement's, checked by
    // scripts/web-measure.sh, as this machine's load moves them. What holds them is checked here: the canvas
    // draws at the capped scale, and the game's frames go on through the explosion.
    await t.test("the game keeps the display's pace: its frames against an empty page's", async () => {
      const shape = SHAPES[0];
      const { context, page, errors } = await openPage(browser, shape);
      try {
        await page.setContent("<!DOCTYPE html><html><body></body></html>");
        const empty = await animationFrames(page, 5000);
        await page.goto(server.url + "?view=Barrel");
        await firstFrame(page);
        const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
        assert.deepEqual(canvas, [Math.floor(412 * MAX_SCALE), Math.floor(915 * MAX_SCALE)]);
        await page.waitForTimeout(2000);  // the start's work is done
        const circling = await animationFrames(page, 5000);
        await page.keyboard.press("b");  // the viewer's bomb
        const exploding = await animationFrames(page, 5000);
        const report = { canvas: canvas.join("x"), empty, circling, exploding,
                         circlingRatio: +(circling / empty).toFixed(2), explodingRatio: +(exploding / empty).toFixed(2) };
        console.log("display pace: " + JSON.stringify(report));
        assert.ok(circling > 0 && exploding > 0, JSON.stringify(report));
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  } finally {
    await browser.close();
    await server.close();
  }
});

// The page as an installed web app, in a browser profile of its own (installing needs one that is not
// incognito, as Playwright's contexts are): Chromium finds it installable, a first visit leaves it playable
// with no network, a broken offline copy is mended from the server, and a new build takes over on the next
// start, never mixed with the old one. Screenshots of the app's start in its standalone display go to
// build/web-test/shots/app-*.png.
test("the page is an installable app that starts and plays offline", { timeout: 300000 }, async (t) => {
  mkdirSync(shotsDir, { recursive: true });
  // A copy of the site, so the test can publish a new build of it.
  const site = mkdtempSync(join(tmpdir(), "brittle-site-"));
  cpSync(webDir, site, { recursive: true });
  const server = await serve(site, 0);
  const profile = mkdtempSync(join(tmpdir(), "brittle-profile-"));
  const shape = SHAPES[0];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium", headless: false, args: CHROMIUM_FLAGS,
    viewport: shape.viewport, deviceScaleFactor: shape.deviceScaleFactor, isMobile: true, hasTouch: true,
  });
  const cacheFiles = (page) => page.evaluate(async () => {
    const out = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      out[name] = {};
      for (const request of await cache.keys()) {
        const response = await cache.match(request);
        out[name][new URL(request.url).pathname.slice(1)] = response.headers.get("X-Brittle-Sha256");
      }
    }
    return out;
  });
  const sha = (file) => createHash("sha256").update(readFileSync(join(site, file))).digest("hex");
  try {
    let page = context.pages()[0] || await context.newPage();
    let { errors } = watch(page);
    let playOne = botPlayer(page, errors, server.url);

    await t.test("installable, with the manifest's name, icons and display", async () => {
      await page.goto(server.url);
      await firstFrame(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cdp = await context.newCDPSession(page);
      const manifest = await cdp.send("Page.getAppManifest");
      assert.deepEqual(manifest.errors, [], JSON.stringify(manifest.errors));
      const parsed = JSON.parse(manifest.data);
      assert.equal(parsed.display, "standalone");
      assert.equal(parsed.orientation, "portrait");
      assert.ok(parsed.icons.some((i) => i.purpose === "maskable" && i.sizes === "512x512"));
      const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, [], JSON.stringify(installabilityErrors));
      await cdp.detach();
      assert.deepEqual(errors, []);
    });

    await t.test("offline: the game starts from its copy, plays level 1 and keeps the progress", async () => {
      const files = await cacheFiles(page);
      const names = Object.keys(files);
      assert.equal(names.length, 1, `caches: ${names}`);
      for (const f of ["index.html", "brittle.js", "brittle.wasm", "brittle.data", "manifest.webmanifest"])
        assert.equal(files[names[0]][f], sha(f), `${f} is not kept as this build's`);
      await context.setOffline(true);
      const first = await playOne();
      assert.equal(first.level, 1);
      assert.equal(first.result, "won", JSON.stringify(first));
      await shot(page, shape, "app-offline-won");
      const second = await playOne();  // still offline: the progress kept in the browser's storage
      assert.equal(second.level, 2, JSON.stringify(second));
      assert.deepEqual(errors, []);
      await context.setOffline(false);
    });

    await t.test("a broken copy is fetched again, never served mixed", async () => {
      // One file gone, another of some other build.
      await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys())[0]);
        await cache.delete(new URL("brittle.js", location.href).href);
        const data = new URL("brittle.data", location.href).href;
        await cache.put(data, new Response("another build", { headers: { "X-Brittle-Sha256": "0".repeat(64) } }));
      });
      await page.goto(server.url);
      await firstFrame(page);
      const files = await cacheFiles(page);
      const kept = files[Object.keys(files)[0]];
      assert.equal(kept["brittle.js"], sha("brittle.js"));
      assert.equal(kept["brittle.data"], sha("brittle.data"));
      assert.deepEqual(errors, []);
    });

    await t.test("a new build takes over at the next start, whole", async () => {
      const oldVersion = Object.keys(await cacheFiles(page))[0];
      // The server gets a new build: another page and, with it, another worker.
      writeFileSync(join(site, "index.html"),
        readFileSync(join(site, "index.html"), "utf8").replace("</body>", "<!-- next build -->\n</body>"));
      for (const f of ["index.html.br", "index.html.gz"]) rmSync(join(site, f));
      execFileSync(process.execPath, [join(root, "web/site.mjs"), site, join(root, "web/sw.js")]);
      await page.reload();
      await firstFrame(page);
      for (let i = 0; !(await page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting)); ++i) {
        assert.ok(i < 300, "the new build's worker never installed");
        await page.waitForTimeout(200);
      }
      // This start is still the old build's, every file of it.
      assert.ok(!(await page.content()).includes("next build"), "the page changed build while it ran");
      assert.deepEqual(errors, []);
      // The next start: every page of the old build closed, the app opened again.
      await page.close();
      await new Promise((done) => setTimeout(done, 1000));  // the browser lets the old build's worker go
      page = await context.newPage();
      ({ errors } = watch(page));
      await page.goto(server.url);
      await firstFrame(page);
      assert.ok((await page.content()).includes("next build"), "the next start is not the new build");
      const files = await cacheFiles(page);
      assert.deepEqual(Object.keys(files).filter((n) => n === oldVersion), [], "the old build's copy was kept");
      assert.equal(files[Object.keys(files)[0]]["index.html"], sha("index.html"));
      assert.deepEqual(errors, []);
    });

    await context.close();

    // The installed app's start: Chromium's app window (as a home-screen start opens it), on the same profile,
    // in the standalone display the manifest asks for.
    await t.test("the installed app's start, in its standalone display", async () => {
      const app = await openAppWindow(profile, server.url, shape);
      try {
        const page = app.page;
        const { errors } = watch(page);
        assert.deepEqual(await page.evaluate(() => matchMedia("(display-mode: standalone)").matches), true);
        await page.screenshot({ path: join(shotsDir, "app-1-start.png") });
        await firstFrame(page);
        await waitForRect(page, "SettingsButton");
        await page.waitForTimeout(1500);
        await shot(page, shape, "app-2-level");
        assert.deepEqual(errors, []);
      } finally {
        await app.close();
      }
    });
  } finally {
    await context.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true, maxRetries: 10 });
    rmSync(site, { recursive: true, force: true });
  }
});

// Chromium started as an app window on `url` (its --app mode) with the browser profile `profile`, driven over
// the DevTools protocol.
async function openAppWindow(profile, url, shape) {
  const port = 20000 + Math.floor(Math.random() * 20000);
  const proc = spawn("/usr/bin/chromium", [...CHROMIUM_FLAGS, `--user-data-dir=${profile}`,
    `--remote-debugging-port=${port}`, `--window-size=${shape.viewport.width},${shape.viewport.height}`,
    `--force-device-scale-factor=${shape.deviceScaleFactor}`, `--app=${url}`], { stdio: "ignore" });
  let browser = null;
  for (let i = 0; i < 50 && !browser; ++i) {
    await new Promise((done) => setTimeout(done, 200));
    browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`).catch(() => null);
  }
  assert.ok(browser, "Chromium's app window did not start");
  let page = null;
  for (let i = 0; i < 50 && !page; ++i) {
    page = browser.contexts()[0].pages().find((p) => p.url().startsWith(url)) || null;
    if (!page) await new Promise((done) => setTimeout(done, 200));
  }
  assert.ok(page, "the app window shows no page of the app");
  const exited = new Promise((done) => proc.once("exit", done));
  return { page, close: async () => { await browser.close(); proc.kill(); await exited; } };
}
