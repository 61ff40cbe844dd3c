#!/usr/bin/env node
// The browser build's benchmark (not a test): the autopilot plays in headless
// Chromium with SwiftShader, and this prints frames per second at 1280 x 720
// at the level the adaptive quality settles on and at level 0, at a phone's
// 844 x 390 with pixel ratio 3 at level 0, and what the browser downloads,
// gzipped. Build first (cmake --preset web && cmake --build --preset web),
// and install the test tools (npm ci in tests/web).
//
//   node scripts/web-bench.mjs [--seconds S] [--repeat N] [--cases a,b] [--threads] [--audio]
//                             [--site DIR]...
//
// --seconds: each run's length (default 720: a whole battle); --repeat: runs
// of each case (default 1); --cases: some of adaptive, wide, phone, ladder
// (levels picked one by one in a paused battle, timed around each change,
// whatever --seconds says); --site:
// the folder to serve (default build/web/site). Given twice or more, the
// sites take turns case by case, so that two builds meet the same machine
// load: build the other commit into a folder of its own and name both.
// Chromium inherits this process's cores: `taskset -c 4,5 node ...` measures
// a two-core machine, and the cores it runs on are printed first.
// Besides the frame rate each run prints the milliseconds a frame spends in
// the page's animation-frame callback (the game's own step and GL calls) and
// the share of the wall clock that is, the worst frame around the quality
// level's changes (from the game's first frame on) beside the worst and the
// median one elsewhere, and the worst callback of the first ten frames; --threads adds the CPU share of each
// of Chromium's threads (by process type and thread name) over the run.
// The game is silent until a first gesture, which the autopilot never makes:
// --audio starts the sound as a tap would.
import {gzipSync} from 'node:zlib';
import {readdir, readFile} from 'node:fs/promises';
import {join, resolve} from 'node:path';
import {launch, phone, probe, serve, site, until, untilWidget} from '../tests/web/harness.mjs';

const args = process.argv.slice(2);
let seconds = 720, repeat = 1, only = null, threads = false, audio = false;
const sites = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--seconds') seconds = Number(args[++i]);
  else if (args[i] === '--repeat') repeat = Number(args[++i]);
  else if (args[i] === '--cases') only = args[++i].split(',');
  else if (args[i] === '--site') sites.push(resolve(args[++i]));
  else if (args[i] === '--threads') threads = true;
  else if (args[i] === '--audio') audio = true;
  else throw new Error(`unknown option ${args[i]}`);
}
if (sites.length === 0) sites.push(site);
const warmup = Math.min(20, seconds / 4);

const wide = {viewport: {width: 1280, height: 720}};
const cases = [
  {name: 'adaptive', title: '1280 x 720, adaptive', options: wide, query: 'autopilot'},
  {name: 'wide', title: '1280 x 720, level 0', options: wide, query: 'autopilot&quality=0'},
  {name: 'phone', title: '844 x 390 at pixel ratio 3, level 0', options: phone, query: 'autopilot&quality=0'},
  {name: 'ladder', title: '1280 x 720, every level picked in a paused battle', options: wide, query: 'quality=0',
   drive: pickEveryLevel},
].filter((c) => !only || only.includes(c.name));

// Times every animation-frame callback of the page: the game's frame is one.
// Each callback's start, its length and the quality level the game drew at
// are kept, to find the frames around a level change.
function timeFrames() {
  const request = window.requestAnimationFrame.bind(window);
  const spent = window.vxFrameTime = {ms: 0, calls: 0};
  const frames = window.vxFrames = {start: [], ms: [], level: []};
  let question = 0;
  const level = () => {
    if (!window.Module || !Module.calledRun) return -1;
    if (!question) {
      question = Module._malloc(8);
      Module.stringToUTF8('quality', question, 8);
    }
    return Number(Module.UTF8ToString(Module._vx_probe_print(question)));
  };
  window.requestAnimationFrame = (callback) => request((t) => {
    const start = performance.now();
    try {
      callback(t);
    } finally {
      const ms = performance.now() - start;
      spent.ms += ms;
      ++spent.calls;
      frames.start.push(start);
      frames.ms.push(ms);
      frames.level.push(level());
    }
  });
}

