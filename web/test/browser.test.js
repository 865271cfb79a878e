// The browser build in Debian's chromium, headless: loading, drawing, keys and stored data.
// LK_SITE_DIR is the folder with index.html and lanekeeper.{js,wasm,data} (build-web/site).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const SITE = process.env.LK_SITE_DIR || path.join(__dirname, '..', '..', 'build-web', 'site');
const DATA = '/home/web_user/.local/share/lanekeeper';
let server, base, profile;

function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

before(async () => {
  for (const f of ['index.html', 'lanekeeper.js', 'lanekeeper.wasm', 'lanekeeper.data'])
    assert.ok(fs.existsSync(path.join(SITE, f)), `${f} missing in ${SITE}: build the web preset first`);
  server = spawn('python3', [path.join(__dirname, 'serve.py'), SITE], { stdio: ['ignore', 'pipe', 'inherit'] });
  // The line can arrive in pieces (a busy machine splits the write): read up to its end.
  const port = await new Promise((resolve, reject) => {
      let out = '';
      const timer =
          setTimeout(() => reject(new Error(`no PORT line from serve.py in 30 s: ${JSON.stringify(out)}`)), 30000);
      server.stdout.on('data', d => {
          out += String(d);
          const m = /^PORT (\d+)\n/m.exec(out);
          if (m) {
              clearTimeout(timer);
              resolve(m[1]);
          }
      });
      server.on('exit', code => {
          clearTimeout(timer);
          reject(new Error(`server exited ${code}`));
      });
  });
  base = `http://127.0.0.1:${port}/index.html`;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lk-web-profile-'));
});

