// The page in a real browser: headless Chromium with a phone's metrics (360×640, pixel ratio 3,
// touch, a phone's user agent), driven by puppeteer-core, against the web build served on
// 127.0.0.1. Exits 77 (skipped) where the web build, Chromium or puppeteer-core is missing.
//   node tests/app/web/page_test.mjs [WEB_DIR]    (WEB_DIR: build/web of the source tree)
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { createServer } from 'node:http';
import { existsSync, readFileSync, readdirSync, statSync, mkdtempSync, rmSync } from 'node:fs';
import { join, extname, dirname } from 'node:path';
import { tmpdir, homedir } from 'node:os';
import { execFileSync } from 'node:child_process';
import { inflateSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = process.argv[2] || process.env.PURSUIT_WEB_DIR || join(here, '../../../build/web');
const pageDir = join(webDir, 'page');
const chromium = process.env.CHROMIUM || findOnPath(['chromium', 'chromium-browser', 'google-chrome']);
const cache = process.env.PURSUIT_WEB_CACHE || join(process.env.XDG_CACHE_HOME || join(homedir(), '.cache'), 'pursuit-web');
const puppeteerDir = existsSync(cache) ? readdirSync(cache).filter((n) => n.startsWith('node-puppeteer-')).map((n) => join(cache, n))[0] : undefined;

function findOnPath(names) {
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim();
    } catch {}
  }
  return undefined;
}

const missing = !existsSync(join(pageDir, 'pursuit.wasm')) ? 'no web build in ' + pageDir + ' (scripts/web builds it)'
  : !chromium ? 'no chromium on PATH' : !puppeteerDir ? 'no puppeteer-core in ' + cache + ' (scripts/web installs it)' : '';
if (missing) {
  console.log('skipped: ' + missing);
  process.exit(77);
}
const puppeteer = createRequire(join(puppeteerDir, 'node_modules', 'x.js'))('puppeteer-core');

// The page over HTTP on 127.0.0.1, as a web server would send it.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.json': 'application/json', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
let server, origin, browser, profile, port = 0;

function serve() {
  server = createServer((req, res) => {
    const path = join(pageDir, decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/\/$/, '/index.html'));
    if (!path.startsWith(pageDir) || !existsSync(path) || !statSync(path).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    res.end(readFileSync(path));
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => {
    port = server.address().port;
    resolve();
  }));
}

