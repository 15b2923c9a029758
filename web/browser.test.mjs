// The browser build in Debian's Chromium, driven by playwright-core: the page
// is served on 127.0.0.1 (web/serve.py) and played with real pointer input.
//
//   node --test web/browser.test.mjs
//
// STACKMATCH_WEB_DIR names the built page (build/wasm), STACKMATCH_NATIVE the
// desktop game whose screenshots the page must match (build/release/stackmatch).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync, readFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { root, chromiumOnPath, servePage, gameState } from './harness.mjs';

const pageDir = process.env.STACKMATCH_WEB_DIR || path.join(root, 'build', 'wasm');
const nativeGame = process.env.STACKMATCH_NATIVE || path.join(root, 'build', 'release', 'stackmatch');
const width = 540;
const height = 960;
// A pixel agrees when no channel differs by more than 3 % of its range.
const pixelTolerance = 0.03;
// Antialiased edges may round apart; this share of pixels may differ more.
const edgeShare = 0.01;

let server;
let address;
const folders = [];

function freshFolder(name) {
  const dir = mkdtempSync(path.join(tmpdir(), `stackmatch-${name}-`));
  folders.push(dir);
  return dir;
}

// A browser of its own, with a fresh profile: its storage starts empty.
async function launch(locale = 'en-US') {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(freshFolder('profile'), {
    executablePath: chromiumOnPath(),
    headless: true,
    args,
    locale,
    viewport: { width, height },
    deviceScaleFactor: 1,
  });
  // Nothing leaves this machine: an address elsewhere (a store page) is
  // answered here and noted.
  context.outside = [];
  await context.route((url) => !url.href.startsWith(address), (route) => {
    context.outside.push(route.request().url());
    return route.fulfill({ status: 200, contentType: 'text/plain', body: 'elsewhere' });
  });
  return context;
}

// Opens the page and waits for the game's first frame.
async function openGame(context, query = '?seed=1', page = undefined) {
  page = page || await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(address + query);
  await waitForGame(page);
  return page;
}

async function waitForGame(page) {
  await page.waitForFunction(() => window.Module && Module.calledRun &&
    Module.ccall('stackmatch_state', 'string', [], []) !== '', null, { timeout: 60000 });
  // The first frames draw and make the pictures ahead.
  await page.waitForTimeout(300);
}

const state = gameState;

// Where the button bound to a handler is, once it can be pressed (a screen
// or panel may still be sliding in).
async function buttonAt(page, handler, arg = -1) {
  let at = '';
  for (let tries = 0; tries < 50 && at === ''; ++tries) {
    at = await page.evaluate(([h, a]) => Module.ccall('stackmatch_button', 'string', ['string', 'number'], [h, a]),
      [handler, arg]);
    if (at === '') await page.waitForTimeout(100);
  }
  assert.notEqual(at, '', `no button for ${handler} on the page`);
  const [x, y] = at.split(',').map(Number);
  return { x, y };
}

async function press(page, handler) {
  const { x, y } = await buttonAt(page, handler);
  await page.mouse.click(x, y);
}

// The canvas with the game held still, and the game time it shows.
async function stillFrame(page) {
  await page.evaluate(() => Module.pauseMainLoop());
  const { time } = await state(page);
  const png = await page.locator('#canvas').screenshot();
  await page.evaluate(() => Module.resumeMainLoop());
  return { time, png };
}

// The desktop game's --screenshot of the same seed, language and game time.
function nativeFrame(time, lang, size = { width, height }) {
  const dir = freshFolder('native');
  const shot = path.join(dir, 'native.png');
  const script = path.join(dir, 'at.scn');
  writeFileSync(script, `wait ${time}\nscreenshot ${shot}\n`);
  execFileSync(nativeGame, ['--headless', '--size', `${size.width}x${size.height}`, '--seed', '1', '--lang', lang,
    '--data-dir', path.join(dir, 'data'), '--script', script], { stdio: ['ignore', 'ignore', 'inherit'] });
  return readFileSync(shot);
}

// Compares two PNGs in the browser's own decoder: the share of pixels that
// differ by more than the tolerance, and the PSNR.
async function comparePictures(context, a, b) {
  const page = await context.newPage();
  const result = await page.evaluate(async ([one, two, tolerance]) => {
    const pixels = async (base64) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, image.width, image.height);
    };
    const p = await pixels(one);
    const q = await pixels(two);
    if (p.width !== q.width || p.height !== q.height)
      return { sizes: `${p.width}x${p.height} against ${q.width}x${q.height}` };
    let off = 0;
    let squares = 0;
    for (let i = 0; i < p.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(p.data[i + c] - q.data[i + c]);
        worst = Math.max(worst, d);
        squares += d * d;
      }
      if (worst > tolerance * 255) ++off;
    }
    const count = p.data.length / 4;
    const mse = squares / (count * 3);
    return { offShare: off / count, psnr: mse === 0 ? Infinity : 10 * Math.log10(255 * 255 / mse) };
  }, [a.toString('base64'), b.toString('base64'), pixelTolerance]);
  await page.close();
  assert.equal(result.sizes, undefined, result.sizes);
  return result;
}

