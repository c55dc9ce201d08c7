// Where a browser frame of level 1 goes, for looking into the web build's speed: WebGL calls
// and vertices per frame by name (a counting wrapper round every WebGL 2 method), every frame's
// interval and the CPU time of each Chromium thread over a stretch of play, Chromium's own trace
// (slices summed by name per thread, and the long ones), and with --load where the time to the
// first picture goes (downloads, compilation, the main thread's long tasks).
// Usage: node tools/web/profile.mjs SITE_DIR [--size WxH] [--query 'scene=GameScene%201&seed=1']
//   [--paced] [--scale K] [--settle S] [--timeline S] [--seconds S] [--no-count]
//   [--trace-summary] [--trace FILE] [--load [--load-query Q]] [--flag CHROMIUM_FLAG]...
// --paced leaves out the flags that unpace frames (measure paced: see webtest.mjs); for two-core
// runs preload tools/web/cpus.c's library (LD_PRELOAD) under taskset, as web.sh --bench does.
import { readFile, writeFile, readdir } from 'node:fs/promises';
import path from 'node:path';
import { chromium } from './node_modules/playwright-core/index.mjs';
import { serveSite } from './serve.mjs';

const args = process.argv.slice(2);
const site = path.resolve(args[0]);
const opt = (name, fallback) => (args.indexOf(name) >= 0 ? args[args.indexOf(name) + 1] : fallback);
const [width, height] = opt('--size', '1280x720').split('x').map(Number);
const query = opt('--query', 'scene=GameScene%201&seed=1');
const seconds = Number(opt('--seconds', '5'));
const traceFile = opt('--trace', null);
const count = !args.includes('--no-count');
const extraFlags = args.flatMap((a, i) => (a === '--flag' ? [args[i + 1]] : []));

const { server, base } = await serveSite(site);


