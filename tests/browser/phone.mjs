// The browser test: the game's site (script/web) in Debian's chromium, driven through
// playwright-core as a phone: 390 x 844 CSS pixels, device pixel ratio 3, touch.
//
// It plays level 1 by tapping pairs of items where the game's "play" probe says they are on the
// screen, sees the first merge happen and the sound start with the first touch, finishes the level, takes the store
// screenshots with F8 and finds them in the browser's storage, reloads the page and finds level 2
// kept there too, with no error on the console all the while. Then it measures
// the frames of the largest level at device pixel ratios 1 and 3 and writes a report with them
// and the sizes of the site's files. Artefacts, in the output folder: browser-phone-level1.png,
// browser-phone-done.png, browser-phone-level2.png, browser-report.txt.
//
// Usage: node phone.mjs SITE_DIR ASSETS_DIR OUT_DIR NODE_MODULES_PARENT
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const [siteDir, assetsDir, outDir, modulesDir] = process.argv.slice(2).map((arg) => path.resolve(arg));
if (!modulesDir) {
  console.error('usage: node phone.mjs SITE_DIR ASSETS_DIR OUT_DIR NODE_MODULES_PARENT');
  process.exit(2);
}
const { chromium } = createRequire(path.join(modulesDir, 'package.json'))('playwright-core');

const kPhone = { width: 390, height: 844 };
const kLoadSeconds = 180;   // software WebGL on a busy machine is slow to start
const kLevelSeconds = 600;  // the whole of level 1, tap by tap
const kMeasureSeconds = 6;

const started = Date.now();
function log(text) {
  console.log(`[${((Date.now() - started) / 1000).toFixed(1).padStart(6)} s] ${text}`);
}
function fail(text) {
  throw new Error(text);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// python's http.server on a free port of 127.0.0.1, as script/web serves the site.
async function serve(dir) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'], {
    cwd: dir,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the web server did not start')), 20000);
    server.stdout.on('data', (data) => {
      const match = /port (\d+)/.exec(String(data));
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    server.on('exit', (code) => reject(new Error(`the web server ended (${code})`)));
  });
  server.stderr.resume();
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

async function phone(deviceScaleFactor) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'merge3d-browser-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    viewport: kPhone,
    deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
    args: ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--use-angle=swiftshader'],
  });
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { page, errors, close };
}

async function probe(page, name) {
  const text = await page.evaluate((n) => (window.merge3dProbe ? window.merge3dProbe(n) : ''), name);
  return text ? JSON.parse(text) : null;
}

async function waitFor(page, name, test, what, seconds) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    try {
      last = await probe(page, name);
    } catch (error) {
      last = null;  // the page is still loading the program
    }
    if (last && test(last)) return last;
    await sleep(250);
  }
  fail(`timed out after ${seconds} s waiting for ${what}; the last "${name}" probe said ${JSON.stringify(last)}`);
}

// Screen pixels of the game (origin bottom-left, drawing-buffer pixels) to the page's CSS pixels.
async function toPage(page, play, point) {
  const box = await page.locator('#canvas').boundingBox();
  const [width, height] = play.screen;
  return { x: box.x + (point.x / width) * box.width, y: box.y + ((height - 1 - point.y) / height) * box.height };
}

async function tap(page, play, point) {
  const at = await toPage(page, play, point);
  await page.touchscreen.tap(at.x, at.y);
}

const settled = (play) => play.playing && !play.merging && play.items.length > 0;

// One move, as a player makes it in tap mode: taps off a selection left over (by a tap that
// missed, say), taps the first item of the first pair the probe offers unless it is selected
// already, then the second, and waits until a merge starts or the items change. True when a
// merge was seen.
async function mergeAPair(page, play) {
  const [i, j] = play.pairs[0];
  const first = play.items[i];
  const second = play.items[j];
  for (const [k, item] of play.items.entries()) {
    if (k !== i && item.selected && item.x !== undefined) {
      await tap(page, play, item);
      await sleep(400);
    }
  }
  if (!first.selected) {
    await tap(page, play, first);
    await sleep(400);
  }
  await tap(page, play, second);
  const names = JSON.stringify(play.items.map((item) => item.name));
  const end = Date.now() + 6000;
  while (Date.now() < end) {
    const now = await probe(page, 'play');
    if (now.merging || now.done || JSON.stringify(now.items.map((item) => item.name)) !== names) {
      log(`merged ${first.name} with ${second.name}`);
      return true;
    }
    await sleep(150);
  }
  log(`the taps on ${first.name} and ${second.name} started no merge`);
  return false;
}

const audioStates = (page) => page.evaluate(() => (window.merge3dAudioStates ? window.merge3dAudioStates() : []));

