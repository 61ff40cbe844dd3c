// Quality levels that change without a hitch in the browser: the page has
// drawn every level once before the first battle, so a level the player
// picks in a battle makes no buffers, builds no meshes and uses no drawing
// state for the first time, each of which costs a frame on a CPU renderer.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {drawing, launch, probe, serve, until, untilWidget, watchErrors} from './harness.mjs';

async function click(page, name) {
  const w = await untilWidget(page, name);
  await page.mouse.click(w.cx, w.cy);
}

// Steps the picture quality one choice and waits until the battle behind
// the panel has drawn a few frames at the new level.
async function stepQuality(page, button, level) {
  await click(page, button);
  await until(page, 'quality', level);
  const frame = await probe(page, 'frame');
  while (await probe(page, 'frame') < frame + 5) await page.waitForTimeout(50);
}

test('a level change in a battle does no first-time drawing work', async (t) => {
  const server = await serve();
  const browser = await launch();
  t.after(async () => { await browser.close(); server.close(); });
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(server.url);

  await click(page, 'PlayBtn');
  await until(page, 'currentscene', 'pregame');
  await click(page, 'SelectBtn');
  await click(page, 'MainBtn');
  await until(page, 'currentscene', 'game');
  await click(page, 'GuideControl.goplay');
  await until(page, 'status', 'Playing');
  await page.waitForTimeout(500);
  const inBattle = await drawing(page);
  assert.equal(inBattle.warmedUp, true, 'the page warmed up before the battle');

  // "Auto", then every level from the lowest to the top and back down.
  await click(page, 'PauseBtn.PausingGame');
  await until(page, 'status', 'Paused');
  await click(page, 'PopupSettingsBtn');
  const top = 3;
  for (let level = 0; level <= top; ++level) await stepQuality(page, 'QualityUpBtn', level);
  for (let level = top - 1; level >= 0; --level) await stepQuality(page, 'QualityDownBtn', level);
  await click(page, 'SettingsBackBtn');
  await click(page, 'PopupPlayBtn');
  await until(page, 'status', 'Playing');
  await page.waitForTimeout(500);

  const after = await drawing(page);
  assert.deepEqual(
      {firstDraws: after.firstDraws - inBattle.firstDraws,
       buffersMade: after.buffersMade - inBattle.buffersMade,
       meshesBuilt: after.meshesBuilt - inBattle.meshesBuilt},
      {firstDraws: 0, buffersMade: 0, meshesBuilt: 0}, 'first-time work in the battle');
  assert.deepEqual(errors, []);
});