async function expectLikeNative(context, page, lang, size = { width, height }) {
  // The start screen's rate and skins buttons come in 0.1 s after the start,
  // so a frame near that moment may show them on one side only. The desktop
  // game draws at whole frames of its step: held near the top of the Play
  // button's pulse (0.8 s), where its size changes least, the two agree best.
  await page.waitForFunction(() => JSON.parse(Module.ccall('stackmatch_state', 'string', [], [])).time > 0.75,
    null, { timeout: 30000 });
  const { time, png } = await stillFrame(page);
  const { offShare, psnr } = await comparePictures(context, png, nativeFrame(time, lang, size));
  console.log(`start screen (${lang}, ${size.width}x${size.height}) at ${time.toFixed(3)} s: ` +
    `${(offShare * 100).toFixed(2)} % of pixels ` +
    `off by more than 3 %, PSNR ${psnr.toFixed(1)} dB`);
  assert.ok(offShare <= edgeShare, `${(offShare * 100).toFixed(2)} % of the pixels differ from the native screenshot`);
}

// The bot's choice (tests/scenarios/bot.py): what the tutorial points at,
// else the free tile that best works toward a triple.
function nextMove(s) {
  const t = s.tutorial;
  if (t && t.tile && s.gameState === 'Playing') {
    const tile = s.board.find((b) => b.key === t.tile && b.pileCnt === 0);
    if (tile) return { tile };
  }
  if (t && t.button) return { button: t.button };
  if (s.gameState !== 'Playing') return null;
  const free = s.board.filter((b) => b.pileCnt === 0);
  const count = (list) => list.reduce((m, b) => m.set(b.type, (m.get(b.type) || 0) + 1), new Map());
  const inFrame = count(s.frame.filter((f) => !f.isCleaning));
  const onBoard = count(free);
  const rank = (b) => {
    const f = inFrame.get(b.type) || 0;
    const o = onBoard.get(b.type) || 0;
    return [f >= 2 ? 0 : 1, f + o >= 3 ? 0 : 1, -f, -o, ...b.key.split(',').map(Number)];
  };
  const better = (x, y) => {
    const a = rank(x);
    const b = rank(y);
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return a[i] < b[i];
    return false;
  };
  let best = null;
  for (const b of free) if (!best || better(b, best)) best = b;
  return best ? { tile: best } : null;
}

// Clicks through the level until until(state) holds; returns that state.
async function playUntil(page, until) {
  for (let step = 0; step < 2000; ++step) {
    const s = await state(page);
    if (until(s)) return s;
    assert.notEqual(s.gameState, 'Lose', 'the level was lost');
    const move = nextMove(s);
    if (move && move.tile) await page.mouse.click(move.tile.x, move.tile.y);
    else if (move && move.button) await press(page, move.button);
    await page.waitForTimeout(120);
  }
  const s = await state(page);
  throw new Error(`the level did not get there: ${JSON.stringify({ screen: s.screen, panel: s.panel, overlays: s.overlays, gameState: s.gameState, board: s.board.length, frame: s.frame.length })}`);
}

before(async () => {
  assert.ok(existsSync(path.join(pageDir, 'stackmatch.wasm')), `no page in ${pageDir}`);
  assert.ok(existsSync(nativeGame), `no native game at ${nativeGame}`);
  ({ server, address } = await servePage(pageDir));
});

after(() => {
  if (server) server.kill();
  for (const dir of folders) rmSync(dir, { recursive: true, force: true });
});

test('the start screen draws as the desktop game draws it', async () => {
  const context = await launch('en-US');
  try {
    const page = await openGame(context);
    assert.equal((await state(page)).screen, 'start');
    await expectLikeNative(context, page, 'en');
  } finally {
    await context.close();
  }
});

test('a German browser gets the German game', async () => {
  const context = await launch('de-DE');
  try {
    const page = await openGame(context);
    await expectLikeNative(context, page, 'de');
  } finally {
    await context.close();
  }
});

test('clicks play a level to a triple, then to a win that survives hiding and reloading the page', async () => {
  const context = await launch();
  try {
    const page = await openGame(context);
    await press(page, 'PlayBtnClick');
    const tripled = await playUntil(page, (s) => s.screen === 'play' && s.currentScoreHitCnt > 0);
    assert.ok(tripled.currentScore > 0, 'a triple scores');
    // Won, and the stars in the player's record.
    const won = await playUntil(page, (s) => s.gameState === 'Win' && s.save.lvStarNumDic[String(s.currentLv)] > 0);
    const level = won.currentLv;

    // Hidden, the page gets no more frames: the game pauses and keeps its
    // progress in the browser's storage at once.
    const savesBefore = await page.evaluate(() => Module.stackmatchSaves || 0);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction((before) => !Module.stackmatchSaving && (Module.stackmatchSaves || 0) > before,
      savesBefore, { timeout: 10000 });

    const kept = (await state(page)).save;
    assert.ok(kept.lvStarNumDic[String(level)] > 0, `level ${level} won without stars: ${JSON.stringify(kept)}`);

    await page.reload();
    await waitForGame(page);
    const after = await state(page);
    assert.equal(after.screen, 'start');
    assert.deepEqual(after.save.lvStarNumDic, kept.lvStarNumDic);
    assert.deepEqual(after.save.bestScoreDic, kept.bestScoreDic);
  } finally {
    await context.close();
  }
});

