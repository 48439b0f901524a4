// Headless chromium through playwright-core, with the flags this project runs it with, and a
// phone-like page: 390x844 CSS pixels at device pixel ratio 3, touch.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = path.join(dir, name);
      try { fs.accessSync(p, fs.constants.X_OK); return p; } catch { /* next */ }
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its full path)');
}

export async function launch(options = {}) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'smk-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=user-gesture-required'];
  // Chromium refuses to start as root without it; other users keep its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(), headless: true, args,
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, ...options,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { context, close };
}

// Console lines of a page, with the errors apart.
export function watchConsole(page, echo = false) {
  const lines = [], errors = [];
  page.on('console', (m) => {
    const t = m.text();
    lines.push(t);
    if (m.type() === 'error') errors.push(t);
    if (echo) console.log('  page: ' + t);
  });
  page.on('pageerror', (e) => { errors.push(String(e)); lines.push(String(e)); });
  return { lines, errors };
}
