// What the browser test and the page's benchmark share: Debian's Chromium,
// the page served on 127.0.0.1 at a free port, and the game's state.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

export function chromiumOnPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (dir && existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (Debian package chromium)');
}

// Serves the folder (web/serve.py); resolves to the server and its address.
export async function servePage(pageDir) {
  const server = spawn('python3', [path.join(root, 'web', 'serve.py'), pageDir], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    server.stdout.once('data', (line) => {
      const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(line));
      if (match) resolve(match[0]);
      else reject(new Error(`the server said ${line}`));
    });
    server.once('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
  return { server, address };
}

// The game's state as its headless scripts read it (stackmatch_state).
export async function gameState(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('stackmatch_state', 'string', [], [])));
}
