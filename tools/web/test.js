// The browser test of the web build (run by tools/web/test): headless Chromium with a phone's
// screen and touch, against pawtown-test.html served on 127.0.0.1. It waits for the menu, taps
// Play, waits for "Town", drags the on-screen stick and checks the dog moved, changes the coins
// and the chosen dog, reloads the page and checks both were kept; screenshots of the menu and
// the town must not be blank. Web requests go through engine/net to files this test serves
// (and to a closed port), and their results must arrive as the game sees them. Then the
// figures: the build's size, the start time to the menu and frames per second in "Town" at
// 1280x720. PAWTOWN_WEB_CHECKS=net runs the requests' checks alone.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require(process.env.PAWTOWN_PLAYWRIGHT || 'playwright-core');

const base = process.env.PAWTOWN_WEB_URL || 'http://127.0.0.1:8029';
const out = process.env.PAWTOWN_WEB_OUT || path.join(__dirname, '..', '..', 'build-web', 'test');
const chromiumPath = process.env.PAWTOWN_CHROMIUM || '/usr/bin/chromium';
fs.mkdirSync(out, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok    ' : 'FAIL  ') + what);
  if (!ok) failures++;
}

// Decodes an 8-bit, non-interlaced PNG (what Chromium's screenshots are) into RGBA rows.
function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < buffer.length) {
    const len = buffer.readUInt32BE(pos), type = buffer.toString('ascii', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4); colorType = body[9];
    } else if (type === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  const channels = colorType === 6 ? 4 : 3, stride = width * channels;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels };
}

// A screenshot shows a real screen when it has many colours and no colour covers nearly all.
function colourfulness(png) {
  const counts = new Map();
  const { width, height, channels, pixels } = decodePng(png);
  for (let i = 0; i < width * height; i += 7) {
    const o = i * channels;
    const key = (pixels[o] >> 3) << 10 | (pixels[o + 1] >> 3) << 5 | (pixels[o + 2] >> 3);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const samples = Math.ceil(width * height / 7);
  return { colours: counts.size, top: Math.max(...counts.values()) / samples };
}

async function screenshot(page, name) {
  const file = path.join(out, name + '.png');
  const png = await page.screenshot({ path: file });
  const c = colourfulness(png);
  check(c.colours >= 40 && c.top < 0.8,
        `${name} screenshot is not blank (${c.colours} colours, the commonest ${(100 * c.top).toFixed(0)} %): ${file}`);
}

async function state(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module._pawtown_state_json) return null;
    return JSON.parse(UTF8ToString(Module._pawtown_state_json()));
  });
}

async function waitForScene(page, scene, timeoutMs) {
  const start = Date.now();
  for (;;) {
    const s = await state(page).catch(() => null);
    if (s && s.activeScene === scene) return s;
    if (Date.now() - start > timeoutMs) return null;
    await page.waitForTimeout(100);
  }
}

function find(s, objectPath) {
  return s.objects.find((o) => o.path === objectPath);
}

function pref(s, key) {
  return s.prefs && s.prefs[key] ? s.prefs[key].value : undefined;
}

// Screen pixels of the game (from the bottom left) to the page's CSS pixels.
async function toPage(page, screen) {
  return page.evaluate(([x, y]) => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return [x * r.width / c.width + r.left, (c.height - y) * r.height / c.height + r.top];
  }, screen);
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y]) => ({ x, y, id: 0 })),
  });
}

async function waitFrames(page, n) {
  const first = (await state(page)).frame;
  for (;;) {
    await page.waitForTimeout(50);
    if ((await state(page)).frame >= first + n) return;
  }
}

