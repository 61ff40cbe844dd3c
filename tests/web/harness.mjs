// What the browser tests share: the site (or another folder) served on 127.0.0.1, Chromium from
// the PATH (or $VX_CHROMIUM) with software WebGL, and questions to the
// running game through the page's read-only probe.
import {spawn, execFileSync} from 'node:child_process';
import {once} from 'node:events';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const repo = join(here, '..', '..');
export const site = process.env.VX_SITE || join(repo, 'build', 'web', 'site');

export async function serve(dir = site) {
  const server = spawn(process.execPath, [join(repo, 'scripts', 'serve-web.mjs'), dir, '--port', '0'],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  const [line] = await once(server.stdout, 'data');
  const url = String(line).match(/http:\/\/\S+/)[0];
  return {url, close: () => server.kill()};
}

export function chromiumPath() {
  if (process.env.VX_CHROMIUM) return process.env.VX_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
      .toString().trim();
}

// Headless Chromium draws WebGL 2 with SwiftShader, its CPU renderer.
export async function launch(extraArgs = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', ...extraArgs],
  });
}

export const phone = {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, isMobile: true,
                      hasTouch: true};

// Every console error and uncaught exception of a page, for the end of a test.
export function watchErrors(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  return errors;
}

// The value of a simulator expression in the running game (JSON), or
// undefined before the game runs.
export async function probe(page, expression) {
  const text = await page.evaluate((e) => {
    if (!window.Module || !Module.calledRun) return '';
    const bytes = Module.lengthBytesUTF8(e) + 1;
    const p = Module._malloc(bytes);
    Module.stringToUTF8(e, p, bytes);
    const out = Module.UTF8ToString(Module._vx_probe_print(p));
    Module._free(p);
    return out;
  }, expression);
  return text === '' ? undefined : JSON.parse(text);
}

// The renderers' first-time work so far: {warmedUp, firstDraws, buffersMade,
// meshesBuilt}, or undefined before the game runs.
export async function drawing(page) {
  const text = await page.evaluate(() => {
    if (!window.Module || !Module.calledRun) return '';
    return Module.UTF8ToString(Module._vx_probe_drawing());
  });
  return text === '' ? undefined : JSON.parse(text);
}

// Where a control is on the page, in CSS pixels: {x, y, w, h, cx, cy}.
export async function widget(page, name) {
  const text = await page.evaluate((n) => {
    if (!window.Module || !Module.calledRun) return '';
    const bytes = Module.lengthBytesUTF8(n) + 1;
    const p = Module._malloc(bytes);
    Module.stringToUTF8(n, p, bytes);
    const out = Module.UTF8ToString(Module._vx_probe_widget(p));
    Module._free(p);
    return out;
  }, name);
  if (text === '') return undefined;
  const [x, y, w, h] = text.split(' ').map(Number);
  return {x, y, w, h, cx: x + w / 2, cy: y + h / 2};
}

export async function until(page, expression, wanted, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await probe(page, expression);
    if (JSON.stringify(last) === JSON.stringify(wanted)) return;
    await page.waitForTimeout(100);
  }
  throw new Error(`${expression} is ${JSON.stringify(last)}, not ${JSON.stringify(wanted)}, after ${seconds} s`);
}

export async function untilWidget(page, name, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const w = await widget(page, name);
    if (w) return w;
    await page.waitForTimeout(100);
  }
  throw new Error(`no visible ${name} after ${seconds} s`);
}

// Colour statistics of a screenshot (PNG bytes), read back through a 2D
// canvas of a blank page: {distinct, mean} over the whole picture or a box.
export async function pictureStats(browser, png, box) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ({data, box}) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      const b = box || {x: 0, y: 0, w: image.width, h: image.height};
      const px = g.getImageData(Math.round(b.x), Math.round(b.y), Math.max(1, Math.round(b.w)),
                                Math.max(1, Math.round(b.h))).data;
      const colours = new Set();
      let sum = 0;
      for (let i = 0; i < px.length; i += 4) {
        colours.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | px[i + 2] >> 3);
        sum += px[i] + px[i + 1] + px[i + 2];
      }
      return {distinct: colours.size, mean: sum / (px.length / 4) / 3};
    }, {data: png.toString('base64'), box});
  } finally {
    await page.close();
  }
}
