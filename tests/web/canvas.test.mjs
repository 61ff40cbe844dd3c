// How many pixels the canvas draws: on a dense screen a level below the top
// draws the whole canvas at its scale (never below one pixel per CSS
// pixel), the top level at the full ratio the page allows; the controls stay
// where a finger or the mouse finds them.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {launch, phone, serve, until, untilWidget, watchErrors} from './harness.mjs';

const cases = [
  // A phone at pixel ratio 3, capped at 2: the lowest level's 0.6 of that.
  {name: 'phone, lowest level', options: phone, quality: 0, canvas: [1013, 468]},
  {name: 'phone, top level', options: phone, quality: 3, canvas: [1688, 780]},
  // Pixel ratio 1: the HUD keeps every CSS pixel; the 3D views scale alone.
  {name: 'desktop, lowest level', options: {viewport: {width: 1280, height: 720}}, quality: 0,
   canvas: [1280, 720]},
  // Pixel ratio 2 capped at a 1920 x 1080 frame (1.5): 0.9 would fall below
  // one pixel per CSS pixel.
  {name: 'dense desktop, lowest level', options: {viewport: {width: 1280, height: 720}, deviceScaleFactor: 2},
   quality: 0, canvas: [1280, 720]},
  {name: 'dense desktop, top level', options: {viewport: {width: 1280, height: 720}, deviceScaleFactor: 2},
   quality: 3, canvas: [1920, 1080]},
];

test('the canvas draws at the level\'s scale on a dense screen, and its controls answer', async (t) => {
  const server = await serve();
  const browser = await launch();
  t.after(async () => { await browser.close(); server.close(); });
  for (const c of cases) {
    await t.test(c.name, async () => {
      const context = await browser.newContext(c.options);
      const page = await context.newPage();
      const errors = watchErrors(page);
      await page.goto(`${server.url}?quality=${c.quality}`);
      const play = await untilWidget(page, 'PlayBtn');
      const size = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        return {drawn: [canvas.width, canvas.height], css: [canvas.clientWidth, canvas.clientHeight]};
      });
      assert.deepEqual(size.drawn, c.canvas);
      assert.deepEqual(size.css, [c.options.viewport.width, c.options.viewport.height],
                       'the canvas still fills the page');
      if (c.options.hasTouch) await page.touchscreen.tap(play.cx, play.cy);
      else await page.mouse.click(play.cx, play.cy);
      await until(page, 'currentscene', 'pregame');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