async function phoneTest(browser) {
  // A phone held sideways: 800x360 CSS pixels at 2 device pixels each, with touch.
  const context = await browser.newContext({
    viewport: { width: 800, height: 360 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  const cdp = await context.newCDPSession(page);

  const started = Date.now();
  await page.goto(base + '/pawtown-test.html');
  let s = await waitForScene(page, 'GameScene', 60000);
  const startSeconds = (Date.now() - started) / 1000;
  check(s !== null, `the menu ("GameScene") comes up (${startSeconds.toFixed(1)} s)`);
  if (!s) { console.log(log.join('\n')); return { startSeconds }; }
  await waitFrames(page, 10);
  await screenshot(page, 'menu');

  const play = find(s, 'Canvas/PlayButton');
  check(!!play, 'the menu has its Play button');
  const [px, py] = await toPage(page, play.position);
  await touch(cdp, 'touchStart', [[px, py]]);
  await page.waitForTimeout(120);
  await touch(cdp, 'touchEnd', []);
  s = await waitForScene(page, 'Town', 60000);
  check(s !== null, 'tapping Play leads to "Town"');
  if (!s) { console.log(log.join('\n')); return { startSeconds }; }
  await waitFrames(page, 30);
  s = await state(page);
  const dog = s.objects.find((o) => o.tag === 'Player' && o.active);
  const stick = s.objects.find((o) => o.path.endsWith('TouchPadPanel/Stick'));
  check(!!dog && !!stick, 'the dog and the on-screen stick are there');
  if (dog && stick) {
    const [sx, sy] = await toPage(page, stick.position);
    await touch(cdp, 'touchStart', [[sx, sy]]);
    for (let i = 1; i <= 10; i++) {
      await touch(cdp, 'touchMove', [[sx, sy - 6 * i]]);
      await page.waitForTimeout(30);
    }
    await waitFrames(page, 45);
    await touch(cdp, 'touchEnd', []);
    const after = (await state(page)).objects.find((o) => o.path === dog.path);
    const moved = Math.hypot(after.position[0] - dog.position[0], after.position[2] - dog.position[2]);
    check(moved > 0.5,
          `dragging the stick walks the dog (${moved.toFixed(2)} m, from ${dog.position.map((v) => v.toFixed(1))} to ${after.position.map((v) => v.toFixed(1))}, ${dog.path})`);
  }
  await screenshot(page, 'town');

  // Turned upright: the canvas follows at the device's pixel ratio and the game goes on.
  await page.setViewportSize({ width: 360, height: 800 });
  await waitFrames(page, 10);
  const size = await page.evaluate(() => [canvas.width, canvas.height]);
  check(size[0] === 720 && size[1] === 1600, `turned upright, the canvas is 720x1600 (${size.join('x')})`);
  await screenshot(page, 'town-portrait');

  // The player's progress: more coins and another dog chosen, through the game's own calls.
  await page.evaluate(() => Module._pawtown_add_coins(0));  // stores the starting balance
  await waitFrames(page, 2);
  const coins = pref(await state(page), 'GameCoins');
  await page.evaluate(() => { Module._pawtown_add_coins(37); Module._pawtown_select_dog(2); });
  await waitFrames(page, 5);
  s = await state(page);
  check(pref(s, 'GameCoins') === coins + 37, `the coins went up by 37 (${coins} to ${pref(s, 'GameCoins')})`);
  check(pref(s, 'CurrentDog') === 2, 'dog 2 is the chosen dog');
  await page.waitForTimeout(1000);  // the write back to IndexedDB is asynchronous

  // The tab hidden (headless Chromium hides no tab, so the page's visibility is set and the
  // browser's event sent as a browser does): the game pauses at once; shown, it resumes.
  const setVisible = (visible) => page.evaluate((v) => {
    Object.defineProperty(document, 'hidden', { value: !v, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: v ? 'visible' : 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    // Read at once, in the same turn: a hidden tab gets no further frame to pause in.
    return JSON.parse(UTF8ToString(Module._pawtown_state_json()));
  }, visible);
  s = await setVisible(false);
  check(s.app.paused && !s.app.focused,
        `a hidden tab pauses the game (paused ${s.app.paused}, focused ${s.app.focused})`);
  await setVisible(true);
  await waitFrames(page, 3);
  s = await state(page);
  check(!s.app.paused && s.app.focused, 'shown again, the game resumes');

  await page.reload();
  s = await waitForScene(page, 'GameScene', 60000);
  check(s !== null, 'after a reload the menu comes up again');
  if (s) {
    check(pref(s, 'GameCoins') === coins + 37, `the coins were kept (${pref(s, 'GameCoins')})`);
    check(pref(s, 'CurrentDog') === 2, `the chosen dog was kept (${pref(s, 'CurrentDog')})`);
  }
  // Errors: the engine's "Error:" lines and what the browser reports as failures. The engine's
  // warnings (a placeholder promotion address that never answers, say) are not errors.
  const errors = log.filter(
    (l) => /^\s*Error\b|^page error|Uncaught|RuntimeError|Aborted|Failed to load resource/.test(l) &&
           !/favicon|404/.test(l) &&
           // A build made without Recast/Detour (tools/web/build says so) builds no meshes.
           !/this build of the game has no navigation/.test(l));
  check(errors.length === 0, 'no errors in the page log' + (errors.length ? ':\n  ' + errors.join('\n  ') : ''));
  fs.writeFileSync(path.join(out, 'phone-console.log'), log.join('\n') + '\n');
  await context.close();
  return { startSeconds };
}

// A port on 127.0.0.1 that nothing listens on.
function closedPort() {
  const net = require('net');
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Requests made by the game's own engine/net in the page: what it fetched, what failed and why.
async function netTest(browser) {
  const dir = path.join(out, 'net');
  fs.mkdirSync(dir, { recursive: true });
  const hello = 'Woof from the test server\n';
  fs.writeFileSync(path.join(dir, 'hello.txt'), hello);
  fs.writeFileSync(path.join(dir, 'big.txt'), 'x'.repeat(1536 * 1024));  // over net.maxTextBytes
  const iconSource = path.join(__dirname, '..', '..', 'assets', 'sprites', 'Promo');
  const icon = fs.readdirSync(iconSource).find((f) => f.endsWith('.png'));
  fs.copyFileSync(path.join(iconSource, icon), path.join(dir, 'icon.png'));
  const png = fs.readFileSync(path.join(dir, 'icon.png'));
  const iconSize = [png.readUInt32BE(16), png.readUInt32BE(20)];
  const web = base + '/test/net/';
  const cases = [
    { name: 'a text file', url: web + 'hello.txt', image: 0,
      expect: (r) => r.result === 'Success' && r.status === 200 && r.text === hello },
    { name: 'a picture, decoded', url: web + 'icon.png', image: 1,
      expect: (r) => r.result === 'Success' && r.image && r.image.join() === iconSize.join() },
    { name: 'a missing file', url: web + 'missing.txt', image: 0,
      expect: (r) => r.result === 'ProtocolError' && r.status === 404 },
    { name: 'text asked for as a picture', url: web + 'hello.txt', image: 1,
      expect: (r) => r.result === 'DataProcessingError' && r.status === 200 },
    { name: 'a body over the size cap', url: web + 'big.txt', image: 0,
      expect: (r) => r.result === 'ConnectionError' && r.error === 'response too large' },
    { name: 'a closed port', url: `http://127.0.0.1:${await closedPort()}/x`, image: 0,
      expect: (r) => r.result === 'ConnectionError' && /network error/.test(r.error) },
    { name: 'the offline default address', url: 'https://promo.invalid/adsMore.json', image: 0,
      expect: (r) => r.result === 'ConnectionError' && /never resolves/.test(r.error) },
  ];
  const context = await browser.newContext({ viewport: { width: 800, height: 360 } });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(base + '/pawtown-test.html');
  if (!(await waitForScene(page, 'GameScene', 60000))) {
    check(false, 'the menu comes up for the web requests');
    console.log(log.join('\n'));
    await context.close();
    return;
  }
  const readRequest = (i) => page.evaluate((n) => JSON.parse(UTF8ToString(Module._pawtown_fetch_state(n))), i);
  // Started and read in one turn of the page: nothing is delivered before the game's next frame.
  const started = await page.evaluate((list) => list.map((c) => {
    const i = Module.ccall('pawtown_fetch', 'number', ['string', 'number'], [c.url, c.image]);
    return { i, first: JSON.parse(UTF8ToString(Module._pawtown_fetch_state(i))).result };
  }), cases.map((c) => ({ url: c.url, image: c.image })));
  check(started.every((s) => s.first === 'InProgress'),
        'requests are in progress until a frame delivers them (' + started.map((s) => s.first).join(', ') + ')');
  // One more, released at once: it must never be delivered.
  const released = await page.evaluate((url) => {
    const i = Module.ccall('pawtown_fetch', 'number', ['string', 'number'], [url, 0]);
    Module._pawtown_fetch_release(i);
    return i;
  }, web + 'hello.txt');
  const deadline = Date.now() + 15000;
  let results = [];
  for (;;) {
    results = [];
    for (const s of started) results.push(await readRequest(s.i));
    if (results.every((r) => r.result !== 'InProgress') || Date.now() > deadline) break;
    await page.waitForTimeout(100);
  }
  cases.forEach((c, k) => {
    const r = results[k];
    check(c.expect(r), `web request, ${c.name}: ${r.result} ${r.status} ${r.error ? '"' + r.error + '" ' : ''}` +
                       `(${r.bytes} bytes${r.image ? ', ' + r.image.join('x') : ''})`);
  });
  await waitFrames(page, 5);
  const r = await readRequest(released);
  check(r.result === 'ConnectionError' && r.error === 'request released',
        `a released request stays released (${r.result} "${r.error}")`);
  const errors = log.filter((l) => /^page error|Uncaught|RuntimeError|Aborted/.test(l));
  check(errors.length === 0, 'no script errors during the requests' + (errors.length ? ':\n  ' + errors.join('\n  ') : ''));
  fs.writeFileSync(path.join(out, 'net-console.log'), log.join('\n') + '\n');
  await context.close();
}

// Frames per second in "Town" at 1280x720 (one device pixel each), over 10 s.
async function townRate(browser) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await page.goto(base + '/pawtown-test.html');
  let s = await waitForScene(page, 'GameScene', 60000);
  if (!s) return null;
  await page.evaluate((f) => Module.ccall('pawtown_input', null, ['string'],
                                          [`{"frame": ${f + 2}, "click": "Canvas/PlayButton"}`]),
                      s.frame);
  if (!(await waitForScene(page, 'Town', 60000))) return null;
  await page.waitForTimeout(3000);
  const a = await state(page), t0 = Date.now();
  await page.waitForTimeout(10000);
  const b = await state(page);
  await context.close();
  return (b.frame - a.frame) / ((Date.now() - t0) / 1000);
}

// The native build's figure in the same run: "Town" offscreen at 1280x720 (Mesa's llvmpipe),
// frames counted over the wall time of the run after its first seconds.
function nativeTownRate() {
  const exe = path.join(__dirname, '..', '..', 'build', 'pawtown');
  if (!fs.existsSync(exe)) return null;
  const { spawnSync } = require('child_process');
  const run = (frames) => {
    const t0 = Date.now();
    const r = spawnSync(exe, ['--scene', 'Town', '--screen', '1280x720', '--frames', String(frames),
                              '--data-dir', path.join(out, 'native-data')],
                        { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
    return r.status === 0 ? (Date.now() - t0) / 1000 : null;
  };
  const short = run(30), long = run(150);
  return short !== null && long !== null && long > short ? 120 / (long - short) : null;
}

(async () => {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader'];
  const browser = await chromium.launch({ executablePath: chromiumPath, args });
  await netTest(browser);
  if (process.env.PAWTOWN_WEB_CHECKS === 'net') {
    await browser.close();
    console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
    process.exit(failures ? 1 : 0);
  }
  const { startSeconds } = await phoneTest(browser);
  const fps = await townRate(browser);
  await browser.close();
  const nativeFps = nativeTownRate();

  const dir = path.join(__dirname, '..', '..', 'build-web');
  const size = (f) => fs.statSync(path.join(dir, f)).size;
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(dir, f)), { level: 9 }).length;
  const figures = {
    wasmBytes: size('pawtown.wasm'), wasmGzipBytes: gz('pawtown.wasm'),
    dataBytes: size('pawtown.data'), dataGzipBytes: gz('pawtown.data'),
    jsGzipBytes: gz('pawtown.js'), startToMenuSeconds: startSeconds,
    townFps1280x720: fps, nativeOffscreenTownFps1280x720: nativeFps,
  };
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
  console.log('figures: ' + JSON.stringify(figures));
  console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
  process.exit(failures ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(2); });
