// Plays the web build in headless Chromium as a phone would: the menu is drawn, a tap on PLAY
// opens level 1, a held touch on the aim button draws the bow and shoots, the playing bot wins
// level 1, and after a reload the saved level and coins are still there.
// Usage: node tools/web/webtest.mjs SITE_DIR [--shots DIR] [--fps | --bench] [--desktop BLOCKBOW]
// --fps also measures level 1's picture rate at 1280×720 (the automatic render scale as the
// browser ships it, then the full scale), and with --desktop the desktop build's offscreen rate
// (Mesa's llvmpipe) in the same run; --bench measures only that and the first picture's time.
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from './node_modules/playwright-core/index.mjs';
import { serveSite } from './serve.mjs';
import { decodePng } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const site = path.resolve(args[0] ?? path.join(here, '../../build-web'));
const shotsAt = args.indexOf('--shots');
const shots = shotsAt >= 0 ? path.resolve(args[shotsAt + 1]) : null;
const benchOnly = args.includes('--bench');
const measureFps = benchOnly || args.includes('--fps');
const desktopAt = args.indexOf('--desktop');
const desktop = desktopAt >= 0 ? path.resolve(args[desktopAt + 1]) : null;

const results = [];
const began = Date.now();
function check(name, ok, detail = '') {
  results.push({ name, ok });
  const at = ((Date.now() - began) / 1000).toFixed(0).padStart(4);
  console.log(`${at} s ${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

const { server, base } = await serveSite(site);

const chromiumArgs = [
  ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--autoplay-policy=no-user-gesture-required',
];
// Headless Chromium paces frames to a simulated display that falls far behind on a busy
// machine; the bot's run goes unpaced (no screenshots can be taken then).
const unpaced = ['--disable-gpu-vsync', '--disable-frame-rate-limit'];
const executablePath = process.env.BLOCKBOW_CHROMIUM ?? '/usr/bin/chromium';
// One browser profile for every step, so what the game saved in IndexedDB is there the next time.
const profile = await mkdtemp(path.join(os.tmpdir(), 'blockbow-webtest-'));
const openPhone = (extra = [], screen = phone) =>
  chromium.launchPersistentContext(profile, { executablePath, args: [...chromiumArgs, ...extra], ...screen });
// The bot's long run draws a smaller picture: software rendering of the phone's 2379×1071
// pixels would make it several times slower, and its touches were checked above.
const botScreen = { viewport: { width: 800, height: 450 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

const timeout = (ms, what) => new Promise((_, no) => setTimeout(() => no(new Error(`timed out after ${ms / 1000} s: ${what}`)), ms));
async function waitFor(page, what, fn, arg, ms) {
  return Promise.race([page.waitForFunction(fn, arg, { polling: 100, timeout: 0 }), timeout(ms, what)]);
}
const sceneShown = (page, name, ms = 90000) => waitFor(page, `scene "${name}" on screen`,
  (n) => (window.Module?.blockbowScenes ?? []).some((s) => s.name === n), name, ms);
const uiPoint = (page, p) => page.evaluate((q) => {
  const xy = Module.ccall('blockbow_ui_point', 'string', ['string'], [q]);
  if (!xy) return null;
  const [x, y] = xy.split(' ').map(Number);
  const c = Module.canvas, r = c.getBoundingClientRect();
  return { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
}, p);
const uiText = (page, p) => page.evaluate((q) => Module.ccall('blockbow_ui_text', 'string', ['string'], [q]), p);
const savedInt = (page, key) => page.evaluate((k) => Module.ccall('blockbow_saved_int', 'number', ['string', 'number'], [k, -1]), key);

// The first-launch screens (what is new in this version, the daily reward) wait for taps: the
// way on first, then what the reward screen offers.
const launchButtons = ['Launch/UI/RewardScreen/Ok', 'Launch/UI/VersionScreen/Continue',
  'Launch/UI/RewardScreen/Claim', 'Launch/UI/RewardScreen/GetCoins'];
async function reachMenu(page) {
  await waitFor(page, 'the first picture', () => (window.Module?.blockbowScenes ?? []).length > 0, undefined, 90000);
  for (const deadline = Date.now() + 90000; Date.now() < deadline;) {
    if (await page.evaluate(() => Module.ccall('blockbow_scene', 'string', [], [])) === 'Menu') return;
    for (const button of launchButtons) {
      const at = await uiPoint(page, button);
      if (at) {
        await page.touchscreen.tap(at.x, at.y);
        break;
      }
    }
    await page.waitForTimeout(700);
  }
  throw new Error('the menu did not come after the first-launch screens');
}

// The simulated ad networks show test ads (an interstitial on arriving in the menu, say), and
// the game waits behind a panel after one: a player closes the ad and continues.
async function closeAds(page) {
  await page.waitForTimeout(1500);
  for (let i = 0; i < 6; ++i) {
    const at = (await uiPoint(page, 'TestAd/Close')) ?? (await uiPoint(page, 'AdsController/PanelPause/Window/Continue'));
    if (!at) return;
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForTimeout(700);
  }
}

async function shot(page, name) {
  const png = await page.screenshot();
  if (shots) {
    await mkdir(shots, { recursive: true });
    await writeFile(path.join(shots, name), png);
  }
  return decodePng(png);
}
// The share of sampled pixels that differ clearly between two pictures of the same size.
function changed(a, b) {
  let differ = 0, n = 0;
  for (let i = 0; i < a.data.length; i += 4 * 97, ++n) {
    const d = Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
    if (d > 48) ++differ;
  }
  return differ / n;
}
function pixel(img, x, y) {
  const i = 4 * (Math.round(y) * img.width + Math.round(x));
  return [img.data[i], img.data[i + 1], img.data[i + 2]];
}

// A phone held sideways: 412×915 CSS pixels turned landscape, touch, device scale 2.6.
const phone = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const log = [];
function watch(page) {
  page.setDefaultTimeout(120000);  // a busy machine (CI builds beside it) loads slowly
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  return page;
}
// Level 1's picture rate at 1280×720 in a desktop-sized browser paced as a player's is, with
// the settings as the browser ships them (the automatic render scale) and then at the full
// scale; the first picture's time on a fresh profile; and the desktop build's rate on the same
// machine. Unpaced frames are not a measure: the flags that lift the limit keep the display
// compositor's thread busy on one of the cores, and frames queue up to be drawn seconds later.
// BLOCKBOW_BENCH_PRELOAD (web.sh sets it from tools/web/cpus.c) makes Chromium and SwiftShader
// see as many processors as the run may use.
class Done {}
async function measureRates() {
  const preload = process.env.BLOCKBOW_BENCH_PRELOAD;
  const browser = await chromium.launch({ executablePath, args: chromiumArgs,
    ...(preload ? { env: { ...process.env, LD_PRELOAD: preload } } : {}) });
  const desk = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const p2 = watch(await desk.newPage());
  const t0 = Date.now();
  await p2.goto(base);
  await waitFor(p2, 'the first picture', () => (window.Module?.blockbowScenes ?? []).length > 0, undefined, 90000);
  const first = await p2.evaluate(() => Module.blockbowScenes[0]);
  console.log(`load: the first picture ("${first.name}") at 1280x720 ${(first.at / 1000).toFixed(2)} s after the page started loading (${((Date.now() - t0) / 1000).toFixed(2)} s from the request)`);
  const level = async (what) => {
    await p2.goto(base + '?scene=' + encodeURIComponent('GameScene 1') + '&seed=1');
    await sceneShown(p2, 'GameScene 1');
    // Time for the automatic scale to find its step: 0.1 per half second of slow frames.
    await p2.waitForTimeout(12000);
    const r = await p2.evaluate(() => new Promise((done) => {
      const scale = () => Module.ccall('blockbow_render_scale', 'number', [], []);
      let low = scale(), high = low;
      const gaps = [];
      const t0 = performance.now();
      let last = t0;
      const tick = () => {
        const now = performance.now();
        gaps.push(now - last);
        last = now;
        const s = scale();
        low = Math.min(low, s);
        high = Math.max(high, s);
        if (now - t0 < 8000) requestAnimationFrame(tick);
        else done({ fps: gaps.length * 1000 / (now - t0), median: gaps.sort((a, b) => a - b)[gaps.length >> 1], low, high });
      };
      requestAnimationFrame(tick);
    }));
    console.log(`fps: level 1 at 1280x720 in headless Chromium (SwiftShader), ${what}: ${r.fps.toFixed(1)} ` +
      `(median frame ${r.median.toFixed(0)} ms, render scale ${r.low.toFixed(1)}${r.high !== r.low ? '-' + r.high.toFixed(1) : ''})`);
  };
  await level('automatic scale');
  // The settings file lives in the browser's storage; the next start reads it.
  await p2.evaluate(() => new Promise((done) => {
    FS.writeFile('/persist/config/blockbow/settings.json', JSON.stringify({ video: { auto_render_scale: false, render_scale: 1 } }));
    FS.syncfs(false, done);
  }));
  await level('scale 1.0');
  await browser.close();
  if (desktop) {
    // Offscreen frames are not paced: the time two runs differ by is the extra frames' time.
    const dir = await mkdtemp(path.join(os.tmpdir(), 'blockbow-fps-'));
    const run = (frames) => {
      const t0 = process.hrtime.bigint();
      execFileSync(desktop, ['--offscreen', '--scene', 'GameScene 1', '--seed', '1', '--frames', String(frames),
        '--data-dir', path.join(dir, 'data'), '--config-dir', path.join(dir, 'config')], { stdio: 'ignore' });
      return Number(process.hrtime.bigint() - t0) / 1e9;
    };
    const extra = run(360) - run(60);
    console.log(`fps: level 1 at 1280x720 in the desktop build offscreen (llvmpipe, scale 1.0): ${(300 / extra).toFixed(1)}`);
    await rm(dir, { recursive: true, force: true });
  }
}

let context = await openPhone();
let page = watch(context.pages()[0] ?? await context.newPage());
let failed = false;
try {
  if (benchOnly) {
    await measureRates();
    throw new Done();
  }
  // 1. The menu: drawn, with its PLAY button where the game says, in the button's colour.
  await page.goto(base);
  await reachMenu(page);
  await sceneShown(page, 'Menu');
  const [first, menuAt] = await page.evaluate(() => [Module.blockbowScenes[0],
    Module.blockbowScenes.find((s) => s.name === 'Menu').at]);
  // A figure, not a check: the first-launch screen before the menu waits for taps.
  console.log(`load: the first picture ("${first.name}") ${(first.at / 1000).toFixed(2)} s after the page started loading, the menu ${(menuAt / 1000).toFixed(2)} s after the taps`);
  await closeAds(page);
  const menu = await shot(page, 'menu-phone.png');
  const play = await uiPoint(page, 'GameManager/UI/PlayerMenu/StartButton');
  const title = await uiPoint(page, 'GameManager/UI/PlayerMenu/Title');
  const scale = menu.width / phone.viewport.width;
  check('PLAY button found on the menu', !!play);
  // Beside the label, inside the button: the button's face; a corner: the backdrop.
  const face = pixel(menu, (play.x - 60) * scale, play.y * scale);
  const corner = pixel(menu, 4, 4);
  const titleInk = pixel(menu, title.x * scale, title.y * scale);
  check('menu drawn (button face, backdrop and title differ)',
    face.join() !== corner.join() && Math.max(...face.map((v, i) => Math.abs(v - corner[i]))) > 30,
    `face ${face} corner ${corner} title ${titleInk}`);

  // 2. A tap on PLAY opens level 1.
  await page.touchscreen.tap(play.x, play.y);
  await sceneShown(page, 'GameScene 1', 60000);
  check('a tap on PLAY opens level 1', true);
  await closeAds(page);

  // 3. A held touch on the aim button steps out and draws; lifting it shoots one arrow.
  const cover = await shot(page, 'level1-cover-phone.png');
  const aim = await uiPoint(page, 'GameManager/Controls/AimBtn');
  check('aim button shown in level 1', !!aim);
  const arrowsBefore = Number(await uiText(page, 'GameManager/Controls/ArrowsHud/TextArrows'));
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
  await touch('touchStart', aim);
  for (let i = 1; i <= 10; ++i) {
    await page.waitForTimeout(150);
    await touch('touchMove', { x: aim.x - i, y: aim.y - i / 2 });
  }
  await page.waitForTimeout(1200);
  const drawn = await shot(page, 'level1-bow-drawn-phone.png');
  check('holding the aim button changes the view to the drawn bow', changed(cover, drawn) > 0.2,
    `${Math.round(100 * changed(cover, drawn))}% of the picture changed`);
  await touch('touchEnd');
  await page.waitForTimeout(800);
  const arrowsAfter = Number(await uiText(page, 'GameManager/Controls/ArrowsHud/TextArrows'));
  check('lifting the finger shoots one arrow', arrowsAfter === arrowsBefore - 1, `${arrowsBefore} -> ${arrowsAfter}`);

  // Hiding the tab pauses the level; turning the phone upright shows the hint and pauses too.
  const pausePanel = 'GameManager/UI/PausePanel';
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  // The game hears of it at the start of its next frame, which may be a while in software.
  let paused = false;
  for (let i = 0; i < 50 && !paused; ++i) {
    await page.waitForTimeout(200);
    paused = !!(await uiPoint(page, pausePanel));
  }
  check('a hidden tab pauses the level', paused);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: false, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.setViewportSize({ width: 412, height: 915 });
  await page.waitForTimeout(500);
  const hint = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  check('a phone held upright is asked to turn', hint === 'flex', `hint display ${hint}`);
  await page.setViewportSize(phone.viewport);
  if (shots) await shot(page, 'level1-paused-phone.png');

  // 4. The playing bot wins level 1 through the aim button, and the win is saved. Each frame is
  // 1/60 s of play, as in the desktop's offscreen runs, so the bot plays the same on any machine.
  const coinsBefore = await savedInt(page, 'GlobalMoney');
  await context.close();
  context = await openPhone(unpaced, botScreen);
  page = watch(context.pages()[0] ?? await context.newPage());
  const botRun = log.length;
  await page.goto(base + '?autoplay&levels=1&seed=1&fixedstep');
  await waitFor(page, 'the bot to finish level 1 and the save to reach IndexedDB',
    () => window.Module?.blockbowSaveAfterEnd === true, undefined, 600000).catch(async (e) => {
    const state = await page.evaluate(() => JSON.stringify({ ended: Module.blockbowHasEnded, saved: Module.blockbowSaveAfterEnd,
      scene: Module.ccall('blockbow_scene', 'string', [], []) })).catch((x) => x.message);
    throw new Error(`${e.message} (${state})`);
  });
  const line = log.slice(botRun).find((l) => /\blevel 1: /.test(l)) ?? '';
  check('the playing bot wins level 1', /\blevel 1: won/.test(line), line);
  const wonLevel = await savedInt(page, 'LevelIndex');
  const wonMoney = await savedInt(page, 'GlobalMoney');
  check('the win is saved: next level and more coins', wonLevel === 2 && wonMoney > Math.max(coinsBefore, 0),
    `LevelIndex ${wonLevel}, GlobalMoney ${coinsBefore} -> ${wonMoney}`);

  // 5. A reload finds the saved level and coins, and the menu shows them.
  await context.close();
  context = await openPhone();
  page = watch(context.pages()[0] ?? await context.newPage());
  await page.goto(base);
  await reachMenu(page);
  await sceneShown(page, 'Menu');
  await closeAds(page);
  const level = await savedInt(page, 'LevelIndex');
  const money = await savedInt(page, 'GlobalMoney');
  check('the saved level and coins survive a reload', level === wonLevel && money === wonMoney,
    `LevelIndex ${level}, GlobalMoney ${money}`);
  check('the menu shows the saved coins', (await uiText(page, 'GameManager/UI/PlayerMenu/Balance')) === String(money));

  if (measureFps) await measureRates();
} catch (e) {
  if (!(e instanceof Done)) {
    failed = true;
    check('run', false, e.message);
  }
} finally {
  const bad = results.filter((r) => !r.ok).length;
  if (bad || failed) console.log('--- page log (last 40 lines) ---\n' + log.slice(-40).join('\n'));
  await context.close().catch(() => {});
  await rm(profile, { recursive: true, force: true });
  server.close();
  console.log(`${results.length - bad} passed, ${bad} failed`);
  process.exit(bad ? 1 : 0);
}
