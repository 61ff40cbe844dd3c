// The page around the game: what it says when the browser cannot keep data
// or cannot draw, a stored value it cannot read set aside, and a start with
// no network once the game has been opened.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {launch, probe, serve, until, untilWidget, watchErrors} from './harness.mjs';

const desktop = {viewport: {width: 1280, height: 720}};

async function withPage(t, prepare) {
  const server = await serve();
  const browser = await launch();
  t.after(async () => { await browser.close(); server.close(); });
  const context = await browser.newContext(desktop);
  if (prepare) await context.addInitScript(prepare);
  const page = await context.newPage();
  const errors = watchErrors(page);
  return {server, browser, context, page, errors};
}

async function shownText(page, id) {
  return page.evaluate((i) => {
    const e = document.getElementById(i);
    return getComputedStyle(e).display === 'none' ? '' : e.textContent;
  }, id);
}

// The text shown in a page element once it matches, or the last text shown
// after a few seconds. The menu's controls exist from the frame its screen is
// made, while the store is first read and written in the frame after, so a
// notice about the store may follow the controls by a frame.
async function shownTextMatching(page, id, pattern, seconds = 5) {
  const end = Date.now() + seconds * 1000;
  let text = await shownText(page, id);
  while (!pattern.test(text) && Date.now() < end) {
    await page.waitForTimeout(50);
    text = await shownText(page, id);
  }
  return text;
}

test('storage that refuses writes is said on the screen and the game plays on', async (t) => {
  const {server, page} = await withPage(t, () => {
    Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await page.goto(server.url);
  const play = await untilWidget(page, 'PlayBtn');
  assert.match(await shownTextMatching(page, 'notice', /progress will not be kept/),
               /progress will not be kept/);
  await page.mouse.click(play.cx, play.cy);
  await until(page, 'currentscene', 'pregame');
});

test('a stored value the game cannot read is set aside untouched and the game starts afresh', async (t) => {
  const {server, page, errors} = await withPage(t, () => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('vantorix.store', 'not the game\'s\ttext');
    }
  });
  await page.goto(server.url);
  await untilWidget(page, 'PlayBtn');
  // Set aside when the store is opened, before the menu is made.
  assert.match(await shownText(page, 'notice'), /set aside as vantorix\.store\.unreadable-1/);
  assert.equal(await page.evaluate(() => localStorage.getItem('vantorix.store.unreadable-1')),
               'not the game\'s\ttext');
  await until(page, 'store(VX_guide)', 1);  // the first-run values, written the frame after
  assert.match(await page.evaluate(() => localStorage.getItem('vantorix.store')), /^vantorix-store 1\n/);
  assert.deepEqual(errors.filter((e) => !/set aside/.test(e)), []);
});

test('without WebGL 2 the page says so in plain words instead of a blank canvas', async (t) => {
  const {server, page} = await withPage(t, () => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
    };
  });
  await page.goto(server.url);
  await page.waitForTimeout(500);
  assert.match(await shownText(page, 'failure'), /no WebGL 2/);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).display), 'none');
  assert.equal(await page.evaluate(() => typeof window.Module), 'undefined', 'the game is not loaded');
});

test('once opened, the game starts again with no network', async (t) => {
  const {server, context, page, errors} = await withPage(t);
  await page.goto(server.url);
  await untilWidget(page, 'PlayBtn');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  await untilWidget(page, 'PlayBtn');
  assert.equal(await probe(page, 'currentscene'), 'main');
  assert.deepEqual(errors, []);
});