before(async () => {
  await serve();
  origin = 'http://127.0.0.1:' + port;
  profile = mkdtempSync(join(tmpdir(), 'pursuit-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic', '--mute-audio'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium will not start as root without it
  browser = await puppeteer.launch({ executablePath: chromium, headless: 'new', args, userDataDir: profile });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

// A page with a phone's metrics whose console lines are collected.
async function phone() {
  const page = await browser.newPage();
  await page.emulate({
    viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0.0.0 Mobile Safari/537.36',
  });
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  return { page, log };
}

// The first console line containing text that appears after index from, waiting for it.
async function line(log, text, { from = 0, timeout = 20000 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const i = log.findIndex((l, n) => n >= from && l.includes(text));
    if (i >= 0) return { index: i, text: log[i] };
    if (Date.now() > end) assert.fail('no "' + text + '" in the log within ' + timeout + ' ms:\n' + log.slice(-25).join('\n'));
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A reference point (1080×1920, y up) on the canvas, in CSS pixels of the page, as
// tests/support/reference_canvas.h puts it on a screen.
async function referenceToPage(page, x, y) {
  const r = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
  const [left, top, w, h] = r;
  const wider = w * 1920 > 1080 * h;
  const scale = wider ? h / 1920 : Math.sqrt((w / 1080) * (h / 1920));
  return [left + w / 2 + (x - 540) * scale, top + h - y * scale];
}

// "ui: button NAME at X Y W H" (window points, from the canvas's top left): its centre.
async function buttonCentre(page, log, name, from) {
  const { text } = await line(log, 'ui: button ' + name + ' at ', { from });
  const [x, y, w, h] = text.split(' at ')[1].split(' ').map(Number);
  const left = await page.$eval('#canvas', (c) => [c.getBoundingClientRect().left, c.getBoundingClientRect().top]);
  return [left[0] + x + w / 2, left[1] + y + h / 2];
}

// The pixels of a PNG (8-bit RGB or RGBA, not interlaced), as the screenshot gives it: each
// pixel's colour as 0xRRGGBB.
function pixelsOf(png) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(body[8] === 8 && channels && body[12] === 0, 'an 8-bit RGB(A) PNG');
    } else if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels, rows = Buffer.alloc(stride * height), pixels = [];
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0, b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + x] = (line[x] + predictor) & 255;
    }
    for (let x = 0; x < width; ++x) pixels.push(rows.readUIntBE(y * stride + x * channels, 3));
  }
  return pixels;
}

// Distinct colours of a PNG.
function coloursOf(png) {
  return new Set(pixelsOf(png)).size;
}

async function tap(page, [x, y]) {
  await page.touchscreen.tap(Math.round(x), Math.round(y));
}

// The saved progress as the page reads it back from the browser's storage ("?dump-store").
async function dumpedStore() {
  const { page, log } = await phone();
  await page.goto(origin + '/?dump-store');
  await line(log, '\t', { timeout: 20000 });
  await new Promise((r) => setTimeout(r, 300));
  await page.close();
  return Object.fromEntries(log.filter((l) => l.includes('\t')).map((l) => l.split('\t')).map(([k, kind, v]) => [k, kind + ' ' + v]));
}

let page, log;

test('the page loads, draws a phone-sized frame and its log reaches the console', async () => {
  ({ page, log } = await phone());
  await page.goto(origin + '/');
  const first = await line(log, 'window: first frame after ');
  assert.match(first.text, /720x1280 pixels/, 'the canvas at the pixel ratio capped at 2');
  await line(log, 'tutorial: press at ');
  await new Promise((r) => setTimeout(r, 500));
  const colours = coloursOf(Buffer.from(await page.screenshot({ type: 'png' })));
  assert.ok(colours >= 64, 'the screenshot has ' + colours + ' colours');
  // Text is drawn: the news ticker's dark band along the top holds light letters, which a
  // glyph atlas gone wrong leaves out (the 3D scene and the icons still draw).
  const band = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return { x: r.left, y: r.top, width: r.width, height: r.height * 0.025 }; });
  const light = pixelsOf(Buffer.from(await page.screenshot({ type: 'png', clip: band })))
    .filter((p) => Math.min(p >> 16, (p >> 8) & 255, p & 255) > 90).length;
  assert.ok(light >= 200, 'the ticker band has ' + light + ' light pixels');
  assert.ok(!log.some((l) => l.startsWith('page error')), log.join('\n'));
});

test('a touch where the tutorial says to press advances the tutorial and starts the sound', async () => {
  const { index, text } = await line(log, 'tutorial: press at ');
  const [x, y] = text.split('press at ')[1].split(' ').map(Number);
  await tap(page, await referenceToPage(page, x, y));
  await line(log, 'tutorial step 1', { from: index });
  await line(log, 'window: sound started', { from: index });  // Web Audio, at the first tap
});

test('a hidden tab pauses the game and stores the progress at once, and showing it again resumes it', async () => {
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const from = log.length;
  const synced = await page.evaluate(() => Module.pursuitStorage.syncs);
  await setHidden(true);
  await line(log, 'window: paused', { from });
  // Hiding stores the progress at once.
  await page.waitForFunction((before) => Module.pursuitStorage.syncs > before, { timeout: 5000 }, synced);
  // The tutorial's next stop comes 2 s of game time after the last: not while hidden.
  await new Promise((r) => setTimeout(r, 3000));
  assert.ok(!log.slice(from).some((l) => l.includes('tutorial: the hand points at')), log.slice(from).join('\n'));
  await setHidden(false);
  await line(log, 'window: resumed', { from });
  await line(log, 'tutorial: the hand points at', { from, timeout: 10000 });
});

test('music switched off in the settings is still off after a reload', async () => {
  assert.equal((await dumpedStore())['15'], 'int 1', 'music on at first (key 15, MusicEnabled)');
  const from = log.length;
  await tap(page, await buttonCentre(page, log, 'SettingsButton', 0));
  const music = await buttonCentre(page, log, 'MusicButton', from);
  const syncs = await page.evaluate(() => Module.pursuitStorage.syncs);
  await tap(page, music);
  // Saved once the change's sync completes.
  await page.waitForFunction((before) => {
    const s = Module.pursuitStorage;
    return s.syncs > before && !s.inFlight && !s.queued;
  }, { timeout: 10000 }, syncs);
  await page.reload();
  await line(log, 'window: first frame after ', { from });
  const store = await dumpedStore();
  assert.equal(store['15'], 'int 0', 'music off after the reload');
  assert.equal(Object.keys(store).length >= 18, true, 'a whole store: ' + JSON.stringify(store));
});