// The game's audio runs once the player has touched the page.
async function expectSoundStarted(page) {
  const end = Date.now() + 10000;
  let states = [];
  while (Date.now() < end) {
    states = await audioStates(page);
    if (states.length > 0 && states.every((state) => state === 'running')) return states;
    await sleep(200);
  }
  fail(`the sound did not start with the first touches: audio contexts ${JSON.stringify(states)}`);
}

async function playLevelOne(page) {
  const deadline = Date.now() + kLevelSeconds * 1000;
  let merges = 0;
  let misses = 0;
  while (Date.now() < deadline) {
    const play = await probe(page, 'play');
    if (play.done) return { merges, play };
    if (!settled(play) || play.pairs.length === 0) {
      await sleep(250);
      continue;
    }
    if (merges === 0 && misses === 0) {
      // A phone's browser holds the sound back until the player's first touch; headless chromium
      // may not, so what it says before the touch is only logged.
      const before = await audioStates(page);
      if (before.length === 0) fail('the game made no audio context');
      log(`before the first touch the audio contexts are ${JSON.stringify(before)}`);
    }
    if (await mergeAPair(page, play)) {
      merges += 1;
      if (merges === 1) log(`the first merge is seen; the audio contexts are ${JSON.stringify(await expectSoundStarted(page))}`);
    } else if (++misses > 8) {
      fail('eight moves started no merge: the taps do not reach the items');
    }
  }
  fail(`level 1 was not finished within ${kLevelSeconds} s`);
}

// The level of the generator's list with the most items, and its number (from 1).
function largestLevel() {
  const generator = JSON.parse(fs.readFileSync(path.join(assetsDir, 'levels/LevelGenerator.json'), 'utf8'));
  const count = (node) => (node.template && node.template.startsWith('items/') ? 1 : 0) +
                          (node.children || []).reduce((sum, child) => sum + count(child), 0);
  let best = { number: 1, items: -1, file: '' };
  generator.levels.forEach((file, index) => {
    const items = count(JSON.parse(fs.readFileSync(path.join(assetsDir, file), 'utf8')));
    if (items > best.items) best = { number: index + 1, items, file };
  });
  return best;
}

// A save game at `level` in the page's storage, as the game's data folder keeps it there
// (emscripten's IndexedDB file system: database "/data", store "FILE_DATA", one entry a path).
async function seedSave(page, url, level) {
  await page.goto(url + 'no-such-page');  // the site's origin, without the game
  const save = JSON.stringify({ SaveData100: { __type: 'SaveData100', value: { level } } }, null, 2) + '\n';
  await page.evaluate((text) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data', 21);
    open.onupgradeneeded = () => {
      open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction(['FILE_DATA'], 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      const now = new Date();
      store.put({ timestamp: now, mode: 0o40777 }, '/data');
      store.put({ timestamp: now, mode: 0o100666, contents: new TextEncoder().encode(text) }, '/data/savegame.json');
      transaction.oncomplete = () => { open.result.close(); resolve(); };
      transaction.onerror = () => reject(transaction.error);
    };
  }), save);
}

// The PNG files kept in the page's storage for the screenshots folder (database "/screenshots";
// none when the game never made it, and then it is not made here either).
async function storedScreenshots(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/screenshots');
    open.onupgradeneeded = () => open.transaction.abort();
    open.onerror = () => resolve([]);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve([]);
        return;
      }
      const keys = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => { db.close(); resolve(keys.result.filter((key) => String(key).endsWith('.png'))); };
      keys.onerror = () => { db.close(); resolve([]); };
    };
  }));
}

async function measureFrames(url, level, deviceScaleFactor) {
  const { page, errors, close } = await phone(deviceScaleFactor);
  try {
    await seedSave(page, url, level.number);
    errors.length = 0;  // the 404 of the page the save was written from
    await page.goto(url);
    await waitFor(page, 'play', (p) => settled(p) && p.savedLevel === level.number && p.items.every((i) => i.atRest),
                  `level ${level.number} to settle at device pixel ratio ${deviceScaleFactor}`, kLoadSeconds);
    const before = await probe(page, 'frames');
    await sleep(kMeasureSeconds * 1000);
    const after = await probe(page, 'frames');
    const play = await probe(page, 'play');
    const frames = after.frames - before.frames;
    if (frames <= 0) fail(`no frames ran in ${kMeasureSeconds} s at device pixel ratio ${deviceScaleFactor}`);
    if (errors.length > 0) fail(`console errors while measuring:\n  ${errors.join('\n  ')}`);
    return {
      deviceScaleFactor,
      screen: play.screen,
      frames,
      frameMs: (after.intervalMilliseconds - before.intervalMilliseconds) / frames,
      workMs: (after.workMilliseconds - before.workMilliseconds) / frames,
    };
  } finally {
    await close();
  }
}

