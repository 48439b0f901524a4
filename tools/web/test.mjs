// The browser tests of the WebAssembly build, in headless chromium (SwiftShader's WebGL 2),
// driven by playwright-core with touch. Usage: node test.mjs BUILD_DIR [NAME...]
// (names: taps, fingers, autoplay, drawn, background, arrows, reload, replay; default all). DESKTOP_BIN names the desktop program
// for the replay comparison (default build/app/smackaroo).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, watchConsole } from './browser.mjs';
import { countColours } from './png.mjs';
import { startServer } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const buildDir = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const only = process.argv.slice(3);
const desktopBin = process.env.DESKTOP_BIN || path.join(root, 'build/app/smackaroo');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'smk-webtest-'));

const server = await startServer(buildDir, 0, scratch);
const base = `http://127.0.0.1:${server.address().port}/`;

// Opens index.html?query on a fresh page of `context` and waits for the game scene.
async function open(context, query, echo = false) {
  const page = await context.newPage();
  const log = watchConsole(page, echo);
  await page.goto(base + 'index.html' + query);
  await page.waitForFunction(() => window.smackaroo && window.smackaroo.playableAt !== null, null, { timeout: 120000 });
  return { page, log };
}

// Waits for the run's end (and with `kept`, for the store's folder to be in IndexedDB); the summary.
async function ended(page, timeoutMs, kept = false) {
  await page.waitForFunction(() => window.smackaroo.ended, null, { timeout: timeoutMs });
  if (kept) await page.waitForFunction(() => window.smackaroo.kept, null, { timeout: 30000 });
  const result = await page.evaluate(() => window.smackaroo);
  assert.equal(result.exitCode, 0, 'the program ended with an error');
  assert.ok(result.summary, 'no summary line on the console');
  return result.summary;
}