test('a second tab says that the game is open in another tab and plays without saving', async () => {
  const second = await phone();
  await second.page.goto(origin + '/');
  await line(second.log, 'browser storage: the game is open in another tab');
  await line(second.log, 'window: first frame after ');
  assert.equal(await second.page.evaluate(() => Module.pursuitStorage.syncs || 0), 0);
  await second.page.close();
});

test('commits that come quicker than the browser stores them make one sync in flight and one queued', async () => {
  await page.waitForFunction(() => !Module.pursuitStorage.inFlight && !Module.pursuitStorage.queued, { timeout: 10000 });
  const [before, during] = await page.evaluate(() => {
    const s = Module.pursuitStorage, before = s.syncs;
    for (let i = 0; i < 5; ++i) s.sync(false);
    return [before, [s.inFlight, s.queued]];
  });
  assert.deepEqual(during, [1, true]);
  await page.waitForFunction(() => !Module.pursuitStorage.inFlight && !Module.pursuitStorage.queued, { timeout: 10000 });
  // Two: the one in flight and the queued one, which took the other four in (a commit of the
  // running game meanwhile may add one).
  const made = (await page.evaluate(() => Module.pursuitStorage.syncs)) - before;
  assert.ok(made === 2 || made === 3, made + ' syncs');
});

test('without storage the game plays from memory and says once that progress will not be saved', async () => {
  await page.close();  // its lock would make this the second tab
  const { page: bare, log: said } = await phone();
  await bare.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
  await bare.goto(origin + '/');
  await line(said, 'window: first frame after ');
  await line(said, 'tutorial: press at ');
  const told = said.filter((l) => l.includes('progress will not be saved'));
  assert.equal(told.length, 1, said.join('\n'));
  assert.match(told[0], /keeps no storage/);
  await bare.close();
});

test('without WebGL 2 the page says so instead of loading the game', async () => {
  const { page: old, log: said } = await phone();
  await old.evaluateOnNewDocument(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
    };
  });
  await old.goto(origin + '/');
  await old.waitForSelector('#message:not([hidden])');
  assert.match(await old.$eval('#message', (m) => m.textContent), /needs WebGL 2/);
  assert.ok(!said.some((l) => l.includes('first frame')));
  await old.close();
});

test('a browser without WebAssembly exceptions is told to update instead of failing to compile', async () => {
  const { page: old, log: said } = await phone();
  await old.evaluateOnNewDocument(() => {
    // An older engine: it refuses any module that uses exceptions (catch_all, 0x19).
    const validate = WebAssembly.validate;
    WebAssembly.validate = (bytes) => !new Uint8Array(bytes).includes(0x19) && validate(bytes);
  });
  await old.goto(origin + '/');
  await old.waitForSelector('#message:not([hidden])');
  assert.match(await old.$eval('#message', (m) => m.textContent), /needs a newer browser: this one lacks WebAssembly exceptions\./);
  assert.ok(!said.some((l) => l.includes('first frame')));
  await old.close();
});

test('the page is an app: its manifest and icon, and after the first visit it plays offline', async () => {
  const { page: app, log: said } = await phone();
  await app.goto(origin + '/');
  const manifest = await app.evaluate(() => fetch(document.querySelector('link[rel=manifest]').href).then((r) => r.json()));
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
  const icon = Buffer.from(await app.evaluate(() => fetch('icon-512.png').then((r) => r.arrayBuffer())
    .then((b) => Array.from(new Uint8Array(b)))));
  assert.equal(icon.readUInt32BE(16), 512, 'a 512 px PNG');
  assert.ok(coloursOf(icon) >= 8, 'the icon is drawn');
  await line(said, 'window: first frame after ');
  // Active once it has taken the page's files into its copy.
  await app.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  // The server goes away: the game comes from the browser's copy.
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  const from = said.length;
  await app.reload();
  await line(said, 'window: first frame after ', { from });
  await app.close();
  await serve();
});