// Over the whole run (or from frame `changesFrom`): the level changes, and
// from the frame before a change to the third after it, the worst frame (the
// time from its callback's start to the next one's) and the worst callback;
// from frame `first` on, the worst and the median frame elsewhere; and the
// worst callback of the game's first ten frames (where the warm-up goes), in
// milliseconds.
function aroundLevelChanges({start, ms, level}, first, changesFrom = 0) {
  const around = new Set();
  let changes = 0;
  for (let i = Math.max(1, changesFrom); i < level.length; ++i) {
    if (level[i] === level[i - 1] || level[i - 1] < 0) continue;
    ++changes;
    for (let j = i - 1; j <= i + 3; ++j) around.add(j);
  }
  let worst = 0, worstCallback = 0, worstElsewhere = 0;
  const elsewhere = [];
  for (let i = 0; i + 1 < start.length; ++i) {
    const frame = start[i + 1] - start[i];
    if (around.has(i)) {
      worst = Math.max(worst, frame);
      worstCallback = Math.max(worstCallback, ms[i]);
    } else if (i >= first) {
      worstElsewhere = Math.max(worstElsewhere, frame);
      elsewhere.push(frame);
    }
  }
  elsewhere.sort((a, b) => a - b);
  const median = elsewhere.length ? elsewhere[elsewhere.length >> 1] : 0;
  const game = level.findIndex((l) => l >= 0);
  const opening = game < 0 ? [] : ms.slice(game, game + 10);
  return {changes, worst, worstCallback, worstElsewhere, median, opening: Math.max(0, ...opening)};
}

async function click(page, name) {
  const w = await untilWidget(page, name, 60);
  await page.mouse.click(w.cx, w.cy);
}

// Into a battle at the lowest level, paused, and through the settings
// panel's picture quality to the top level and back, a second at each: the
// first time anything draws at the levels above the lowest.
async function pickEveryLevel(page) {
  await click(page, 'PlayBtn');
  await until(page, 'currentscene', 'pregame', 60);
  await click(page, 'SelectBtn');
  await click(page, 'MainBtn');
  await until(page, 'currentscene', 'game', 60);
  await click(page, 'GuideControl.goplay');
  await until(page, 'status', 'Playing', 60);
  await page.waitForTimeout(1000);
  await click(page, 'PauseBtn.PausingGame');
  await until(page, 'status', 'Paused');
  await click(page, 'PopupSettingsBtn');
  const first = await page.evaluate(() => window.vxFrames.start.length);
  for (const [button, level] of [['QualityUpBtn', 1], ['QualityUpBtn', 2], ['QualityUpBtn', 3],
                                 ['QualityDownBtn', 2], ['QualityDownBtn', 1], ['QualityDownBtn', 0]]) {
    await click(page, button);
    await until(page, 'quality', level);
    await page.waitForTimeout(1000);
  }
  return first;
}

async function run(browser, url, options, query, drive) {
  const context = await browser.newContext(options);
  await context.addInitScript(timeFrames);
  const page = await context.newPage();
  await page.goto(`${url}?${query}`);
  while ((await probe(page, 'frame')) === undefined) await page.waitForTimeout(100);
  // The sound starts at a first gesture; this one reaches the page's audio
  // but not the game's input, so the autopilot keeps the controls.
  if (audio) await page.evaluate(() => window.dispatchEvent(new PointerEvent('pointerdown')));
  await page.waitForTimeout(warmup * 1000);
  if (!run.told) console.log(`Chromium runs on cores ${await cores()}`);
  run.told = true;
  if (drive) {
    const first = await drive(page);
    const changes = aroundLevelChanges(await page.evaluate(() => window.vxFrames), first, first);
    await context.close();
    return {drove: true, changes, used: []};
  }
  const levels = new Map();
  const spent = () => page.evaluate(() => ({...window.vxFrameTime}));
  const cpu = threads ? await threadTimes() : null;
  const start = {frame: await probe(page, 'frame'), time: Date.now(), spent: await spent(),
                 callback: await page.evaluate(() => window.vxFrames.start.length)};
  const end = start.time + (seconds - warmup) * 1000;
  while (Date.now() < end) {
    await page.waitForTimeout(1000);
    const level = await probe(page, 'quality');
    levels.set(level, (levels.get(level) || 0) + 1);
    if ((await probe(page, 'marinekilled')) >= 100) break;
  }
  const frames = (await probe(page, 'frame')) - start.frame;
  const wall = (Date.now() - start.time) / 1000;
  const after = await spent();
  const used = [];
  if (threads) {
    for (const [key, t] of await threadTimes()) {
      const before = cpu.get(key);
      const name = t.threads > 1 ? `${key} (${t.threads} threads)` : key;
      used.push([name, (t.seconds - (before ? before.seconds : 0)) / wall]);
    }
    used.sort((a, b) => b[1] - a[1]);
  }
  const callbackMs = (after.ms - start.spent.ms) / Math.max(1, after.calls - start.spent.calls);
  const busy = (after.ms - start.spent.ms) / 1000 / wall;
  const settled = [...levels.entries()].sort((a, b) => b[1] - a[1])[0][0];
  const kills = await probe(page, 'marinekilled');
  const changes = aroundLevelChanges(await page.evaluate(() => window.vxFrames), start.callback);
  await context.close();
  return {fps: frames / wall, callbackMs, busy, settled, kills, used, changes};
}

// The processes started from here, Chromium's among them.
async function ours() {
  const parents = new Map();
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const text = await readFile(`/proc/${entry}/status`, 'utf8').catch(() => '');
    const parent = (text.match(/^PPid:\s+(\d+)/m) || [])[1];
    if (parent) parents.set(Number(entry), Number(parent));
  }
  const found = new Set([process.pid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, parent] of parents) {
      if (found.has(pid) || !found.has(parent)) continue;
      found.add(pid);
      grown = true;
    }
  }
  return found;
}