function sizes() {
  return ['merge3d.wasm', 'merge3d.js', 'merge3d.data', 'index.html'].map((name) => {
    const bytes = fs.readFileSync(path.join(siteDir, name));
    return { name, raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  });
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(siteDir);
  log(`serving ${siteDir} at ${server.url}`);
  const report = [];
  try {
    const { page, errors, close } = await phone(3);
    try {
      await page.goto(server.url);
      let play = await waitFor(page, 'play', (p) => settled(p) && p.savedLevel === 1, 'level 1 to start', kLoadSeconds);
      log(`level 1 is in play with ${play.items.length} items on a ${play.screen.join(' x ')} screen`);
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight], ratio: devicePixelRatio };
      });
      if (canvas.width !== Math.round(kPhone.width * 3) || canvas.height !== Math.round(kPhone.height * 3)) {
        fail(`the canvas draws ${canvas.width} x ${canvas.height} pixels, not the phone's ${kPhone.width * 3} x ${kPhone.height * 3}`);
      }
      await page.screenshot({ path: path.join(outDir, 'browser-phone-level1.png') });

      const { merges } = await playLevelOne(page);
      play = await waitFor(page, 'play', (p) => p.done && p.savedLevel === 2, 'the game-done panel of level 1', 30);
      log(`level 1 is done after ${merges} merges; the save holds level ${play.savedLevel}`);
      await page.screenshot({ path: path.join(outDir, 'browser-phone-done.png') });

      // F8 held takes the store screenshots; they must reach the page's storage, not only memory.
      await page.keyboard.down('F8');
      await sleep(500);
      await page.keyboard.up('F8');
      let shots = [];
      for (const until = Date.now() + 60000; shots.length === 0 && Date.now() < until; await sleep(500)) {
        shots = await storedScreenshots(page);
      }
      if (shots.length === 0) fail('the screenshots taken with F8 never reached the page\'s storage');
      log(`F8 took ${shots.length} screenshots, kept in the page's storage (${shots[0]}, ...)`);

      await page.reload();
      play = await waitFor(page, 'play', (p) => settled(p), 'a level after the reload', kLoadSeconds);
      if (play.savedLevel !== 2) fail(`after the reload the save holds level ${play.savedLevel}, not 2`);
      log('after the reload level 2 is in play: the save was kept');
      await page.screenshot({ path: path.join(outDir, 'browser-phone-level2.png') });
      if (errors.length > 0) fail(`console errors:\n  ${errors.join('\n  ')}`);
      report.push(`Played level 1 by ${merges} merges (taps at the probe's screen points), took store screenshots`,
                  `with F8 (kept in the page's storage), reloaded, level 2 kept;`,
                  `no console error. Test time so far ${((Date.now() - started) / 1000).toFixed(0)} s.`, '');
    } finally {
      await close();
    }

    const level = largestLevel();
    log(`measuring frames on level ${level.number} (${level.file}, ${level.items} items)`);
    const measured = [];
    for (const ratio of [1, 3]) measured.push(await measureFrames(server.url, level, ratio));

    report.push('Site files (raw and gzip -9 bytes):');
    for (const file of sizes()) {
      report.push(`  ${file.name.padEnd(14)} ${String(file.raw).padStart(10)} raw ${String(file.gzip).padStart(10)} gzip`);
    }
    report.push('', `Frames in headless chromium (SwiftShader software WebGL2), ${kPhone.width} x ${kPhone.height} CSS pixels,`,
                `largest level: ${level.file} (${level.items} items), over ${kMeasureSeconds} s each:`);
    for (const m of measured) {
      report.push(`  device pixel ratio ${m.deviceScaleFactor} (${m.screen.join(' x ')} pixels): ` +
                  `${m.frameMs.toFixed(1)} ms a frame (${(1000 / m.frameMs).toFixed(1)} fps), ` +
                  `${m.workMs.toFixed(1)} ms of it in the program's frame, ${m.frames} frames`);
    }
    report.push('', `Cores: ${os.cpus().length}; load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}.`,
                `Whole test: ${((Date.now() - started) / 1000).toFixed(0)} s.`);
    fs.writeFileSync(path.join(outDir, 'browser-report.txt'), report.join('\n') + '\n');
    console.log(report.join('\n'));
  } finally {
    server.stop();
  }
}

main().then(
  () => process.exit(0),
  (error) => {
    console.error(`browser test failed: ${error.message}`);
    process.exit(1);
  });
