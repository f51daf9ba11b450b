// The web build's page in headless chromium as a phone, for the browser tests and the web figures:
// a static server for the build's folder, the phone, the page's test hooks, and screenshot regions.
// The browser is `chromium` on PATH, or $MARAUDERS_CHROMIUM; it is never downloaded.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
let chromium;
try {
  ({ chromium } = await import(path.join(here, 'node_modules', 'playwright-core', 'index.mjs')));
} catch {
  console.error(`browser: the driver is not installed: run npm ci in ${here} (scripts/test does)`);
  process.exit(1);
}
function findBrowser() {
  if (process.env.MARAUDERS_CHROMIUM) return process.env.MARAUDERS_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    console.error('browser: no chromium on PATH (scripts/setup installs it) and MARAUDERS_CHROMIUM is not set');
    process.exit(1);
  }
}
const browserPath = findBrowser();

// ---- the site: the build's folder over HTTP on 127.0.0.1 (a secure context, so the worker installs)
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
export function serve(folder) {
  const site = path.resolve(folder);
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`browser: ${site} holds no index.html: build the web version first (scripts/build-web)`);
    process.exit(1);
  }
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/html' }).end('<!doctype html><title>not found</title>');
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- the phone
export const PHONE = { width: 390, height: 844, scale: 3 };
export async function openPhone(server, { locale = 'en-US' } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'marauders-browser-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, args,
    viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.scale, isMobile: true, hasTouch: true,
    locale,
  });
  const page = context.pages()[0] ?? await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    context, page, problems, base,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

export async function load(phone, query = '?test&seed=7') {
  await phone.page.goto(phone.base + query, { waitUntil: 'load' });
  await waitFinished(phone);
}
export async function waitFinished(phone, timeout = 60000) {
  await phone.page.waitForFunction(() => {
    const s = window.marauders && window.marauders.state;
    return s && (s.loader === 'Finished' || s.error);
  }, null, { timeout, polling: 100 });
  const state = await phone.page.evaluate(() => window.marauders.state);
  if (state.error) throw new Error(`the page shows an error: ${state.error}`);
  return state;
}
// A city whose intro is over: the camera is the player's (the intro holds it still).
export async function loadPastIntro(phone) {
  await load(phone);
  await run(phone, 'flag TutorialFinished on\nsave');
  await phone.page.evaluate(() => window.marauders.sync());
  await phone.page.reload({ waitUntil: 'load' });
  await waitFinished(phone);
}
export const dump = (phone) => phone.page.evaluate(() => window.marauders.dump());
export async function run(phone, script) {
  const out = await phone.page.evaluate((s) => window.marauders.run(s), script);
  if (out.includes('error: ')) throw new Error(`script ${JSON.stringify(script)}: ${out.trim()}`);
  return out;
}
// Frames drawn by the browser itself (animation frames), not by a script command.
export const animationFrames = (phone, n) => phone.page.evaluate((count) => new Promise((resolve) => {
  let left = count;
  const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
  requestAnimationFrame(next);
}), n);
export async function setHidden(phone, hidden) {
  await phone.page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
// A point of the game's screen (pixels from the bottom-left corner, y up) in CSS pixels of the page.
export function cssPoint(phone, x, y, d) {
  const [w, h] = d.camera.screen;
  return { x: x * PHONE.width / w, y: PHONE.height - y * PHONE.height / h };
}

// ---- screenshots: regions, not golden pictures
export function decodePng(buffer) {
  let at = 8, width = 0, height = 0, depth = 0, type = 0;
  const idat = [];
  while (at < buffer.length) {
    const len = buffer.readUInt32BE(at), kind = buffer.toString('ascii', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); depth = body[8]; type = body[9]; }
    if (kind === 'IDAT') idat.push(body);
    at += 12 + len;
  }
  if (depth !== 8 || (type !== 2 && type !== 6)) throw new Error(`unexpected PNG format ${depth}/${type}`);
  const channels = type === 6 ? 4 : 3, stride = width * channels, raw = zlib.inflateSync(Buffer.concat(idat));
  const out = Buffer.alloc(width * height * 3);
  const line = Buffer.alloc(stride), prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c); v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) for (let k = 0; k < 3; ++k) out[(y * width + x) * 3 + k] = line[x * channels + k];
    line.copy(prev);
  }
  return { width, height, pixels: out };
}
// A region given in fractions of the picture: how many distinct colours (coarsely), the share of the
// most common one, and the shares of the city's lawns (green) and asphalt (dark, grey).
export function region(png, x0, y0, x1, y1) {
  const counts = new Map();
  let n = 0, lawn = 0, asphalt = 0;
  for (let y = Math.floor(y0 * png.height); y < Math.floor(y1 * png.height); y += 2) {
    for (let x = Math.floor(x0 * png.width); x < Math.floor(x1 * png.width); x += 2) {
      const i = (y * png.width + x) * 3, r = png.pixels[i], g = png.pixels[i + 1], b = png.pixels[i + 2];
      const key = (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
      counts.set(key, (counts.get(key) ?? 0) + 1);
      if (g > r + 15 && g > b + 15) ++lawn;
      if (Math.max(r, g, b) - Math.min(r, g, b) < 20 && r > 40 && r < 110) ++asphalt;
      ++n;
    }
  }
  return { colours: counts.size, top: Math.max(...counts.values()) / n, lawn: lawn / n, asphalt: asphalt / n };
}
export async function canvasShot(phone, name) {
  const buffer = await phone.page.locator('#canvas').screenshot();
  if (process.env.MARAUDERS_BROWSER_SHOTS) fs.writeFileSync(path.join(process.env.MARAUDERS_BROWSER_SHOTS, `${name}.png`), buffer);
  return decodePng(buffer);
}

// The browser's copy of the game's file system (one IndexedDB database per mounted folder), read or
// written from a page of the site; runs in the page.
export async function idbfs({ op, path: file, base64 }) {
  const db = await new Promise((resolve, reject) => {
    const r = indexedDB.open('/data');
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const store = (mode) => db.transaction(['FILE_DATA'], mode).objectStore('FILE_DATA');
  const done = (req) => new Promise((resolve, reject) => { req.onsuccess = () => resolve(req.result); req.onerror = () => reject(req.error); });
  if (op === 'read') {
    const keys = await done(store('readonly').getAllKeys());
    const out = {};
    for (const key of keys) {
      const entry = await done(store('readonly').get(key));
      if (entry && entry.contents) {
        let text = '';
        const bytes = new Uint8Array(entry.contents);
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        out[key] = btoa(text);
      }
    }
    return out;
  }
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const s = store('readwrite');
  const old = await done(s.get(file));
  await done(s.put({ timestamp: new Date(), mode: old ? old.mode : 33206, contents: bytes }, file));
  for (const extra of ['-wal', '-shm']) await done(store('readwrite').delete(file + extra));
  return true;
}

export function expect(ok, text) {
  if (!ok) throw new Error(text);
}

