// A player on a phone, in headless Chromium: through the menu and the squad
// selection into a battle, both thumbsticks held by two fingers while a third
// taps a control, a hidden page pausing the battle; and a left battle found
// again after the page is opened anew, and restored.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {launch, phone, pictureStats, probe, serve, until, untilWidget, watchErrors, widget} from './harness.mjs';

const shots = process.env.VX_WEB_SHOTS;  // a folder to keep the screenshots in, if set

async function shoot(page, name) {
  const png = await page.screenshot();
  if (shots) {
    const {writeFile, mkdir} = await import('node:fs/promises');
    await mkdir(shots, {recursive: true});
    await writeFile(`${shots}/${name}.png`, png);
  }
  return png;
}

// Fingers held through the DevTools protocol, which (unlike a tap) can hold
// several at once: `set` is the whole list of fingers down after the change.
// Lifted fingers go in a touchEnd of their own, new ones in a touchStart
// with all that are down, and the rest move.
function fingers(cdp) {
  let down = [];
  const send = (type, list) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: list.map((f) => ({x: f.x, y: f.y, id: f.id, radiusX: 4, radiusY: 4, force: 1})),
  });
  return async (set) => {
    const lifted = down.filter((f) => !set.some((g) => g.id === f.id));
    const landed = set.some((f) => !down.some((g) => g.id === f.id));
    if (lifted.length) await send('touchEnd', lifted);
    if (set.length) await send(landed ? 'touchStart' : 'touchMove', set);
    down = set;
  };
}

async function tap(page, name) {
  const w = await untilWidget(page, name);
  await page.touchscreen.tap(w.cx, w.cy);
}

test('a phone player fights with two thumbs while a third finger taps, and a hidden page pauses', async (t) => {
  const server = await serve();
  const browser = await launch();
  t.after(async () => { await browser.close(); server.close(); });
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(server.url);

  await untilWidget(page, 'PlayBtn');
  await page.waitForTimeout(300);
  const menu = await shoot(page, 'phone-menu');
  const menuStats = await pictureStats(browser, menu);
  assert.ok(menuStats.distinct > 50, `the menu shows a picture (${menuStats.distinct} colours)`);
  const play = await widget(page, 'PlayBtn');
  // The 1280 x 720 layout fitted into 844 x 390: the play button low in the middle.
  assert.ok(Math.abs(play.cx - 422) < 2 && play.cy > 300 && play.cy < 390, JSON.stringify(play));

  await tap(page, 'PlayBtn');
  await until(page, 'currentscene', 'pregame');
  await tap(page, 'SelectBtn');
  await tap(page, 'MainBtn');
  await until(page, 'currentscene', 'game');
  await tap(page, 'GuideControl.goplay');
  await until(page, 'status', 'Playing');
  await page.waitForTimeout(500);

  // Two thumbs: the left one walks up the screen, the right one fires to the right.
  const cdp = await context.newCDPSession(page);
  const hold = fingers(cdp);
  const before = await probe(page, 'position(tag=Player)');
  const left = {id: 1, x: 150, y: 280}, right = {id: 2, x: 690, y: 280};
  await hold([left, right]);
  for (let step = 1; step <= 6; ++step) {
    await hold([{...left, y: 280 - 10 * step}, {...right, x: 690 + 10 * step}]);
    await page.waitForTimeout(50);
  }
  await page.waitForTimeout(1500);
  const held = [{...left, y: 220}, {...right, x: 750}];
  // A third finger taps Jump while both sticks stay held.
  const jump = await widget(page, 'PowerUps.Jumping');
  assert.ok(jump, 'the jump control is on the screen');
  await hold([...held, {id: 3, x: jump.cx, y: jump.cy}]);
  await page.waitForTimeout(80);
  await hold(held);
  await page.waitForTimeout(150);
  assert.equal(await probe(page, 'trooperstatus'), 6, 'the jump landed while both sticks were held');
  const battle = await shoot(page, 'phone-battle');
  await page.waitForTimeout(1000);
  const after = await probe(page, 'position(tag=Player)');
  const walked = Math.hypot(after[0] - before[0], after[2] - before[2]);
  assert.ok(walked > 1, `the trooper walked (${walked.toFixed(2)} units)`);
  assert.ok(await probe(page, 'count(tag=playershot)') > 0, 'the trooper fired');
  await hold([]);

  const battleStats = await pictureStats(browser, battle);
  assert.ok(battleStats.distinct > 50, `the battle shows a picture (${battleStats.distinct} colours)`);
  // The HUD sits where the layout puts it: the pause button centred at the
  // top, the health bar along the top left, each drawn over the scene.
  const pause = await widget(page, 'PauseBtn');
  assert.ok(Math.abs(pause.cx - 422) < 2 && pause.y < 40, JSON.stringify(pause));
  const health = await widget(page, 'HealthSlider');
  assert.ok(health && health.cx < 422 && health.y < 80, JSON.stringify(health));
  for (const [name, box] of [['pause', pause], ['health', health]]) {
    const scale = 3;  // screenshots are in device pixels
    const s = await pictureStats(browser, battle, {x: box.x * scale, y: box.y * scale, w: box.w * scale, h: box.h * scale});
    assert.ok(s.distinct > 2, `the ${name} control is drawn (${s.distinct} colours)`);
  }

  // A hidden page pauses the battle, as the pause button would.
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
    Object.defineProperty(document, 'hidden', {value: true, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await until(page, 'status', 'Paused');
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', {value: 'visible', configurable: true});
    Object.defineProperty(document, 'hidden', {value: false, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  });

  assert.deepEqual(errors, [], 'no console error on the way');
});

test('a left battle is offered again after a reload and resumed where it was left', async (t) => {
  const server = await serve();
  const browser = await launch();
  t.after(async () => { await browser.close(); server.close(); });
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = watchErrors(page);
  // Only a battle with a Drovak destroyed can be left and resumed: the
  // game's own player fights until one falls, and the player's first tap,
  // on the pause button, takes the controls back.
  await page.goto(`${server.url}?autopilot`);
  await until(page, 'status', 'Playing', 60);
  const deadline = Date.now() + 120000;
  while (await probe(page, 'marinekilled') < 1) {
    assert.ok(Date.now() < deadline, 'the autopilot destroys a Drovak within two minutes');
    await page.waitForTimeout(250);
  }
  await tap(page, 'PauseBtn.PausingGame');
  await until(page, 'status', 'Paused');

  // Leave the paused battle; the page is reloaded and offers it again.
  const left_at = await probe(page, 'position(tag=Player)');
  await tap(page, 'BacktoTroopers.GoingToTroopers');
  await until(page, 'currentscene', 'main');
  assert.equal(await probe(page, 'store(VX_status)'), 'Saved');
  await page.goto(server.url);  // the same address, without the demo
  await until(page, 'currentscene', 'main');
  await tap(page, 'PlayBtn');
  await tap(page, 'ResumeBtn');
  await until(page, 'currentscene', 'game');
  await until(page, 'status', 'Playing');
  await page.waitForTimeout(300);  // the trooper enters 0.2 s after the screen
  const resumed = await probe(page, 'position(tag=Player)');
  assert.ok(Math.hypot(resumed[0] - left_at[0], resumed[2] - left_at[2]) < 0.05,
            `the trooper stands where it was left: ${JSON.stringify(resumed)} / ${JSON.stringify(left_at)}`);
  await shoot(page, 'phone-resumed');

  assert.deepEqual(errors, [], 'no console error on the way');
});
