// The page in Debian's headless Chromium: how long it takes to its first
// frame, and the frame rate while a level is played with clicks, at a phone's
// size and at twice that. Figures only, no aims checked; it names the load.
//
//   node bench/web_timing.mjs [--runs N] [--seconds S]
//
// Needs the built page (build/wasm, or STACKMATCH_WEB_DIR) and web/'s
// playwright-core (npm ci in web/). Software drawing (--disable-gpu), as in
// the browser test. `taskset -c 0,1 node bench/web_timing.mjs` measures it on
// two cores.
import { mkdtempSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from '../web/node_modules/playwright-core/index.mjs';
import { root, chromiumOnPath, servePage, gameState as state } from '../web/harness.mjs';

const pageDir = process.env.STACKMATCH_WEB_DIR || path.join(root, 'build', 'wasm');
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const runs = option('--runs', 3);
const seconds = option('--seconds', 5);
const sizes = [{ width: 540, height: 960 }, { width: 1080, height: 1920 }];

// A free tile that works toward a triple (what is already in the tray first).
function pick(s) {
  const free = s.board.filter((b) => b.pileCnt === 0);
  const inFrame = new Map();
  for (const f of s.frame) if (!f.isCleaning) inFrame.set(f.type, (inFrame.get(f.type) || 0) + 1);
  let best = null;
  for (const b of free) if (!best || (inFrame.get(b.type) || 0) > (inFrame.get(best.type) || 0)) best = b;
  return best;
}

// One run at one size: a fresh profile, the time from the navigation's start
// to the first frame the game drew, then the frames per second of its own
// clock over `seconds` of clicking tiles of level 3.
async function measure(address, size) {
  const profile = mkdtempSync(path.join(tmpdir(), 'stackmatch-bench-'));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(), headless: true, args, viewport: size, deviceScaleFactor: 1,
  });
  try {
    const page = await context.newPage();
    await page.goto(address + '?seed=1&level=3');
    await page.waitForFunction(() => window.Module && Module.calledRun &&
      JSON.parse(Module.ccall('stackmatch_state', 'string', [], [])).frameCount >= 1, null,
    { timeout: 60000, polling: 'raf' });
    const firstFrame = (await page.evaluate(() => performance.now())) / 1000;
    await page.waitForFunction(() => JSON.parse(Module.ccall('stackmatch_state', 'string', [], [])).gameState === 'Playing',
      null, { timeout: 30000 });
    const start = await state(page);
    let now = start;
    while (now.realTime - start.realTime < seconds && now.gameState === 'Playing') {
      const tile = pick(now);
      if (tile) await page.mouse.click(tile.x, tile.y);
      await page.waitForTimeout(150);
      now = await state(page);
    }
    const fps = (now.frameCount - start.frameCount) / (now.realTime - start.realTime);
    return { firstFrame, fps, playedFor: now.realTime - start.realTime };
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const { server, address } = await servePage(pageDir);
try {
  console.log(`load average ${loadavg().map((l) => l.toFixed(2)).join(' ')}, ${runs} runs of ${seconds} s`);
  for (const size of sizes) {
    const results = [];
    for (let run = 0; run < runs; ++run) results.push(await measure(address, size));
    const range = (key, digits) => {
      const values = results.map((r) => r[key]).sort((a, b) => a - b);
      return `${values[0].toFixed(digits)}–${values[values.length - 1].toFixed(digits)}`;
    };
    console.log(`${size.width}x${size.height}: first frame ${range('firstFrame', 2)} s, ` +
      `${range('fps', 1)} frames a second while playing (${range('playedFor', 1)} s)`);
  }
  console.log(`load average ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
} finally {
  server.kill();
}