test('a second tab of the same data folder is told that the game is open elsewhere', async () => {
  const context = await launch();
  try {
    await openGame(context);
    const second = await context.newPage();
    await second.goto(address);
    await second.waitForFunction(() => /already open/.test(document.getElementById('notice').textContent),
      null, { timeout: 20000 });
    assert.equal(await second.evaluate(() => Boolean(Module.calledRun)), false, 'the second tab started a game');
  } finally {
    await context.close();
  }
});

test('the rating panel\'s Rate opens the store page in a new tab', async () => {
  const context = await launch();
  try {
    const page = await openGame(context);
    await press(page, 'ShowRatePanel');
    await page.waitForTimeout(700);  // the panel slides in
    const opened = context.waitForEvent('page', { timeout: 10000 });
    await press(page, 'RateBtnClick');
    const tab = await opened;
    await tab.waitForLoadState();
    const settings = JSON.parse(readFileSync(path.join(root, 'resources', 'settings.json'), 'utf8'));
    assert.equal(tab.url(), settings.rateStoreURL);
    assert.notEqual(tab, page);
    assert.ok(context.outside.includes(settings.rateStoreURL), 'the store page was not asked for');
  } finally {
    await context.close();
  }
});

test('winning level 50 brings the share panel; its Share copies the game\'s name and store pages to the clipboard', async () => {
  const context = await launch();
  try {
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: address });
    const page = await openGame(context, '?seed=1&level=50');
    await page.evaluate(() => navigator.clipboard.writeText('nothing shared yet'));
    // A level this far on opens with the news of a skin; the player closes it.
    await page.waitForFunction(() => JSON.parse(Module.ccall('stackmatch_state', 'string', [], [])).panel === 'newsSkin',
      null, { timeout: 10000 });
    await page.waitForTimeout(700);  // the panel drops in
    await press(page, 'CloseBtnClick');
    const won = await playUntil(page, (s) => s.gameState === 'Win' && s.overlays.includes('sharePanel'));
    assert.equal(won.currentLv, 50);
    await page.waitForTimeout(700);  // the panel drops in
    await state(page);  // the events so far
    await press(page, 'ShareContentShareBtnClick');
    let copied = '';
    for (let tries = 0; tries < 50; ++tries) {
      copied = await page.evaluate(() => navigator.clipboard.readText());
      if (copied !== 'nothing shared yet') break;
      await page.waitForTimeout(100);
    }
    const settings = JSON.parse(readFileSync(path.join(root, 'resources', 'settings.json'), 'utf8'));
    const lines = copied.split(/\r?\n/);
    assert.deepEqual(lines.slice(0, 2), ['Stackmatch', ''], copied);
    assert.ok(lines.includes(`Play Store: ${settings.sharePlayStoreURL}`), copied);
    assert.ok(lines.includes(`App Store: ${settings.shareAppStoreURL}`), copied);
    // The panel goes once it has shared; the click and the answer are reported in that order.
    const events = [];
    let after = await state(page);
    for (let tries = 0; tries < 50 && after.overlays.length > 0; ++tries) {
      events.push(...after.events);
      await page.waitForTimeout(100);
      after = await state(page);
    }
    events.push(...after.events);
    assert.deepEqual(after.overlays, [], 'the share panel stayed open');
    assert.equal(after.panel, 'win');
    const click = events.indexOf('shareClick');
    assert.ok(click >= 0 && click < events.indexOf('sharedResultShared'), events.join(' '));
  } finally {
    await context.close();
  }
});

test('a resized page keeps the canvas filling it and lays the game out for the new shape', async () => {
  const context = await launch();
  try {
    const page = await openGame(context);
    const wide = { width: 1280, height: 720 };
    const playBefore = await buttonAt(page, 'PlayBtnClick');
    await page.setViewportSize(wide);
    await page.waitForFunction(([w, h]) => {
      const c = document.getElementById('canvas');
      return c.width === w && c.height === h && c.clientWidth === w && c.clientHeight === h;
    }, [wide.width, wide.height], { timeout: 10000 });
    await page.waitForTimeout(300);  // a frame or two at the new size
    // Drawn as the desktop game draws a window opened at that size.
    await expectLikeNative(context, page, 'en', wide);
    // The pointer finds the buttons where they are drawn now.
    const playAfter = await buttonAt(page, 'PlayBtnClick');
    assert.notDeepEqual(playAfter, playBefore);
    assert.ok(playAfter.x > 0 && playAfter.x < wide.width && playAfter.y > 0 && playAfter.y < wide.height);
    await page.mouse.click(playAfter.x, playAfter.y);
    await page.waitForFunction(() => JSON.parse(Module.ccall('stackmatch_state', 'string', [], [])).screen === 'play',
      null, { timeout: 10000 });
  } finally {
    await context.close();
  }
});
