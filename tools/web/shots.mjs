// Pictures and figures of the browser build in headless chromium at a phone's size (390x844 CSS
// pixels, device pixel ratio 3): the splash, the consent form, Level_01 before and after taps,
// the shop, a projectile level; the time to the first playable frame; the frame time of a level
// headless. Usage: node shots.mjs BUILD_DIR OUT_DIR
import fs from 'node:fs';
import path from 'node:path';

import { launch, watchConsole } from './browser.mjs';
import { countColours } from './png.mjs';
import { startServer } from './serve.mjs';

const buildDir = path.resolve(process.argv[2] || 'build-web');
const outDir = path.resolve(process.argv[3] || 'web-shots');
fs.mkdirSync(outDir, { recursive: true });
const server = await startServer(buildDir, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const figures = {};

async function shot(page, name) {
  const file = path.join(outDir, name + '.png');
  const png = await page.screenshot({ path: file });
  console.log(`${name}.png: ${countColours(png)} colours`);
}
const playable = (page) => page.waitForFunction(() => window.smackaroo && window.smackaroo.playableAt !== null, null, { timeout: 120000 });

{  // A first launch: the splash, then the consent form over the game.
  const { context, close } = await launch();
  const page = await context.newPage();
  watchConsole(page);
  const t0 = Date.now();
  await page.goto(base + 'index.html?seconds=30');
  await page.waitForFunction(() => !document.getElementById('status'), null, { timeout: 120000 });
  // The splash lasts a few frames: the frame loop is held while the picture is taken.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => { Module.pauseMainLoop(); r(); }))));
  await shot(page, 'splash');
  await page.evaluate(() => Module.resumeMainLoop());
  await playable(page);
  figures.firstPlayableFrameMs = Math.round(await page.evaluate(() => window.smackaroo.playableAt));
  figures.firstPlayableFrameFromGotoMs = Date.now() - t0;
  await page.waitForTimeout(6000);
  await shot(page, 'consent');
  await close();
}

{  // Level_01: before and after taps on the character; then the shop.
  const { context, close } = await launch();
  const page = await context.newPage();
  watchConsole(page);
  await page.goto(base + 'index.html?level=Level_01&seconds=120');
  await playable(page);
  await page.waitForTimeout(2500);
  await shot(page, 'level01-before');
  for (let i = 0; i < 3; i++) { await page.touchscreen.tap(195, 380 + i * 25); await page.waitForTimeout(600); }
  await page.waitForTimeout(1500);
  await shot(page, 'level01-after');
  await close();
}
{
  const { context, close } = await launch();
  const page = await context.newPage();
  watchConsole(page);
  await page.goto(base + 'index.html?level=Level_01&seconds=120');
  await playable(page);
  await page.waitForTimeout(2500);
  await page.touchscreen.tap(50, 138);  // the SHOP button, top left
  await page.waitForTimeout(3000);
  await shot(page, 'shop');
  await close();
}

{  // A projectile level: knives thrown at the characters.
  const { context, close } = await launch();
  const page = await context.newPage();
  watchConsole(page);
  await page.goto(base + 'index.html?level=Range_01&weapon=Knife&seconds=120');
  await playable(page);
  await page.waitForTimeout(2500);
  await page.touchscreen.tap(170, 350);  // the far character in the middle
  await page.waitForTimeout(150);
  await shot(page, 'projectile-throw');
  await page.waitForTimeout(1500);
  await shot(page, 'projectile-after');
  await close();
}

{  // Frame time of logic and physics (headless: nothing drawn), the automatic player on a level.
  const level = process.env.SMK_BUSY_LEVEL || 'Rope_Swing';
  const { context, close } = await launch({ deviceScaleFactor: 1 });
  const page = await context.newPage();
  watchConsole(page);
  await page.goto(base + `index.html?headless&level=${level}&autoplay&seconds=30&seed=7`);
  await page.waitForFunction(() => window.smackaroo.ended, null, { timeout: 180000 });
  figures.headlessFrameTime = { level, ...(await page.evaluate(() => window.smackaroo.frameTime)) };
  await close();
}

console.log(JSON.stringify(figures));
fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
server.close();
