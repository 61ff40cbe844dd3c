#!/usr/bin/env node
// The browser build's benchmark (not a test): the autopilot plays in headless
// Chromium with SwiftShader, and this prints frames per second at 1280 x 720
// at the level the adaptive quality settles on and at level 0, at a phone's
// 844 x 390 with pixel ratio 3 at level 0, and what the browser downloads,
// gzipped. Build first (cmake --preset web && cmake --build --preset web),
// and install the test tools (npm ci in tests/web).
//
//   node scripts/web-bench.mjs [--seconds S]   (default 720: a whole battle)
import {gzipSync} from 'node:zlib';
import {readdir, readFile} from 'node:fs/promises';
import {join} from 'node:path';
import {launch, probe, serve, site} from '../tests/web/harness.mjs';

const args = process.argv.slice(2);
const at = args.indexOf('--seconds');
const seconds = at >= 0 ? Number(args[at + 1]) : 720;
const warmup = Math.min(20, seconds / 4);

async function run(browser, url, options, query) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  await page.goto(`${url}?${query}`);
  while ((await probe(page, 'frame')) === undefined) await page.waitForTimeout(100);
  await page.waitForTimeout(warmup * 1000);
  const levels = new Map();
  const start = {frame: await probe(page, 'frame'), time: Date.now()};
  const end = start.time + (seconds - warmup) * 1000;
  while (Date.now() < end) {
    await page.waitForTimeout(1000);
    const level = await probe(page, 'quality');
    levels.set(level, (levels.get(level) || 0) + 1);
    if ((await probe(page, 'marinekilled')) >= 100) break;
  }
  const frames = (await probe(page, 'frame')) - start.frame;
  const fps = frames / ((Date.now() - start.time) / 1000);
  const settled = [...levels.entries()].sort((a, b) => b[1] - a[1])[0][0];
  const kills = await probe(page, 'marinekilled');
  await context.close();
  return {fps, settled, kills};
}

const server = await serve();
const browser = await launch();
try {
  const wide = {viewport: {width: 1280, height: 720}};
  const phone = {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
  const adaptive = await run(browser, server.url, wide, 'autopilot');
  console.log(`1280 x 720, adaptive: ${adaptive.fps.toFixed(1)} fps, settled on level ${adaptive.settled} ` +
              `(${adaptive.kills} Drovaks down)`);
  const low = await run(browser, server.url, wide, 'autopilot&quality=0');
  console.log(`1280 x 720, level 0: ${low.fps.toFixed(1)} fps (${low.kills} Drovaks down)`);
  const small = await run(browser, server.url, phone, 'autopilot&quality=0');
  console.log(`844 x 390 at pixel ratio 3, level 0: ${small.fps.toFixed(1)} fps (${small.kills} Drovaks down)`);
  let raw = 0, packed = 0;
  for (const name of await readdir(site)) {
    const bytes = await readFile(join(site, name));
    raw += bytes.length;
    packed += gzipSync(bytes, {level: 9}).length;
  }
  console.log(`download: ${(packed / 1024).toFixed(0)} KiB gzipped (${(raw / 1024).toFixed(0)} KiB as served)`);
} finally {
  await browser.close();
  server.close();
}