// CPU time of every thread of this run's Chromium processes, by process type and thread name.
async function threadTimes() {
  const out = new Map();
  const mine = new Set([String(process.pid)]);
  const procs = [];
  for (const pid of await readdir('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      const stat = await readFile(`/proc/${pid}/stat`, 'utf8');
      const ppid = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
      // Chromium rewrites its command line in place, so it is one string.
      const cmd = await readFile(`/proc/${pid}/cmdline`, 'utf8');
      procs.push({ pid, ppid, type: /--type=(\S+)/.exec(cmd)?.[1] ?? 'browser' });
    } catch {}
  }
  for (let grew = true; grew;) {
    grew = false;
    for (const p of procs) if (!mine.has(p.pid) && mine.has(p.ppid)) { mine.add(p.pid); grew = true; }
  }
  for (const p of procs) {
    if (!mine.has(p.pid) || p.pid === String(process.pid)) continue;
    for (const tid of await readdir(`/proc/${p.pid}/task`).catch(() => [])) {
      try {
        const st = await readFile(`/proc/${p.pid}/task/${tid}/stat`, 'utf8');
        const name = st.slice(st.indexOf('(') + 1, st.lastIndexOf(')'));
        const f = st.slice(st.lastIndexOf(')') + 2).split(' ');
        const key = `${p.type}/${name.replace(/\d+$/, 'N')}`;
        out.set(key, (out.get(key) ?? 0) + Number(f[11]) + Number(f[12]));
      } catch {}
    }
  }
  return out;
}
const browser = await chromium.launch({
  executablePath: process.env.BLOCKBOW_CHROMIUM ?? '/usr/bin/chromium',
  args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    ...(args.includes('--paced') ? [] : ['--disable-gpu-vsync', '--disable-frame-rate-limit']), ...extraFlags],
});
const context = await browser.newContext({ viewport: { width, height } });
if (count) {
  await context.addInitScript(() => {
    const calls = new Map();
    const bytes = new Map();
    window.__gl = { calls, bytes, frames: 0 };
    const proto = WebGL2RenderingContext.prototype;
    for (const name of Object.getOwnPropertyNames(proto)) {
      const d = Object.getOwnPropertyDescriptor(proto, name);
      if (typeof d.value !== 'function' || name === 'constructor') continue;
      const fn = d.value;
      proto[name] = function (...a) {
        calls.set(name, (calls.get(name) ?? 0) + 1);
        // Vertices asked for: count, times instances for the instanced draws.
        const verts = name === 'drawElements' || name === 'drawArrays' ? a[name === 'drawArrays' ? 2 : 1]
          : name === 'drawElementsInstanced' ? a[1] * a[4] : name === 'drawArraysInstanced' ? a[2] * a[3] : 0;
        if (verts) calls.set('(vertices) ' + name, (calls.get('(vertices) ' + name) ?? 0) + verts);
        for (const x of a) {
          if (x && x.byteLength !== undefined && x.byteLength < (1 << 24)) bytes.set(name, (bytes.get(name) ?? 0) + x.byteLength);
        }
        return fn.apply(this, a);
      };
    }
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (cb) => raf((t) => { ++window.__gl.frames; cb(t); });
  });
}
const page = await context.newPage();
if (args.includes('--load')) {
  // Where the time to the first picture goes: the main thread's long tasks and what they ran.
  const cdp = await context.newCDPSession(page);
  const ev = [];
  cdp.on('Tracing.dataCollected', (e) => ev.push(...e.value));
  await cdp.send('Tracing.start', { transferMode: 'ReportEvents', traceConfig: { includedCategories: ['devtools.timeline', 'v8', 'v8.wasm', 'disabled-by-default-v8.wasm', 'blink', 'loading', 'toplevel', 'disabled-by-default-devtools.timeline', 'gpu'] } });
  const t0 = Date.now();
  page.on('console', (m) => console.log(`  console ${String(Date.now() - t0).padStart(6)} ms: ${m.text().slice(0, 120)}`));
  await page.goto(base + (opt('--load-query', '') ? '?' + opt('--load-query', '') : ''));
  await page.waitForFunction(() => (window.Module?.blockbowScenes ?? []).length > 0, undefined, { timeout: 120000, polling: 20 });
  const first = await page.evaluate(() => [Module.blockbowScenes[0], performance.timeOrigin, performance.getEntriesByType('resource').map((r) => [r.name.split('/').pop(), r.startTime, r.responseEnd, r.transferSize])]);
  const done = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
  await cdp.send('Tracing.end');
  await done;
  if (traceFile) await writeFile(traceFile, JSON.stringify({ traceEvents: ev }));
  console.log(`first picture "${first[0].name}" at ${first[0].at.toFixed(0)} ms`);
  for (const [n, a, b, z] of first[2]) console.log(`  resource ${n.padEnd(12)} ${a.toFixed(0).padStart(6)} -> ${b.toFixed(0).padStart(6)} ms  ${(z / 1024).toFixed(0)} KB`);
  const nav = ev.find((e) => e.name === 'navigationStart' || e.name === 'NavigationStart' || e.name === 'markAsMainFrame');
  const origin = nav ? nav.ts : ev.reduce((m, e) => (e.ts && e.ts < m ? e.ts : m), Infinity);
  const thr = new Map();
  for (const e of ev) if (e.ph === 'M' && e.name === 'thread_name') thr.set(`${e.pid}:${e.tid}`, e.args.name);
  const main = ev.filter((e) => thr.get(`${e.pid}:${e.tid}`) === 'CrRendererMain' && e.ph === 'X' && e.dur);
  const tops = main.filter((e) => e.name === 'RunTask' && e.dur > 25000).sort((a, b) => a.ts - b.ts);
  for (const t of tops) {
    const inner = main.filter((e) => e !== t && e.ts >= t.ts && e.ts + e.dur <= t.ts + t.dur && e.dur > t.dur * 0.05 && e.name !== 'RunTask' && e.name !== 'ThreadControllerImpl::RunTask');
    const names = [...new Set(inner.sort((a, b) => b.dur - a.dur).slice(0, 6).map((e) => `${e.name}${e.args?.data?.url ? '(' + e.args.data.url.split('/').pop() + ')' : ''}${e.args?.data?.functionName ? '(' + e.args.data.functionName + ')' : ''} ${(e.dur / 1000).toFixed(0)}`))];
    console.log(`  main ${((t.ts - origin) / 1000).toFixed(0).padStart(6)} ms +${(t.dur / 1000).toFixed(0).padStart(5)}: ${names.join(', ')}`);
  }
  const other = new Map();
  for (const e of ev) {
    const n = thr.get(`${e.pid}:${e.tid}`);
    if (e.ph !== 'X' || !e.dur || n === 'CrRendererMain' || !/wasm|Wasm|Compile/.test(e.name)) continue;
    const k = `${n} ${e.name}`;
    const v = other.get(k) ?? [0, 0, Infinity, 0];
    v[0]++; v[1] += e.dur; v[2] = Math.min(v[2], e.ts); v[3] = Math.max(v[3], e.ts + e.dur);
    other.set(k, v);
  }
  for (const [k, v] of other) console.log(`  ${k}: ${v[0]} slices, ${(v[1] / 1000).toFixed(0)} ms, from ${((v[2] - origin) / 1000).toFixed(0)} to ${((v[3] - origin) / 1000).toFixed(0)} ms`);
  await browser.close();
  server.close();
  process.exit(0);
}
page.on('crash', () => console.log('page crashed'));
page.on('close', () => console.log('page closed'));
page.on('console', (m) => { if (/error|warn/i.test(m.type())) console.log('page:', m.text()); });
await page.goto(base + '?' + query);
await page.waitForFunction(() => (window.Module?.blockbowScenes ?? []).length > 0, undefined, { timeout: 120000 });
if (opt('--scale', null)) {
  // The settings file lives in the browser's storage; the next start reads it.
  await page.evaluate((k) => new Promise((done) => {
    FS.writeFile('/persist/config/blockbow/settings.json', JSON.stringify({ video: { auto_render_scale: false, render_scale: k } }));
    FS.syncfs(false, done);
  }), Number(opt('--scale', null)));
  await page.goto(base + '?' + query);
  await page.waitForFunction(() => (window.Module?.blockbowScenes ?? []).length > 0, undefined, { timeout: 120000 });
}
const shown = await page.evaluate(() => Module.blockbowScenes);
console.log('scenes shown:', shown.map((s) => `${s.name} at ${(s.at / 1000).toFixed(2)} s`).join(', '));
await page.waitForTimeout(Number(opt('--settle', '6')) * 1000);
const cdp = await context.newCDPSession(page);
const events = [];
cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
async function startTrace() {
  await cdp.send('Tracing.start', {
    transferMode: 'ReportEvents',
    traceConfig: { includedCategories: ['gpu', 'gpu.service', 'cc', 'viz', 'blink', 'toplevel', 'v8', 'devtools.timeline', 'disabled-by-default-gpu.service', 'disabled-by-default-devtools.timeline'] },
  });
}
async function endTrace() {
  const finished = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
  await cdp.send('Tracing.end');
  await finished;
  if (traceFile) await writeFile(traceFile, JSON.stringify({ traceEvents: events }));
  const names = new Map();
  const threads = new Map();
  for (const e of events) {
    if (e.ph === 'M' && e.name === 'thread_name') threads.set(`${e.pid}:${e.tid}`, e.args.name);
    if (e.ph === 'M' && e.name === 'process_name') threads.set(`${e.pid}`, e.args.name);
  }
  const where = (e) => `${threads.get(String(e.pid)) ?? e.pid}/${threads.get(`${e.pid}:${e.tid}`) ?? e.tid}`;
  const long = [];
  for (const e of events) {
    if (e.ph !== 'X' || !e.dur) continue;
    const key = `${where(e)}  ${e.name}`;
    const v = names.get(key) ?? { n: 0, us: 0 };
    v.n++; v.us += e.dur;
    names.set(key, v);
    if (e.dur > 150000) long.push(e);
  }
  console.log('trace: slices by total time (ms), count');
  for (const [k, v] of [...names].sort((a, b) => b[1].us - a[1].us).slice(0, 45)) {
    console.log(`  ${(v.us / 1000).toFixed(0).padStart(7)} ${String(v.n).padStart(6)}  ${k}`);
  }
  const t0 = events.reduce((m, e) => (e.ts && e.ts < m ? e.ts : m), Infinity);
  console.log('slices over 150 ms (start s, ms, where, name, args):');
  for (const e of long.sort((a, b) => a.ts - b.ts).slice(0, 80)) {
    console.log(`  ${((e.ts - t0) / 1e6).toFixed(2)} ${(e.dur / 1000).toFixed(0).padStart(6)} ${where(e)} ${e.name} ${JSON.stringify(e.args ?? {}).slice(0, 160)}`);
  }
}
const tracing = traceFile || args.includes('--trace-summary');
if (tracing) await startTrace();
const cpuBefore = await threadTimes();
const wallBefore = Date.now();
if (args.includes('--timeline')) {
  // Every frame's interval over a stretch of play: bursts and stalls show, an average hides them.
  const gaps = await page.evaluate((ms) => new Promise((done) => {
    const out = [];
    let last = performance.now();
    const t0 = last;
    const tick = () => {
      const now = performance.now();
      out.push(now - last);
      last = now;
      if (now - t0 < ms) requestAnimationFrame(tick); else done(out);
    };
    requestAnimationFrame(tick);
  }), Number(opt('--timeline', '10')) * 1000);
  const sorted = [...gaps].sort((x, y) => x - y);
  const q = (f) => sorted[Math.min(sorted.length - 1, Math.floor(f * sorted.length))].toFixed(0);
  const sum = gaps.reduce((x, y) => x + y, 0);
  console.log(`frames ${gaps.length} in ${(sum / 1000).toFixed(1)} s: median ${q(0.5)} ms, 90% ${q(0.9)}, 99% ${q(0.99)}, max ${q(1)}; ` +
    `time in frames over 100 ms ${(gaps.filter((g) => g > 100).reduce((x, y) => x + y, 0) / 1000).toFixed(1)} s`);
  const cpuAfter = await threadTimes();
  const wall = (Date.now() - wallBefore) / 1000;
  console.log(`CPU by thread over ${wall.toFixed(1)} s (s of core time; ticks are 10 ms):`);
  for (const [k, v] of [...cpuAfter].map(([k, v]) => [k, (v - (cpuBefore.get(k) ?? 0)) / 100]).filter(([, v]) => v > 0.05).sort((a, b) => b[1] - a[1])) {
    console.log(`  ${v.toFixed(2).padStart(7)}  ${k}`);
  }
  console.log('render scale at the end:', await page.evaluate(() => Module.ccall('blockbow_render_scale', 'number', [], [])).catch(() => '?'));
  console.log('intervals:', gaps.slice(0, 120).map((g) => g.toFixed(0)).join(' '));
}

