// The web build in headless Chromium on a phone-sized touch screen:
//  1. a child's first visit: taps (real touch events on the canvas) through
//     the splash, the main menu (music off, more games behind the grown-ups'
//     gate) and the flavours into
//     the first station;
//  2. a second visit in the same browser: the music setting came back from the
//     browser's storage, and the game plays itself on to the decoration and
//     its snapshot, which arrives as a download;
//  3. a desktop window: the game in a portrait box between bars, a mouse click;
//  4. the game's web client in a page (the probe, --probe): the browser's
//     fetch with the timeout setting, and each kind of answer.
// The game's state comes from its exported dump hook (the scripted driver's
// dump). Screenshots go to --out. Exit code 0 when every check passed.
//
//   node browser_test.mjs --url http://127.0.0.1:PORT/site/ [--probe http://127.0.0.1:PORT/probe/]
//                         [--out DIR] [--chromium PATH]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const opts = { url: '', probe: '', out: 'build-web/test-output', chromium: '' };
for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!opts.url) throw new Error('--url is needed');
if (!opts.chromium) opts.chromium = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
mkdirSync(opts.out, { recursive: true });

const PHONE = { viewport: { width: 412, height: 892 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const failures = [];
const report = {};
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

async function dump(page) {
  return page.evaluate(() => {
    const p = Module._game_dump();
    const text = UTF8ToString(p);
    Module._free(p);
    return JSON.parse(text);
  });
}

// A driver target to a point on the page, in CSS pixels.
async function pointOf(page, target) {
  return page.evaluate((t) => {
    const text = JSON.stringify(t), n = lengthBytesUTF8(text) + 1, arg = Module._malloc(n);
    stringToUTF8(text, arg, n);
    const p = Module._game_target(arg);
    Module._free(arg);
    const at = JSON.parse(UTF8ToString(p));
    Module._free(p);
    if (at.error) return at;
    const c = Module.canvas, r = c.getBoundingClientRect();
    return { x: r.left + at.x * r.width / c.width, y: r.top + at.y * r.height / c.height };
  }, target);
}

async function tap(page, target) {
  const at = await pointOf(page, target);
  if (at.error) throw new Error(`cannot tap ${JSON.stringify(target)}: ${at.error}`);
  await page.touchscreen.tap(at.x, at.y);
}

async function untilScene(page, name, seconds) {
  const end = Date.now() + seconds * 1000;
  let d;
  while (Date.now() < end) {
    d = await dump(page);
    if (d.scene === name) return d;
    await page.waitForTimeout(200);
  }
  throw new Error(`scene ${name} did not come within ${seconds} s (still ${d && d.scene})`);
}

// Game seconds, not the wall clock: a software-drawn page runs slower than real time.
async function waitGame(page, seconds) {
  const start = (await dump(page)).unscaledTime;
  while ((await dump(page)).unscaledTime < start + seconds) await page.waitForTimeout(100);
}

// The screenshot is the game's picture: many colours, not one flat fill.
async function shoot(page, name) {
  const file = path.join(opts.out, name + '.png');
  const png = await page.screenshot({ path: file });
  const stats = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4 * 7) {
      const key = ((px[i] >> 3) << 10) | ((px[i + 1] >> 3) << 5) | (px[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const total = px.length / 4 / 7;
    return { colours: counts.size, commonest: Math.max(...counts.values()) / total };
  }, png.toString('base64'));
  check(stats.colours > 200 && stats.commonest < 0.6,
        `${name}.png is a drawn picture (${stats.colours} colours, commonest ${(100 * stats.commonest).toFixed(0)}%)`);
  return file;
}

async function open(context, query) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  page.on('console', (m) => { if (m.type() === 'error') console.log('console:', m.text()); });
  const t0 = Date.now();
  await page.goto(opts.url + (query || ''));
  await page.waitForFunction(() => window.Module && Module.firstFrameAt > 0, null, { timeout: 120000 });
  const firstFrame = await page.evaluate(() => Module.firstFrameAt);
  return { page, firstFrameMs: Math.round(firstFrame), wallMs: Date.now() - t0 };
}

const browser = await chromium.launch({
  executablePath: opts.chromium,
  // Root in CI has no sandbox to give; WebGL is drawn in software.
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
         // as on a phone: no sound until the player touches the page
         '--autoplay-policy=user-gesture-required'],
});
try {
  const context = await browser.newContext({ ...PHONE, acceptDownloads: true });

  // ---- First visit ----
  const first = await open(context);
  const { page } = first;
  report.firstFrameMs = first.firstFrameMs;
  console.log(`first frame ${first.firstFrameMs} ms after navigation`);
  let d = await dump(page);
  check(d.scene === 'SplashScene', `starts on the splash (${d.scene})`);
  const canvasBox = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.width, r.height]; });
  check(canvasBox[0] === PHONE.viewport.width && canvasBox[1] === PHONE.viewport.height,
        `the canvas fills the phone screen (${canvasBox.join('x')})`);
  await shoot(page, 'splash');
  await page.touchscreen.tap(PHONE.viewport.width / 2, PHONE.viewport.height / 2);

  d = await untilScene(page, 'MainMenuScene', 30);
  await waitGame(page, 0.6);
  check(await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running'),
        'sound runs after the first touch');
  check(!('Mfx' in d.settings) || d.settings.Mfx === 0, 'music is on at first');
  await tap(page, { bound: 'MainMenuScene.MusicClicked' });
  await waitGame(page, 0.3);
  d = await dump(page);
  check(d.settings.Mfx === 1, 'the music button turns the music off');
  // A child's tap on more games opens nothing: the grown-ups' gate asks first,
  // and its cross closes it again.
  const popup = context.waitForEvent('page', { timeout: 3000 }).catch(() => null);
  await tap(page, { bound: 'MainMenuScene.MoreGamesClicked' });
  const tab = await popup;
  const opened = await page.evaluate(() => Module.gameOpened.slice());
  d = await dump(page);
  const gateUp = d.objects.some((o) => o.name === 'ParentGate' && o.activeInHierarchy);
  check(opened.length === 0 && tab === null && gateUp, `more games asks a grown-up first (${opened.length} opened)`);
  if (tab) await tab.close();
  await shoot(page, 'gate');
  await tap(page, { bound: 'ParentGate.Close' });
  await waitGame(page, 0.3);
  d = await dump(page);
  check(!d.objects.some((o) => o.name === 'ParentGate' && o.activeInHierarchy), 'the gate closes with its cross');
  await shoot(page, 'menu');

  await tap(page, { bound: 'MainMenuScene.PlayClicked' });
  await untilScene(page, 'SelectionScene', 20);
  await waitGame(page, 0.4);
  await shoot(page, 'flavours');
  await tap(page, { bound: 'SelectionScene.FlavorClicked', arg: 'Chocolate' });
  d = await untilScene(page, 'Dough Making Scene - Chocolate', 60);
  await waitGame(page, 1.0);
  // The station opens with an ad (the simulated network): the child closes it.
  let closed = false;
  for (let i = 0; i < 40 && !closed; i++) {
    const at = await pointOf(page, { ad: 'close' });
    if (at.error) { await waitGame(page, 0.2); continue; }
    await page.touchscreen.tap(at.x, at.y);
    closed = true;
  }
  await waitGame(page, 0.8);
  d = await dump(page);
  check(!closed || d.events.some((e) => e.kind === 'ad' && e.what === 'interstitial closed'),
        `the ad before the station closes with a tap (${closed ? 'shown' : 'none shown'})`);
  check(d.scene === 'Dough Making Scene - Chocolate', `the first station is on (${d.scene})`);
  check(Boolean((await pointOf(page, { ad: 'close' })).error), 'no ad covers the station');
  await shoot(page, 'station');
  await page.close();

  // ---- Second visit: the settings kept, the game plays itself to the decoration ----
  const second = await open(context, '?autoplay&sessions=1&seed=7');
  report.secondFirstFrameMs = second.firstFrameMs;
  d = await dump(second.page);
  check(d.settings.Mfx === 1, 'the music setting came back from the browser storage');
  const download = second.page.waitForEvent('download', { timeout: 900000 }).catch(() => null);
  d = await untilScene(second.page, 'DressingScene', 600);
  await waitGame(second.page, 1.5);
  await shoot(second.page, 'decoration');
  const file = await Promise.race([download, new Promise((r) => setTimeout(() => r(null), 240000))]);
  let head = '';
  if (file) head = readFileSync(await file.path()).subarray(0, 3).toString('hex');
  check(file !== null && head === 'ffd8ff',
        `the snapshot arrives as a JPEG download (${file && file.suggestedFilename()}, starts ${head})`);
  d = await dump(second.page);
  writeFileSync(path.join(opts.out, 'decoration.json'), JSON.stringify(d, null, 1));

  // ---- A desktop window: the portrait box between bars, played with the mouse ----
  const desk = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const third = await open(desk, '?scene=MainMenuScene');
  report.desktopFirstFrameMs = third.firstFrameMs;
  const box = await third.page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  check(box[3] === 800 && box[2] === 600 && box[0] === 340,
        `on a desktop the game is a centred portrait box (${box.join(', ')})`);
  await untilScene(third.page, 'MainMenuScene', 30);
  await waitGame(third.page, 0.6);
  const play = await pointOf(third.page, { bound: 'MainMenuScene.PlayClicked' });
  await third.page.mouse.click(play.x, play.y);
  await untilScene(third.page, 'SelectionScene', 20);
  await waitGame(third.page, 0.4);
  check(true, 'a mouse click plays');
  await shoot(third.page, 'desktop');
  await desk.close();

  // ---- The web client: answers from a stand-in site the browser is routed to ----
  if (opts.probe) {
    const probe = await browser.newPage();
    await probe.route('http://probe.test/**', (route) => {
      const where = new URL(route.request().url()).pathname;
      const cors = { 'access-control-allow-origin': '*' };
      if (where === '/ok') return route.fulfill({ status: 200, body: 'hello', headers: cors });
      if (where === '/missing') return route.fulfill({ status: 404, body: 'no', headers: cors });
      if (where === '/down') return route.abort('internetdisconnected');
      // '/hang': never answers
    });
    // Another origin that sends no CORS headers: the same server under another name.
    const otherSite = opts.probe.replace('127.0.0.1', 'localhost').replace(/probe\/$/, 'site/favicon.svg');
    const cases = [...['/ok', '/missing', '/down', '/hang'].map((p) => 'http://probe.test' + p), otherSite];
    await probe.goto(opts.probe + '?' + [...cases, 'ftp://probe.test/file'].map((u) => 'u=' + encodeURIComponent(u)).join('&'));
    await probe.waitForFunction(() => window.Module && Module.done, null, { timeout: 60000 });
    const got = Object.fromEntries((await probe.evaluate(() => Module.lines)).map((l) => [l.url.replace('http://probe.test', ''), l]));
    const say = (l) => JSON.stringify(l && { ok: l.ok, status: l.status, failure: l.failure, bytes: l.bytes, ms: Math.round(l.ms) });
    check(got['/ok'] && got['/ok'].ok && got['/ok'].status === 200 && got['/ok'].bytes === 5, `a page is fetched ${say(got['/ok'])}`);
    check(got['/missing'] && !got['/missing'].ok && got['/missing'].failure === 'web' && got['/missing'].status === 404,
          `a 404 is a web error ${say(got['/missing'])}`);
    check(got[otherSite] && got[otherSite].ok && got[otherSite].bytes === 0,
          `another site that may not be read still proves the network ${say(got[otherSite])}`);
    check(got['/down'] && got['/down'].failure === 'web', `no network is a web error ${say(got['/down'])}`);
    const hang = got['/hang'];
    check(hang && hang.failure === 'web' && /timed out/.test(hang.error) && hang.ms >= 900 && hang.ms < 5000,
          `a server that never answers times out after the setting's second ${say(hang)}`);
    const ftp = got['ftp://probe.test/file'];
    check(ftp && ftp.failure === 'other', `only http and https are fetched ${say(ftp)}`);
    await probe.close();
  }
} catch (e) {
  failures.push(String(e && e.message || e));
  console.log('FAIL', e && e.stack || e);
} finally {
  await browser.close();
}
writeFileSync(path.join(opts.out, 'report.json'), JSON.stringify({ ...report, failures }, null, 1));
console.log(failures.length ? `${failures.length} check(s) failed` : 'browser test passed');
process.exit(failures.length ? 1 : 0);