// The cores those processes may run on, as Linux lists them, with how many
// processes have each list.
async function cores() {
  const lists = new Map();
  for (const pid of await ours()) {
    const text = await readFile(`/proc/${pid}/status`, 'utf8').catch(() => '');
    const list = (text.match(/^Cpus_allowed_list:\s+(\S+)/m) || [])[1];
    if (list) lists.set(list, (lists.get(list) || 0) + 1);
  }
  return [...lists.entries()].map(([list, n]) => `${list} (${n} processes)`).join(', ');
}

// CPU time so far of every thread of the processes started from here, by
// process type (Chromium's --type, or "browser") and thread name, in seconds.
async function threadTimes() {
  const tick = 100;  // USER_HZ on Linux
  const times = new Map();
  for (const pid of await ours()) {
    const cmdline = await readFile(`/proc/${pid}/cmdline`, 'utf8').catch(() => '');
    if (!/chrom/.test(cmdline)) continue;
    // Chromium rewrites its command line into one line with spaces.
    const type = (cmdline.match(/--type=([^\s\0]+)/) || [])[1] || 'browser';
    const tasks = await readdir(`/proc/${pid}/task`).catch(() => []);
    for (const task of tasks) {
      const stat = await readFile(`/proc/${pid}/task/${task}/stat`, 'utf8').catch(() => '');
      const close = stat.lastIndexOf(')');
      if (close < 0) continue;
      // Numbered threads of one pool (SwiftShader's workers) count as one.
      const name = stat.slice(stat.indexOf('(') + 1, close).replace(/<\d+>$|\d+$/, '');
      const fields = stat.slice(close + 2).split(' ');
      const key = `${type}/${name}`;
      const seen = times.get(key) || {seconds: 0, threads: 0};
      seen.seconds += (Number(fields[11]) + Number(fields[12])) / tick;
      ++seen.threads;
      times.set(key, seen);
    }
  }
  return times;
}

const servers = [];
const browser = await launch(audio ? ['--autoplay-policy=no-user-gesture-required'] : []);
try {
  for (const dir of sites) servers.push(await serve(dir));
  for (const c of cases) {
    for (let round = 0; round < repeat; ++round) {
      for (let s = 0; s < sites.length; ++s) {
        const r = await run(browser, servers[s].url, c.options, c.query, c.drive);
        const from = sites.length > 1 ? `${sites[s]}: ` : '';
        if (r.drove) {
          const l = r.changes;
          console.log(`${from}${c.title}: ${l.changes} level changes, the worst frame around one ` +
                      `${l.worst.toFixed(1)} ms (callback ${l.worstCallback.toFixed(1)} ms); between ` +
                      `them the worst frame ${l.worstElsewhere.toFixed(1)} ms, the median ${l.median.toFixed(1)} ms`);
          continue;
        }
        const level = c.name === 'adaptive' ? `, settled on level ${r.settled}` : '';
        console.log(`${from}${c.title}: ${r.fps.toFixed(1)} fps${level} (${r.kills} Drovaks down; ` +
                    `${r.callbackMs.toFixed(1)} ms a frame in the page's callback, ` +
                    `${(100 * r.busy).toFixed(0)} % of the time)`);
        const l = r.changes;
        const changes = l.changes > 0
          ? `${l.changes} level changes, the worst frame around one ${l.worst.toFixed(1)} ms ` +
            `(callback ${l.worstCallback.toFixed(1)} ms)`
          : 'no level change';
        console.log(`  ${changes}; after the warm-up period the worst frame ${l.worstElsewhere.toFixed(1)} ms, ` +
                    `the median ${l.median.toFixed(1)} ms; the first ten frames' worst callback ${l.opening.toFixed(1)} ms`);
        const shown = r.used.filter(([, share]) => share >= 0.01);
        for (const [key, share] of shown) console.log(`  ${(100 * share).toFixed(0).padStart(4)} % ${key}`);
        if (threads) {
          const total = r.used.reduce((sum, [, share]) => sum + share, 0);
          console.log(`  ${(100 * total).toFixed(0).padStart(4)} % in all (a core is 100 %)`);
        }
      }
    }
  }
  for (const dir of sites) {
    let raw = 0, packed = 0;
    for (const name of await readdir(dir)) {
      const bytes = await readFile(join(dir, name));
      raw += bytes.length;
      packed += gzipSync(bytes, {level: 9}).length;
    }
    const from = sites.length > 1 ? `${dir}: ` : '';
    console.log(`${from}download: ${(packed / 1024).toFixed(0)} KiB gzipped (${(raw / 1024).toFixed(0)} KiB as served)`);
  }
} finally {
  await browser.close();
  for (const server of servers) server.close();
}