after(() => {
  if (server) server.kill();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// One browser on the shared profile, so IndexedDB outlives a closed browser like a closed tab.
async function launch(dir = profile) {
  const args = ['--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run', '--disable-quic', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launchPersistentContext(dir, { executablePath: chromiumPath(), headless: true,
    viewport: { width: 960, height: 600 }, args });
}

// A page whose console is collected; errors are page errors and console errors.
async function open(context, query = '', tab = null) {
  const page = tab || context.pages()[0] || await context.newPage();
  const log = { lines: [], errors: [] };
  page.on('console', m => {
    const text = m.text();
    log.lines.push(text);
    if (m.type() === 'error') log.errors.push(text);
  });
  page.on('pageerror', e => log.errors.push(`page error: ${e.message}`));
  const started = Date.now();
  await page.goto(base + query);
  await page.waitForFunction(() => window.lkFirstFrameMs !== undefined, null, { timeout: 60000 });
  log.firstFrameMs = await page.evaluate(() => window.lkFirstFrameMs);
  log.openMs = Date.now() - started;
  return { page, log };
}

const waitForLine = (log, pattern, ms = 60000) => new Promise((resolve, reject) => {
  const t0 = Date.now();
  const tick = () => {
    const hit = log.lines.find(l => pattern.test(l));
    if (hit) return resolve(hit);
    if (Date.now() - t0 > ms) return reject(new Error(`no console line ${pattern} in:\n${log.lines.join('\n')}`));
    setTimeout(tick, 50);
  };
  tick();
});

// Decodes a screenshot in the page itself and counts its colours and the share of non-black pixels.
async function imageStats(page, png) {
  return page.evaluate(async b64 => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) {
      colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      if (d[i] + d[i + 1] + d[i + 2] > 30) lit++;
    }
    return { colours: colours.size, litShare: lit / (d.length / 4) };
  }, png.toString('base64'));
}

// Writes a stored file as another program would and pushes it to the browser's store.
const writeStored = (page, name, text) =>
  page.evaluate(([dir, n, t]) => new Promise(resolve => {
    Module.FS.writeFile(dir + '/' + n, t);
    Module.FS.syncfs(false, e => resolve(e ? String(e) : null));
  }), [DATA, name, text]);

const readStored = (page, name) =>
  page.evaluate(([dir, n]) => { try { return Module.FS.readFile(dir + '/' + n, { encoding: 'utf8' }); } catch (e) { return null; } },
                [DATA, name]);

test('the page loads, draws the game, takes keys and keeps the stored data across visits', async () => {
  let context = await launch();
  try {
    // First visit: a fresh profile.
    let { page, log } = await open(context);
    await waitForLine(log, /^World: Recibidos \d+ recursos precargados$/);
    await waitForLine(log, /^Misión actual: 0 - /);
    console.log(`first drawn frame ${log.firstFrameMs.toFixed(0)} ms after navigation start`);

    const view = await page.evaluate(() => ({
      focused: document.activeElement && document.activeElement.id,
      title: document.title,
      splashGone: document.getElementById('splash').classList.contains('done'),
      canvas: [canvas.width, canvas.height, innerWidth, innerHeight],
    }));
    assert.equal(view.title, 'Lanekeeper');
    assert.equal(view.focused, 'canvas', 'the canvas has keyboard focus after loading');
    assert.ok(view.splashGone, 'the loading screen is gone once the game draws');
    assert.deepEqual(view.canvas.slice(2), [960, 600]);
    assert.ok(view.canvas[0] >= 960 && view.canvas[1] >= 600, 'the drawing buffer fills the window');

    // The splash fades out over a CSS transition, and the menu may still be fading in: look
    // until the game shows, however slowly this machine draws.
    await page.waitForFunction(() => getComputedStyle(document.getElementById('splash')).opacity === '0');
    let stats;
    for (const t0 = Date.now(); ;) {
      const shot = await page.screenshot({ path: path.join(os.tmpdir(), 'lk-web-shot.png') });
      stats = await imageStats(page, shot);
      if ((stats.colours > 20 && stats.litShare > 0.05) || Date.now() - t0 > 20000) break;
    }
    assert.ok(stats.colours > 20 && stats.litShare > 0.05, `the canvas shows the game: ${JSON.stringify(stats)}`);

    // Keys: the game's keys reach it and do not scroll; the browser keeps its function keys.
    await page.evaluate(() => {
      window.lkSeen = [];
      window.addEventListener('keydown', e => window.lkSeen.push([e.key, e.defaultPrevented]));
    });
    for (const key of ['KeyS', 'Space', 'ArrowDown', 'F5', 'F12']) await page.keyboard.press(key);
    await waitForLine(log, /^Web: keyboard active \(first key S\)$/);
    const seen = Object.fromEntries(await page.evaluate(() => window.lkSeen));
    assert.deepEqual(seen, { s: false, ' ': true, ArrowDown: true, F5: false, F12: false });
    assert.equal(await page.evaluate(() => [scrollX, scrollY].join()), '0,0');
    const audio = await page.evaluate(() => Object.values(AL.contexts).map(c => c.audioCtx.state));
    assert.deepEqual(audio, ['running'], 'the first key unlocked the sound');

    // The game wrote its stores at start-up; closing the browser must not lose them.
    assert.match(await readStored(page, 'settings.ini') || '', /\[keybinding\]/);
    await waitForLine(log, /^Data: persistent storage /);
    assert.deepEqual(log.errors, []);
    await page.waitForFunction(() => Module.lkSaved === true, null, { timeout: 30000 });
    await context.close();

    // Second visit in a new browser: first, without the game, the browser's store itself holds
    // the file the game wrote (the directory listing is a page of the same origin).
    context = await launch();
    const bare = context.pages()[0] || await context.newPage();
    await bare.goto(base.replace('index.html', ''));
    const stored = await bare.evaluate(key => new Promise((resolve, reject) => {
      const req = indexedDB.open(key.slice(0, key.lastIndexOf('/')));
      req.onerror = () => reject(req.error);
      req.onsuccess = () => {
        const get = req.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
        get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
        get.onerror = () => reject(get.error);
      };
    }), DATA + '/settings.ini');
    assert.match(stored || '', /\[keybinding\]/, 'the game\'s own write reached IndexedDB before the browser closed');

    // Then with the game: the files are back, and a changed record takes effect on the next visit.
    ({ page, log } = await open(context));
    await waitForLine(log, /^Misión actual: 0 - /);
    const saves = await readStored(page, 'saves.ini');
    assert.match(saves || '', /\[patterns\]/, 'saves.ini came back from the browser\'s storage');
    // The test's own sync must not overlap the game's.
    await page.waitForFunction(() => !Module.lkSyncing);
    const err = await page.evaluate(([dir, text]) => new Promise(resolve => {
      Module.FS.writeFile(dir + '/saves.ini', text);
      Module.FS.syncfs(false, e => resolve(e ? String(e) : null));
    }), [DATA, saves.replace(/unlocked=\[\]/, 'unlocked=[0,1]')]);
    assert.equal(err, null);
    await page.reload();
    await page.waitForFunction(() => window.lkFirstFrameMs !== undefined, null, { timeout: 60000 });
    await waitForLine(log, /^Misión actual: 2 - /);
    await waitForLine(log, /^Patrones desbloqueados: 2$/);
    assert.deepEqual(log.errors, []);
  } finally {
    await context.close();
  }
});

// What cannot start says so on the page, in the player's language, and never stays at the
// loading bar; the console keeps the details.
test('a bad option in the address, a missing download and a missing WebGL 2 show a message', async () => {
  const context = await launch();
  try {
    const page = context.pages()[0] || await context.newPage();
    const errors = [];
    page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
    const failure = async () => {
      await page.waitForFunction(() => document.getElementById('splash').classList.contains('failed'), null,
                                 { timeout: 60000 });
      return page.evaluate(() => ({
        text: document.getElementById('status').textContent,
        role: document.getElementById('status').getAttribute('role'),
        barShown: getComputedStyle(document.getElementById('bar')).display !== 'none',
      }));
    };
    const cases = [
      { query: '?bogus', route: null, message: /asks for something the game does not understand/,
        detail: /unknown option '--bogus'/ },
      { query: '?frames=ten', route: null, message: /asks for something the game does not understand/,
        detail: /--frames wants a whole number/ },
      { query: '?os=Mac', route: null, message: /asks for something the game does not understand/,
        detail: /--os needs Windows, Android, Linux or Web, not 'Mac'/ },
      { query: '', route: '**/lanekeeper.wasm', message: /could not be downloaded/, detail: /lanekeeper: download: / },
      { query: '', route: '**/lanekeeper.data', message: /could not be downloaded/, detail: /lanekeeper: download: / },
      { query: '', route: '**/lanekeeper.js', message: /could not be downloaded/, detail: /lanekeeper\.js did not load/ },
    ];
    for (const c of cases) {
      errors.length = 0;
      if (c.route) await page.route(c.route, r => r.fulfill({ status: 404, body: 'gone' }));
      await page.goto(base + c.query);
      const shown = await failure();
      assert.match(shown.text, c.message, `${c.query || c.route}: ${shown.text}`);
      assert.match(shown.text, /details are in the browser's console/);
      assert.equal(shown.role, 'alert');
      assert.equal(shown.barShown, false, 'no frozen loading bar');
      assert.ok(errors.some(e => c.detail.test(e)), `${c.query || c.route}: console has ${c.detail}: ${errors.join(' | ')}`);
      if (c.route) await page.unroute(c.route);
    }

    // Spanish for a Spanish browser, as the loader's own texts.
    await page.addInitScript(() => {
      Object.defineProperty(navigator, 'languages', { get: () => ['es-ES', 'es'] });
      HTMLCanvasElement.prototype.getContext = (orig => function (kind, ...rest) {
        return kind === 'webgl2' ? null : orig.call(this, kind, ...rest);
      })(HTMLCanvasElement.prototype.getContext);
    });
    await page.goto(base);
    const shown = await failure();
    assert.match(shown.text, /necesita WebGL 2/);
    assert.match(shown.text, /consola del navegador/);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'es');
    assert.equal(await page.locator('#fullscreen').getAttribute('aria-label'), 'Pantalla completa (F11)');
    assert.equal(await page.evaluate(() => typeof Module.calledRun), 'undefined', 'the game was not even loaded');
  } finally {
    await context.close();
  }
});

// On a busy machine the loader's callbacks come in any order: the data file's progress can
// arrive after the game itself failed to download. The failure stays on the page whatever the
// loader reports after it.
test('a failure stays shown when the loader reports progress after it', async () => {
  const context = await launch();
  try {
    const page = context.pages()[0] || await context.newPage();
    let held;
    const heldReady = new Promise(resolve => {
      page.route('**/lanekeeper.data', r => { held = r; resolve(); });
    });
    await page.route('**/lanekeeper.wasm', r => r.fulfill({ status: 404, body: 'gone' }));
    await page.goto(base);
    await page.waitForFunction(() => document.getElementById('splash').classList.contains('failed'), null,
                               { timeout: 60000 });
    const shown = () => page.evaluate(() => ({
      text: document.getElementById('status').textContent,
      classes: document.getElementById('splash').className,
      role: document.getElementById('status').getAttribute('role'),
    }));
    const before = await shown();
    assert.match(before.text, /could not be downloaded/);

    // The data file arrives only now, so its progress reaches the page after the failure.
    await heldReady;
    const finished = page.waitForEvent('requestfinished', r => r.url().endsWith('/lanekeeper.data'));
    await held.continue();
    await finished;
    await page.waitForFunction(() => Module.dataFileDownloads !== undefined, null, { timeout: 60000 });
    assert.deepEqual(await shown(), before, 'the data file\'s progress left the failure alone');

    // Every way the loader and the game report progress or start, in the order that failed.
    await page.evaluate(() => {
      Module.setStatus('Downloading data... (5/10)');
      lkShowLoading(0.5, 'Loading');
      lkShowRunning();
    });
    assert.deepEqual(await shown(), before, 'late progress and start left the failure alone');
    assert.equal(before.role, 'alert');
    assert.equal(await page.evaluate(() => window.lkLoaderState()), 'failed');
  } finally {
    await context.close();
  }
});

// A pad the page is handed as the browser hands one over: the Gamepad API's list and events.
// Returns tap(index): a press and a release of a standard button (0 A, 2 X, 13 d-pad down).
async function plugFakePad(page) {
  await page.evaluate(() => {
    const pad = { id: 'Fake pad', index: 0, mapping: 'standard', connected: true, timestamp: 0,
                  axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.lkPad = pad;
    // The game samples the pad once a frame: the count of samples says what it has seen.
    window.lkPadPolls = 0;
    navigator.getGamepads = () => { window.lkPadPolls++; return [pad]; };
    const e = new Event('gamepadconnected');
    e.gamepad = pad;
    window.dispatchEvent(e);
  });
  // Each state is held until the game has sampled it and finished a frame after it, however
  // long a frame takes on this machine, or until the game has ended and samples no more.
  const hold = async (index, pressed) => {
    const polls = await page.evaluate(([i, down]) => {
      lkPad.buttons[i] = { pressed: down, value: down ? 1 : 0 };
      lkPad.timestamp++;
      return lkPadPolls;
    }, [index, pressed]);
    await page.waitForFunction(n => lkPadPolls >= n + 3 || lkLoaderState() === 'ended', polls, { timeout: 30000 });
  };
  return async index => { await hold(index, true); await hold(index, false); };
}

// The game's main menu with a pad plugged in and announced.
async function openWithPad(context) {
  const { page, log } = await open(context);
  await waitForLine(log, /^Menu: avatar en /);
  const tap = await plugFakePad(page);
  await waitForLine(log, /^Gamepad 0 connected: Fake pad$/);
  return { page, log, tap };
}

test('a gamepad is announced, walks the menus and binds a lane on the controls screen', async () => {
  const context = await launch();
  try {
    const { page, log, tap } = await openWithPad(context);
    for (const index of [13, 0, 13, 0, 2]) await tap(index);  // Options, Controls, then X for the first lane
    await page.waitForFunction(dir => {
      try { return /\[gamepad\][^[]*TOP_LEFT="X"/.test(Module.FS.readFile(dir + '/settings.ini', { encoding: 'utf8' })); }
      catch (e) { return false; }
    }, DATA, { timeout: 5000 });
    await page.evaluate(() => {
      const e = new Event('gamepaddisconnected');
      e.gamepad = Object.assign({}, lkPad, { connected: false });
      window.dispatchEvent(e);
    });
    await waitForLine(log, /^Gamepad 0 disconnected$/);
    assert.deepEqual(log.errors, []);
  } finally {
    await context.close();
  }
});

// A page has no program to close: Exit leaves the last frame for an end page whose button starts
// the game again, with what the session stored.
test('Exit in the main menu shows an end page that plays again', async () => {
  const context = await launch();
  try {
    const { page, log, tap } = await openWithPad(context);
    for (const index of [13, 13, 0]) await tap(index);  // Options, Exit, then A
    await page.waitForFunction(() => lkLoaderState() === 'ended', null, { timeout: 30000 });
    const shown = await page.evaluate(() => ({
      text: document.getElementById('status').textContent,
      again: !document.getElementById('again').hidden && document.getElementById('again').textContent,
      focused: document.activeElement && document.activeElement.id,
      barShown: getComputedStyle(document.getElementById('bar')).display !== 'none',
      syncing: Module.lkSyncing === true,
    }));
    assert.deepEqual(shown, { text: 'The game has ended.', again: 'Play again', focused: 'again', barShown: false,
                              syncing: false });
    await page.waitForFunction(() => getComputedStyle(document.getElementById('splash')).opacity === '1');
    assert.match(await readStored(page, 'settings.ini') || '', /\[keybinding\]/);

    const starts = () => log.lines.filter(l => /^World: Recibidos /.test(l)).length;
    assert.equal(starts(), 1);
    await page.click('#again');
    await page.waitForFunction(() => window.lkFirstFrameMs !== undefined && lkLoaderState() === 'started', null,
                               { timeout: 60000 });
    for (const t0 = Date.now(); starts() < 2 && Date.now() - t0 < 60000;) await new Promise(r => setTimeout(r, 50));
    assert.equal(starts(), 2, 'the game started again');
    assert.deepEqual(log.errors, []);
  } finally {
    await context.close();
  }
});

// The page as an HTML5 game host serves it: the game's icon as favicon, a language that is never
// wrong before the script runs, fullscreen from a button and from F11 inside the page, and the
// archive the host takes, with index.html at its root and only relative paths.
test('the page has its icon, a neutral language, fullscreen, and a ready archive', async () => {
  // As served, before any script: no language claimed and no text in one.
  const html = fs.readFileSync(path.join(SITE, 'index.html'), 'utf8');
  assert.match(html, /<html lang="">/);
  assert.match(html, /<div id="status"><\/div>/, 'no loading text in a fixed language');
  for (const [, url] of html.matchAll(/(?:src|href)="([^"]*)"/g))
    assert.ok(!/^(\/|[a-z]+:)/i.test(url), `relative path: ${url}`);

  const context = await launch();
  try {
    const { page, log } = await open(context);
    const icons = await page.evaluate(() => [...document.querySelectorAll('link[rel~="icon"]')].map(l => ({
      href: l.href, sizes: l.getAttribute('sizes') })));
    assert.ok(icons.length >= 2, 'icons linked');
    for (const icon of icons) {
      const side = Number(icon.sizes.split('x')[0]);
      const response = await page.request.get(icon.href);
      assert.equal(response.status(), 200, icon.href);
      const png = await response.body();
      assert.equal(png.subarray(1, 4).toString(), 'PNG', icon.href);
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [side, side], `${icon.href} is ${icon.sizes}`);
    }
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');

    const button = page.locator('#fullscreen');
    assert.equal(await button.isVisible(), true);
    assert.equal(await button.getAttribute('aria-label'), 'Fullscreen (F11)');
    await button.click();
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas', 'keys still reach the game');
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    await page.evaluate(() => document.exitFullscreen());
    assert.deepEqual(log.errors, []);
  } finally {
    await context.close();
  }

  const zip = process.env.LK_WEB_ZIP;
  assert.ok(zip && fs.existsSync(zip), `the web archive ${zip} was built`);
  const names = execFileSync('unzip', ['-Z1', zip], { encoding: 'utf8' }).trim().split('\n').sort();
  assert.deepEqual(names, ['DejaVuSans-LICENSE.txt', 'LICENSE.txt', 'icon-192.png', 'icon-32.png', 'index.html',
                           'lanekeeper.data', 'lanekeeper.js', 'lanekeeper.wasm', 'page.js']);
  const zipped = execFileSync('unzip', ['-p', zip, 'index.html'], { encoding: 'utf8' });
  assert.equal(zipped, html, 'the archive holds the page as built');
  assert.match(execFileSync('unzip', ['-p', zip, 'LICENSE.txt'], { encoding: 'utf8' }), /^MIT License/);
  assert.match(execFileSync('unzip', ['-p', zip, 'DejaVuSans-LICENSE.txt'], { encoding: 'utf8' }), /Bitstream Vera/);
});

// The best of a record section as stored, or null.
function storedBest(saves, section) {
  const m = new RegExp(`^\\[${section}\\]\\nbest=(".*")$`, 'm').exec(saves);
  return m ? JSON.parse(JSON.parse(m[1])) : null;
}

// Two tabs of one site share the browser's store. Both start from the same store and, at once,
// each stores a best in a section of its own (survival in one, training in the other); once both
// have ended, a tab left open at the menu has read them and a new tab finds both bests.
test('two tabs storing bests at the same time keep both', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lk-web-tabs-'));
  const context = await launch(dir);
  try {
    // Tutorials done, so both bots go straight to a run.
    const seeded = await open(context);
    await seeded.page.waitForFunction(() => Module.lkSaved === true, null, { timeout: 30000 });
    const fresh = await readStored(seeded.page, 'saves.ini');
    assert.equal(await writeStored(seeded.page, 'saves.ini', fresh.replace(/_completed=false/g, '_completed=true')), null);
    await seeded.page.close();

    // A tab left at the menu, which stores nothing of its own meanwhile.
    const watcher = await open(context, '', await context.newPage());
    await watcher.page.waitForFunction(() => Module.lkSaved === true, null, { timeout: 30000 });
    const tabs = await Promise.all(['timer', 'constant'].map(async mode =>
      open(context, `?start=${mode}&bot&bot-lapse=3&bot-runs=1&seed=7`, await context.newPage())));
    for (const { page } of tabs)
      await page.waitForFunction(() => lkLoaderState() === 'ended' && Module.lkSaved === true, null, { timeout: 180000 });
    for (const { log } of tabs) assert.deepEqual(log.errors, []);
    // They overlapped: the later commit found what the other tab stored and merged it.
    assert.ok(tabs.some(t => t.log.lines.some(l => l.startsWith('SaveLoad: saves.ini cambió en otra sesión'))),
              tabs.map(t => t.log.lines.join('\n')).join('\n----\n'));
    await Promise.all(tabs.map(t => t.page.close()));
    // Told of the pushes, the idle tab read them into its records.
    await waitForLine(watcher.log, /^SaveLoad: saves\.ini cambió en otra sesión/);
    assert.deepEqual(watcher.log.errors, []);

    const third = await open(context, '', await context.newPage());
    await waitForLine(third.log, /^Misión actual: /);
    const saves = await readStored(third.page, 'saves.ini') || '';
    const training = /^\[(constant_\d+_\d+)\]$/m.exec(saves);
    assert.ok(training, `a training section is stored:\n${saves}`);
    for (const section of ['timer', training[1]]) {
      const best = storedBest(saves, section);
      assert.ok(best && best.score > 0, `the ${section} best is stored:\n${saves}`);
    }
    assert.deepEqual(third.log.errors, []);
  } finally {
    await context.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// An older browser without locks between tabs: one line says what that risks, and the game still
// stores what it writes.
test('without the browser\'s locks the page says so once and still stores', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lk-web-nolocks-'));
  const context = await launch(dir);
  try {
    await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
    const { page, log } = await open(context);
    await waitForLine(log, /^Misión actual: /);
    await page.waitForFunction(() => Module.lkSaved === true, null, { timeout: 30000 });
    assert.match(await readStored(page, 'saves.ini') || '', /\[tutorial\]/);
    assert.deepEqual(log.errors, ['Data: this browser has no locks between tabs; with the game open in two tabs, ' +
                                  'one can overwrite what the other stored']);
  } finally {
    await context.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
