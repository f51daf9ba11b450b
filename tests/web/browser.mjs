// The web build in a real browser: Debian's chromium, headless, WebGL through SwiftShader, as a phone
// (390 x 844 CSS pixels at a pixel ratio of 3, touch). Each check has a browser profile of its own.
//   node browser.mjs WEB_BUILD_DIR [CHECK...]      (no check: all of them)
// The browser is `chromium` on PATH, or $MARAUDERS_CHROMIUM; it is never downloaded.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {
  PHONE, openPhone, serve, load, loadPastIntro, waitFinished, dump, run, animationFrames, cssPoint, setHidden,
  canvasShot, region, idbfs, expect,
} from './harness.mjs';

const [buildDir, ...wanted] = process.argv.slice(2);
if (!buildDir) {
  console.error('usage: node browser.mjs WEB_BUILD_DIR [CHECK...]');
  process.exit(2);
}
const site = path.join(buildDir, 'bin');

const SPOILT = '{"Time":"12/24/2026 09:00:00","Models":{"GameModel":{"Soft":';

// Runs one SQL statement on the browser's copy of the store (from a page of the site without the game)
// with the host's SQLite, and prints its first value or the number of rows it changed; `write` puts
// the changed file back.
async function storedSql(phone, sql, write) {
  const files = await phone.page.evaluate(idbfs, { op: 'read' });
  const main = files['/data/storage.sqlite3'];
  expect(main, `no stored file in the browser: ${Object.keys(files)}`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'marauders-store-'));
  const db = path.join(work, 'storage.sqlite3');
  fs.writeFileSync(db, Buffer.from(main, 'base64'));
  const wal = files['/data/storage.sqlite3-wal'];
  if (wal) fs.writeFileSync(db + '-wal', Buffer.from(wal, 'base64'));
  const out = execFileSync('python3', ['-c', `import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
cur = c.execute(sys.argv[2])
row = cur.fetchone()
print(row[0] if row else cur.rowcount, end='')
c.commit(); c.execute('PRAGMA journal_mode=DELETE'); c.close()`, db, sql], { encoding: 'utf8' });
  if (write) await phone.page.evaluate(idbfs, { op: 'write', path: '/data/storage.sqlite3', base64: fs.readFileSync(db).toString('base64') });
  fs.rmSync(work, { recursive: true, force: true });
  return out;
}