// Frame rate from the page's own animation frames, and the game's share of each.
const rate = await page.evaluate((ms) => new Promise((done) => {
  if (window.__gl) { window.__gl.calls.clear(); window.__gl.bytes.clear(); window.__gl.frames = 0; }
  let n = 0;
  const t0 = performance.now();
  const tick = () => {
    ++n;
    if (performance.now() - t0 < ms) requestAnimationFrame(tick);
    else done({ fps: n * 1000 / (performance.now() - t0), frames: n });
  };
  requestAnimationFrame(tick);
}), seconds * 1000);
console.log(`fps ${rate.fps.toFixed(1)} over ${rate.frames} frames at ${width}x${height}${count ? ' (counting calls)' : ''}`);
if (count) {
  const r = await page.evaluate(() => ({
    frames: window.__gl.frames, calls: [...window.__gl.calls], bytes: [...window.__gl.bytes],
  }));
  // Two animation-frame callbacks a frame run during the measurement (the game's and the tick).
  const frames = rate.frames;
  const total = r.calls.filter(([k]) => !k.startsWith('(')).reduce((s, [, n]) => s + n, 0);
  console.log(`WebGL calls per frame: ${(total / frames).toFixed(0)}`);
  const bytes = new Map(r.bytes);
  for (const [name, n] of r.calls.sort((a, b) => b[1] - a[1]).slice(0, 40)) {
    const b = bytes.get(name);
    console.log(`  ${name.padEnd(28)} ${(n / frames).toFixed(1).padStart(8)}${b ? `  ${(b / frames / 1024).toFixed(0)} KB/frame` : ''}`);
  }
}

if (tracing) await endTrace();
await browser.close();
server.close();