async function waitForLine(log, text, timeoutMs) {
  const until = Date.now() + timeoutMs;
  while (!log.lines.includes(text)) {
    if (Date.now() > until) throw new Error(`no console line "${text}"`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const errorsOf = (log) => log.errors.filter((e) => !/GL Driver Message/.test(e));

// The tests draw at one pixel per CSS pixel: SwiftShader draws a phone's three per CSS pixel
// (nine times the work) too slowly for the timing of the automatic player.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 1 };

const tests = {
  // A fresh page of Level_01: taps on the character take it down.
  async taps() {
    const { context, close } = await launch(phone);
    try {
      const { page, log } = await open(context, '?level=Level_01&seconds=25');
      await page.waitForTimeout(1500);
      await page.screenshot({ path: path.join(scratch, 'level01-before.png') });
      // The character stands in the middle of the screen: the body at about 40 % of its height.
      for (let i = 0; i < 4; i++) {
        await page.touchscreen.tap(195, 380 + i * 25);
        await page.waitForTimeout(700);
      }
      const shot = await page.screenshot({ path: path.join(scratch, 'level01-after.png') });
      const colours = countColours(shot);
      const summary = await ended(page, 60000);
      assert.equal(summary.killed, 1, `killed ${summary.killed} after the taps`);
      assert.ok(colours >= 50, `the screenshot has ${colours} colours`);
      assert.deepEqual(errorsOf(log), [], 'error lines on the console');
      return `killed ${summary.killed}, ${colours} colours in the screenshot`;
    } finally { await close(); }
  },

  // A minute of the automatic player completes levels, and nothing goes wrong on the way. The
  // minute is headless in the page (the same program, nothing drawn, frames as fast as they
  // run): SwiftShader draws only a few frames a second on two cores, and the player's timing is
  // in real seconds. A drawn stretch follows, with its console as clean.
  async autoplay() {
    const { context, close } = await launch(phone);
    try {
      const { page, log } = await open(context, '?autoplay&seconds=60&headless');
      const summary = await ended(page, 180000);
      assert.ok(summary.levelsCompleted >= 8, `only ${summary.levelsCompleted} levels completed`);
      assert.deepEqual(errorsOf(log), [], 'error lines on the console');
      return `${summary.levelsCompleted} levels completed in the minute (level count ${summary.levelCount}), 0 error lines`;
    } finally { await close(); }
  },

  // The automatic player on a drawn page: Level_01 finished, no error line.
  async drawn() {
    const { context, close } = await launch(phone);
    try {
      const { page, log } = await open(context, '?level=Level_01&autoplay&seconds=20');
      const summary = await ended(page, 120000);
      assert.ok(summary.levelsCompleted >= 1 && summary.killed >= 1, `drawn: killed ${summary.killed}`);
      assert.deepEqual(errorsOf(log), [], 'error lines on the console');
      return `Level_01 drawn: killed ${summary.killed}, ${summary.frames} frames in 20 s, 0 error lines`;
    } finally { await close(); }
  },

  // Two fingers: the first one aims. A finger on the character, a second on the empty ground
  // below; the second lifts first, then the first: the character goes down.
  async fingers() {
    const { context, close } = await launch(phone);
    try {
      const { page, log } = await open(context, '?level=Level_01&seconds=25');
      await page.waitForTimeout(1500);
      const cdp = await context.newCDPSession(page);
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const onCharacter = { x: 195, y: 400, id: 1 }, onGround = { x: 80, y: 760, id: 2 };
      for (let i = 0; i < 3; i++) {
        await touch('touchStart', [onCharacter]);
        await page.waitForTimeout(150);
        await touch('touchStart', [onCharacter, onGround]);
        await page.waitForTimeout(150);
        await touch('touchEnd', [onCharacter]);  // the second finger lifts: the first stays
        await page.waitForTimeout(150);
        await touch('touchEnd', []);
        await page.waitForTimeout(700);
      }
      const summary = await ended(page, 60000);
      assert.equal(summary.killed, 1, `killed ${summary.killed} with two fingers down`);
      assert.deepEqual(errorsOf(log), [], 'error lines on the console');
      return `killed ${summary.killed}, aimed by the first finger`;
    } finally { await close(); }
  },

  // The page hidden and shown again is the app going to the background and back: the game
  // says so, and the progress is written to the browser's storage on the way out.
  async background() {
    const { context, close } = await launch(phone);
    try {
      const { page, log } = await open(context, '?seconds=20');
      await page.waitForTimeout(2000);
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      const persistedBefore = await page.evaluate(() => window.smackaroo.persisted);
      await setHidden(true);
      await waitForLine(log, '[info] App: to the background', 10000);
      await page.waitForFunction((n) => window.smackaroo.persisted > n, persistedBefore, { timeout: 10000 });
      await setHidden(false);
      await waitForLine(log, '[info] App: back in the foreground', 10000);
      await ended(page, 60000);
      assert.deepEqual(errorsOf(log), [], 'error lines on the console');
      return 'to the background and back, the progress written on the way out';
    } finally { await close(); }
  },

  // Arrows fly to where the bow aims and knock the characters of a bow level down (once they
  // flew with their target's height lost); headless, as fast as the frames run.
  async arrows() {
    const { context, close } = await launch(phone);
    try {
      const { page, log } = await open(context, '?headless&level=Bow_01&weapon=Arrow&autoplay&seconds=20&seed=7');
      const summary = await ended(page, 120000);
      assert.ok(summary.levelsCompleted >= 1 && summary.killed >= 3, `arrows took down ${summary.killed} characters`);
      assert.deepEqual(errorsOf(log), [], 'error lines on the console');
      return `Bow_01 by arrows: killed ${summary.killed}, levels completed ${summary.levelsCompleted}`;
    } finally { await close(); }
  },

  // The level count after a reload, and in a new tab after the first was closed, is the one
  // the first run left.
  async reload() {
    const { context, close } = await launch(phone);
    try {
      const first = await open(context, '?autoplay&seconds=15');
      const played = await ended(first.page, 90000, true);
      assert.ok(played.levelCount > 0, 'the first run completed no level');
      await first.page.reload();
      await first.page.waitForFunction(() => window.smackaroo && window.smackaroo.playableAt !== null, null, { timeout: 120000 });
      // Nothing is played: the page only reads the store and ends (the query keeps autoplay off).
      await first.page.goto(base + 'index.html?seconds=3');
      const reloaded = await ended(first.page, 60000);
      assert.equal(reloaded.levelCount, played.levelCount, 'the level count after a reload');
      await first.page.close();
      const again = await open(context, '?seconds=3');
      const reopened = await ended(again.page, 60000);
      assert.equal(reopened.levelCount, played.levelCount, 'the level count in a new tab');
      assert.deepEqual([...errorsOf(first.log), ...errorsOf(again.log)], [], 'error lines on the console');
      return `level count ${played.levelCount} before, ${reloaded.levelCount} after the reload, ${reopened.levelCount} in a new tab`;
    } finally { await close(); }
  },

  // One recording, replayed by the desktop program and by the page, both headless. The two
  // builds' physics round differently (GCC with SSE against clang's wasm, glibc's maths against
  // musl's), so a long run drifts apart where ragdolls knock each other down; the presses and
  // the kills they make directly agree frame for frame until then.
  async replay() {
    if (!fs.existsSync(desktopBin)) throw new Error(`no desktop program at ${desktopBin} (build it, or set DESKTOP_BIN)`);
    const rec = path.join(scratch, 'run.rec');
    const run = (args) => execFileSync(desktopBin, ['--headless', '--seed', '7', ...args], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] })
      .trim().split('\n').filter((l) => l.startsWith('{"'));
    run(['--autoplay', '--seconds', '30', '--data-dir', path.join(scratch, 'rec-data'), '--record', rec]);
    const desktopLines = run(['--replay', rec, '--frames', '1800', '--hit-trace', '--data-dir', path.join(scratch, 'replay-data')]);
    const desktop = JSON.parse(desktopLines.pop());
    const desktopTrace = desktopLines.filter((l) => l.includes('"hitTrace"'));
    const { context, close } = await launch({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
    try {
      const { page, log } = await open(context, '?headless&replay=extra/run.rec&frames=1800&seed=7&hit-trace');
      const browser = await ended(page, 180000);
      const browserTrace = log.lines.filter((l) => l.startsWith('{') && l.includes('"hitTrace"'));
      let same = 0;
      while (same < browserTrace.length && same < desktopTrace.length && browserTrace[same] === desktopTrace[same]) same++;
      const kills = desktopTrace.slice(0, same).filter((l) => l.includes('"counted"')).length;
      assert.equal(browser.frames, desktop.frames, 'frames replayed');
      assert.ok(same > 0 && kills >= 5,
        `the replays agree on only ${same} events (${kills} kills); then desktop ${desktopTrace[same]} browser ${browserTrace[same]}`);
      const where = same === desktopTrace.length && same === browserTrace.length ? 'to the end'
        : `until desktop ${desktopTrace[same] ?? '(end)'} / browser ${browserTrace[same] ?? '(end)'}`;
      return `the same ${same} presses and kills (${kills} kills) ${where}; summaries: desktop ${JSON.stringify(desktop)}, browser ${JSON.stringify(browser)}`;
    } finally { await close(); }
  },
};

let failed = 0, passed = 0;
for (const [name, fn] of Object.entries(tests)) {
  if (only.length && !only.includes(name)) continue;
  const t0 = Date.now();
  try {
    const what = await fn();
    passed++;
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s): ${what}`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s): ${e.message}`);
  }
}
server.close();
console.log(`web: ${passed} passed, ${failed} failed`);
if (!failed) fs.rmSync(scratch, { recursive: true, force: true });
else console.log(`web tests: ${failed} failed; pictures and files in ${scratch}`);
process.exit(failed ? 1 : 0);