// ---- the checks
const CHECKS = {
  async loads(phone) {
    await phone.page.goto(phone.base + '?test&seed=7', { waitUntil: 'load' });
    const state = await waitFinished(phone);
    expect(state.firstFrameMs !== null && state.firstFrameMs <= state.finishedMs,
      `a frame is drawn before the loader finishes (${state.firstFrameMs} ms, Finished at ${state.finishedMs} ms)`);
    const fit = await phone.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, scrollH: document.documentElement.scrollHeight, innerH: innerHeight };
    });
    expect(fit.w === PHONE.width * PHONE.scale && fit.h === PHONE.height * PHONE.scale,
      `the canvas has ${fit.w} x ${fit.h} pixels, not the viewport's at the pixel ratio`);
    expect(fit.scrollH <= fit.innerH, `the page scrolls (${fit.scrollH} > ${fit.innerH})`);
    const d = await dump(phone);
    expect(d.loader.state === 'Finished', `the game's loader is ${d.loader.state}`);
  },

  async city(phone) {
    await load(phone);
    await animationFrames(phone, 10);
    const png = await canvasShot(phone, 'city');
    const whole = region(png, 0, 0, 1, 1);
    expect(whole.colours >= 8 && whole.top < 0.8, `the canvas is nearly blank: ${JSON.stringify(whole)}`);
    // Lawns and roads around the buildings, in the upper and the lower half (not one band of colour).
    for (const [name, half] of [['upper', region(png, 0, 0, 1, 0.5)], ['lower', region(png, 0, 0.5, 1, 1)]])
      expect(half.lawn > 0.03 && half.asphalt > 0.03, `the ${name} half shows no city: ${JSON.stringify(half)}`);
    const d = await dump(phone);
    expect(d.buildings.length > 5, `the city has ${d.buildings.length} buildings`);
  },

  async tutorial(phone) {
    await load(phone);
    const first = (await dump(phone)).tutorial;
    expect(first.active && first.scenario === 'Intro', `a new game starts without its intro: ${JSON.stringify(first)}`);
    // Each tap is a real touch on the page: on the finger's button, or anywhere for a tip. A step
    // that waits for a tap stays where it is without one (its tip has time to type itself out).
    let last = first.step, advanced = 0;
    for (let tap = 0; tap < 4; ++tap) {
      await animationFrames(phone, 120);
      const d = await dump(phone);
      if (!d.tutorial.active) break;
      if (tap === 0) expect(d.tutorial.step === first.step, `the intro moves on without a tap (step ${d.tutorial.step})`);
      const target = d.tutorial.finger || d.tutorial.only_button;
      let point = { x: PHONE.width / 2, y: PHONE.height / 2 };
      if (target) {
        const where = await run(phone, `locate ${target}`);
        const m = where.match(/^(?:element|button) \S+ (-?[\d.]+) (-?[\d.]+)/m);
        expect(m, `the finger's button ${target} is not drawn: ${where.trim()}`);
        point = cssPoint(phone, +m[1], +m[2], d);
      }
      await phone.page.touchscreen.tap(point.x, point.y);
      await animationFrames(phone, 30);
      const now = (await dump(phone)).tutorial;
      if (!now.active || now.step > d.tutorial.step) ++advanced;
      last = now.step;
    }
    expect(advanced >= 3, `four taps advanced the intro ${advanced} times (from step ${first.step} to ${last})`);
  },

  async pinch(phone) {
    await loadPastIntro(phone);
    await animationFrames(phone, 10);
    const before = (await dump(phone)).camera.zoom;
    // Two fingers move apart over the city, through the DevTools protocol's touch input.
    const cdp = await phone.context.newCDPSession(phone.page);
    const cx = PHONE.width / 2, cy = PHONE.height / 2;
    const fingers = (gap) => [{ x: cx - gap, y: cy, id: 1 }, { x: cx + gap, y: cy, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(30) });
    for (let gap = 35; gap <= 130; gap += 5) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(gap) });
      await animationFrames(phone, 1);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await animationFrames(phone, 30);
    const after = (await dump(phone)).camera.zoom;
    expect(Math.abs(after - before) > 1e-3, `the zoom stays ${before} after a pinch`);
  },

  async reload(phone) {
    await load(phone);
    await run(phone, 'flag TutorialFinished on\ngive soft 123456\nbuy 1\nframes 30\nsave');
    const before = await dump(phone);
    await phone.page.evaluate(() => window.marauders.sync());
    await phone.page.reload({ waitUntil: 'load' });
    await waitFinished(phone);
    const after = await dump(phone);
    expect(after.buildings[1].state !== 'NotBuilt', `building 1 is ${after.buildings[1].state} after a reload`);
    expect(Math.abs(after.game.Soft - before.game.Soft) < before.game.Soft * 0.01,
      `the soft currency is ${after.game.Soft} after a reload, ${before.game.Soft} before`);
  },

  async timeAway(phone) {
    // The page's clock is the browser's: it is moved while the page is hidden.
    await phone.page.clock.install();
    await load(phone);
    await run(phone, 'flag TutorialFinished on\nboost 2\nframes 60');
    await phone.page.clock.resume();
    const before = await dump(phone);
    // A phone that sleeps: the page is hidden, no frame runs, and the browser's clock moves on.
    // Headless chromium never hides a page itself, so the page is told so as a real one would be.
    const t = await phone.page.evaluate(() => Date.now());
    await phone.page.clock.pauseAt(t + 100);
    await setHidden(phone, true);
    await phone.page.clock.setSystemTime(t + 100 + 2 * 3600 * 1000);
    await setHidden(phone, false);
    await phone.page.clock.resume();
    await animationFrames(phone, 10);
    await waitFinished(phone);  // the catch-up runs behind the loading window
    await animationFrames(phone, 10);
    const after = await dump(phone);
    const seconds = (text) => Date.parse(text.replace(/(\d+)\/(\d+)\/(\d+) /, '$3-$1-$2T')) / 1000;
    const moved = seconds(after.now) - seconds(before.now);
    expect(moved >= 7200, `the game's clock moved ${moved} s over two hours away`);
    // The catch-up plays the time away: the play time grows by it and a boost of 15 minutes runs out.
    const played = after.game.TotalPlayTime - before.game.TotalPlayTime;
    expect(played >= 7000, `the catch-up played ${played} s of two hours away`);
    expect(before.boosts.some((b) => b.id === 2) && !after.boosts.some((b) => b.id === 2),
      `the 15-minute boost is still running after two hours away: ${JSON.stringify(after.boosts)}`);
  },

  async offline(phone, server) {
    await load(phone);
    await phone.page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null,
      { timeout: 30000 }).catch(async () => {
      // The first visit installs the worker; the page it controls is the next one.
      await phone.page.reload({ waitUntil: 'load' });
      await phone.page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 30000 });
    });
    await new Promise((resolve) => server.close(resolve));
    server.closeAllConnections?.();
    await phone.context.setOffline(true);
    await phone.page.reload({ waitUntil: 'load' });
    await waitFinished(phone);
    await animationFrames(phone, 5);
    const png = await canvasShot(phone, 'offline');
    const whole = region(png, 0, 0, 1, 1);
    expect(whole.colours >= 8 && whole.lawn > 0.03, `the game started offline draws no city: ${JSON.stringify(whole)}`);
  },

  async unreadableSave(phone) {
    await load(phone);
    await run(phone, 'flag TutorialFinished on\ngive soft 5000\nframes 10\nsave');
    await phone.page.evaluate(() => window.marauders.sync());
    // With the game closed (a page of the site without it), the city's stored text is spoilt in the
    // browser's copy of the store, as a bad write would leave it.
    await phone.page.goto(phone.base + 'no-game-here', { waitUntil: 'load' });
    const spoil = `UPDATE kv SET value = '${SPOILT}' WHERE key = 'city_snapshot'`;
    expect(await storedSql(phone, spoil, true) === '1', 'the store holds no city to spoil');
    await load(phone);
    const d = await dump(phone);
    expect(d.loader.state === 'Finished' && d.balance.loaded, 'the game does not start after an unreadable save');
    expect(d.stored_keys.includes('city_snapshot_unreadable'), `the spoilt text is not kept aside: ${d.stored_keys}`);
    await phone.page.evaluate(() => window.marauders.sync());
    await phone.page.goto(phone.base + 'no-game-here', { waitUntil: 'load' });
    const kept = await storedSql(phone, "SELECT value FROM kv WHERE key = 'city_snapshot_unreadable'", false);
    expect(kept === SPOILT, `the text kept aside is ${JSON.stringify(kept)}, not the spoilt one`);
  },
};

const names = wanted.length ? wanted : Object.keys(CHECKS);
let passed = 0, failed = 0;
for (const name of names) {
  if (!CHECKS[name]) {
    console.error(`browser: no check named ${name} (${Object.keys(CHECKS).join(', ')})`);
    process.exit(2);
  }
  const server = await serve(site);
  const phone = await openPhone(server);
  try {
    await CHECKS[name](phone, server);
    expect(!phone.problems.length, phone.problems.join('; '));
    ++passed;
    console.log(`ok   ${name}`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name}: ${e.message.split('\n')[0]}`);
    if (phone.problems.length) console.log(`  ${phone.problems.join('\n  ')}`);
  } finally {
    await phone.close();
    server.close();
  }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
