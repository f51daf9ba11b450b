// One game, two builds: the runner compiled to WebAssembly (under node) and the native runner play the
// same scripts from the same seed and clock to the same dumps, number for number, and each continues
// the other's saved city as it continues its own.
//   node same_game.mjs NATIVE_RUNNER WEB_RUNNER_JS ASSETS_DIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [nativeRunner, webRunner, assets] = process.argv.slice(2);
if (!nativeRunner || !webRunner || !assets) {
  console.error('usage: node same_game.mjs NATIVE_RUNNER WEB_RUNNER_JS ASSETS_DIR');
  process.exit(2);
}
for (const file of [nativeRunner, webRunner]) {
  if (!fs.existsSync(file)) {
    console.error(`same_game: ${file} does not exist: build it first (scripts/build, scripts/build-web)`);
    process.exit(1);
  }
}

const SEED = '7';
const CLOCK = '12/24/2026 09:00:00';

// A first launch that plays the early game: purchases, pickups, levels, a crowd on the roads, a box, a
// boost, a tap, and time away with the focus lost.
const EARLY_GAME = `
frames 5
flag TutorialFinished on
until-loaded
give soft 1000000
give hard 500
buy 1
autospawn
frames 1800
pickup 1
buy 2
upgrade-production
upgrade-capacity
frames 3600
pickup 2
upgrade 2 3
buy 3
crowd 60
frames 1800
open-box 1
boost 1
tap-building 2
frames 600
focus off
clock +7200
focus on
frames 120
save
dump
`;
// A later launch on the same data folder: the city comes back and earns for the time it was closed.
const NEXT_LAUNCH = `
until-loaded
pickup 1
upgrade 1 2
frames 900
dump
`;
const BAD_LINE = `until-loaded\nfrobnicate 3\n`;

// Each case runs its launches one after another on one data folder; `runs` says which runner plays
// each launch, so a mixed case hands the saved city from one build to the other.
const CASES = [
  { name: 'the early game', launches: [EARLY_GAME] },
  { name: 'a city saved and played on after four hours', launches: [EARLY_GAME, NEXT_LAUNCH], clockGap: 4 * 3600 },
  { name: 'a web save continued natively', launches: [EARLY_GAME, NEXT_LAUNCH], runs: ['web', 'native'], clockGap: 600 },
  { name: 'a native save continued on the web', launches: [EARLY_GAME, NEXT_LAUNCH], runs: ['native', 'web'], clockGap: 600 },
  { name: 'a bad script line', launches: [BAD_LINE] },
];

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'marauders-same-game-'));

function run(kind, dataDir, script, launch, clockGap) {
  const scriptFile = path.join(dataDir, `script-${launch}.txt`);
  fs.writeFileSync(scriptFile, script);
  const start = new Date(Date.parse(CLOCK.replace(/(\d+)\/(\d+)\/(\d+)/, '$3-$1-$2T')) + launch * clockGap * 1000);
  const pad = (n) => String(n).padStart(2, '0');
  const clock = `${pad(start.getMonth() + 1)}/${pad(start.getDate())}/${start.getFullYear()} ` +
    `${pad(start.getHours())}:${pad(start.getMinutes())}:${pad(start.getSeconds())}`;
  const args = ['--assets', assets, '--data-dir', dataDir, '--seed', SEED, '--clock-start', clock,
    '--script', scriptFile, '--dump'];
  const [cmd, argv] = kind === 'web' ? [process.execPath, [webRunner, ...args]] : [nativeRunner, args];
  const r = spawnSync(cmd, argv, { encoding: 'utf8', maxBuffer: 256 << 20 });
  if (r.error) throw r.error;
  // The error line names the runner's own script file, which lives in a different folder per run.
  return { code: r.status, out: r.stdout, err: r.stderr.replaceAll(dataDir, 'DATA') };
}

// The first place where two dumps differ, as a JSON path.
function firstDifference(a, b, at = '') {
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || a === null || b === null ||
      typeof a !== 'object') {
    return Object.is(a, b) ? null : `${at || '.'}: ${JSON.stringify(a)} != ${JSON.stringify(b)}`;
  }
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const k of keys) {
    const d = firstDifference(a[k], b[k], `${at}/${k}`);
    if (d) return d;
  }
  return null;
}

function explain(expected, actual) {
  const e = expected.split('\n'), a = actual.split('\n');
  for (let i = 0; i < Math.max(e.length, a.length); ++i) {
    if (e[i] === a[i]) continue;
    try {
      return `line ${i + 1}: ${firstDifference(JSON.parse(e[i]), JSON.parse(a[i]))}`;
    } catch {
      return `line ${i + 1}: ${JSON.stringify(e[i])} != ${JSON.stringify(a[i])}`;
    }
  }
  return 'no difference found';
}

let passed = 0, failed = 0;
for (const c of CASES) {
  const runs = c.runs ?? c.launches.map(() => 'web');
  const mine = fs.mkdtempSync(path.join(tmp, 'case-')), reference = fs.mkdtempSync(path.join(tmp, 'ref-'));
  const problems = [];
  c.launches.forEach((script, i) => {
    const want = run('native', reference, script, i, c.clockGap ?? 0);
    const got = run(runs[i], mine, script, i, c.clockGap ?? 0);
    const label = `launch ${i + 1} (${runs[i]})`;
    if (want.code !== got.code) problems.push(`${label}: exit ${got.code}, native ${want.code}: ${got.err.trim()}`);
    if (want.out !== got.out) problems.push(`${label}: ${explain(want.out, got.out)}`);
    if (want.err !== got.err) problems.push(`${label}: stderr ${JSON.stringify(got.err)} != ${JSON.stringify(want.err)}`);
    if (i === 0 && c.launches.length === 1 && want.code === 0 && !want.out.includes('"state":"Finished"'))
      problems.push(`${label}: the reference run never finished loading`);
  });
  if (problems.length) {
    ++failed;
    console.log(`FAIL ${c.name}\n  ${problems.join('\n  ')}`);
  } else {
    ++passed;
    console.log(`ok   ${c.name}`);
  }
}
fs.rmSync(tmp, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
