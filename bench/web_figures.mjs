// Figures of the web build: download size (gzip), time from navigation to the first drawn frame and
// to `Finished`, frame time with 100 marauders in headless chromium as a phone, and memory; beside it
// the native window's frame time for the same city in the same run (under Xvfb, software GL).
//   node bench/web_figures.mjs [WEB_BUILD_DIR] [NATIVE_GAME]     (build-web, build/bin/marauders)
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { openPhone, serve, load, run, dump, animationFrames } from '../tests/web/harness.mjs';

const [buildDir = 'build-web', nativeGame = 'build/bin/marauders'] = process.argv.slice(2);
const site = path.join(buildDir, 'bin');
const CROWD = 'flag TutorialFinished on\ncrowd 100\nframes 60';
const FRAMES = 600;

const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];

// ---- download size: what the page fetches, each file as gzip would send it
const files = ['index.html', 'page.js', 'marauders-web.js', 'marauders-web.wasm', 'marauders-web.data', 'sw.js',
  'manifest.webmanifest'].filter((f) => fs.existsSync(path.join(site, f)));
let raw = 0, packed = 0;
const sizes = files.map((f) => {
  const bytes = fs.readFileSync(path.join(site, f));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  return `${f} ${kb(bytes.length)} -> ${kb(gz)}`;
});
console.log(`load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
console.log(`download: ${kb(raw)}, gzip ${kb(packed)} (${sizes.join('; ')})`);

// ---- the page as a phone
const server = await serve(site);
const phone = await openPhone(server);
// Each animation-frame callback's own time (the game's steps and its GL calls), recorded by the page.
await phone.page.addInitScript(() => {
  const raf = window.requestAnimationFrame.bind(window);
  window.__callbackMs = new Map();  // frame time stamp -> the callbacks' time in that frame
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    cb(t);
    window.__callbackMs.set(t, (window.__callbackMs.get(t) ?? 0) + performance.now() - start);
  });
});
const starts = [];
for (let i = 0; i < 3; ++i) {
  // A fresh navigation each time; the first fills the browser's caches as a first visit does.
  await load(phone);
  starts.push(await phone.page.evaluate(() => {
    const s = window.marauders.state, nav = performance.getEntriesByType('navigation')[0];
    return { first: s.firstFrameMs - nav.startTime, finished: s.finishedMs - nav.startTime };
  }));
}
console.log(`start: first frame ${starts.map((s) => s.first.toFixed(0)).join(' / ')} ms, Finished ` +
  `${starts.map((s) => s.finished.toFixed(0)).join(' / ')} ms after navigation (three visits)`);

await run(phone, CROWD);
await animationFrames(phone, 60);
await phone.page.evaluate(() => { window.__callbackMs.clear(); });
// Each animation frame's time from its start to the next one's: the browser's whole frame.
const frameMs = await phone.page.evaluate((count) => new Promise((resolve) => {
  const times = [];
  let last = null;
  const step = (t) => {
    if (last !== null) times.push(t - last);
    last = t;
    if (times.length < count) requestAnimationFrame(step); else resolve(times);
  };
  requestAnimationFrame(step);
}), FRAMES);
const workMs = await phone.page.evaluate(() => [...window.__callbackMs.values()]);
const d = await dump(phone);
const memory = await phone.page.evaluate(() => ({
  wasm: Module.HEAP8 ? Module.HEAP8.length : 0,
  js: performance.memory ? performance.memory.usedJSHeapSize : 0,
}));
const figure = (xs) => `median ${quantile(xs, 0.5).toFixed(2)} ms, p90 ${quantile(xs, 0.9).toFixed(2)} ms, ` +
  `p99 ${quantile(xs, 0.99).toFixed(2)} ms`;
console.log(`browser, ${d.units.length} marauders on the roads, ${FRAMES} frames, canvas ${d.screen ?? '1170 x 2532'}:`);
console.log(`  frame interval ${figure(frameMs)}`);
console.log(`  the page's work in a frame (its animation-frame callbacks) ${figure(workMs)}`);
console.log(`memory: wasm heap ${(memory.wasm / 1048576).toFixed(0)} MB, JavaScript heap ${(memory.js / 1048576).toFixed(1)} MB`);
await phone.close();
server.close();

// ---- the native window, the same city, software GL under a virtual X server
if (!fs.existsSync(nativeGame)) {
  console.log(`native: ${nativeGame} is not built`);
  process.exit(0);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'marauders-figures-'));
fs.writeFileSync(path.join(work, 'crowd.txt'), `until-loaded\n${CROWD}\n`);
const display = ':' + (90 + Math.floor(Math.random() * 400));
const xvfb = spawn('Xvfb', [display, '-screen', '0', '1280x2600x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
await new Promise((resolve) => setTimeout(resolve, 1000));
try {
  // The phone's size in points, and in the phone's pixels as the browser's canvas has them.
  for (const [w, h] of [[390, 844], [1170, 2532]]) {
    const r = spawnSync(nativeGame, ['--data-dir', path.join(work, `data-${w}`), '--seed', '7', '--script',
      path.join(work, 'crowd.txt'), '--bench-frames', String(FRAMES), '--width', String(w), '--height', String(h)],
    { encoding: 'utf8', env: { ...process.env, DISPLAY: display, LIBGL_ALWAYS_SOFTWARE: '1', SDL_AUDIODRIVER: 'dummy' } });
    console.log(`native window ${w} x ${h}: ${(r.stdout + r.stderr).trim().split('\n').filter((l) => /median/.test(l)).join(' | ')}`);
  }
} finally {
  xvfb.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
