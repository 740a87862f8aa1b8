// Measures the web page in the system's headless Chromium (960x720): time to
// the first frame, steps a second at speed=max beside the native headless
// run of the same steps (turn about, in the same run, so both see the same
// machine), and the browser's CPU use at the default speed. Not a test: the
// figures depend on the machine.
//   node measure_page.mjs PAGE [NATIVE_PROGRAM]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const pagePath = path.resolve(process.argv[2] ?? 'build/web/linetrail.html');
// The native program of the same build: beside the page's folder by default.
const nativePath = path.resolve(process.argv[3] ?? path.join(path.dirname(pagePath), '..', 'linetrail'));
const kMaxSteps = 1500000;
const kCpuSeconds = 20;

const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'linetrail-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${userDataDir}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: execFileSync('sh', ['-c', 'command -v chromium'])
  .toString().trim(), headless: true, args, userDataDir, protocolTimeout: 600000 });

// CPU seconds (user and system) of the browser and every process under it.
function browserCpuSeconds() {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = fs.readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ');
      children.set(entry, { parent: fields[1], ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone meanwhile
    }
  }
  const root = String(browser.process().pid);
  let ticks = 0;
  for (const [pid, info] of children) {
    for (let at = pid; at && children.has(at); at = children.get(at).parent) {
      if (at === root) {
        ticks += info.ticks;
        break;
      }
    }
  }
  return ticks / 100;  // USER_HZ
}

async function open(query) {
  const page = await browser.newPage();
  await page.setViewport({ width: 960, height: 720 });
  await page.goto(`${pathToFileURL(pagePath).href}?${query}`);
  return page;
}

try {
  const raw = fs.statSync(pagePath).size;
  const gzipped = execFileSync('sh', ['-c', `gzip -9 -c '${pagePath}' | wc -c`]).toString().trim();
  console.log(`size: ${raw} bytes, ${gzipped} gzipped`);

  const firstFrames = [];
  for (let run = 0; run < 5; ++run) {
    const page = await open('clock=12:34:56&stop-after=1&speed=max');
    await page.waitForFunction(() => linetrailPage.firstFrameMs !== null, { polling: 10 });
    firstFrames.push(await page.evaluate(() => linetrailPage.firstFrameMs));
    await page.close();
  }
  console.log(`first frame from the start of loading: ${firstFrames.map((ms) => ms.toFixed(0)).join(', ')} ms`);

  const ratios = [];
  for (let run = 0; run < 5; ++run) {
    const started = process.hrtime.bigint();
    execFileSync(nativePath, ['--display=none', '--speed=max', '--clock=12:34:56', `--stop-after=${kMaxSteps}`,
      `--vram=${path.join(userDataDir, 'native.bin')}`]);
    const nativeRate = (kMaxSteps * 1e9) / Number(process.hrtime.bigint() - started);
    const page = await open(`clock=12:34:56&speed=max&stop-after=${kMaxSteps}`);
    await page.waitForFunction(() => linetrailPage.state === 'held', { polling: 50, timeout: 600000 });
    const { first, end } = await page.evaluate(() => ({ first: linetrailPage.firstFrameMs, end: performance.now() }));
    const pageRate = (kMaxSteps * 1000) / (end - first);
    ratios.push(pageRate / nativeRate);
    console.log(`speed=max: ${kMaxSteps} steps in ${((end - first) / 1000).toFixed(2)} s, ` +
      `${Math.round(pageRate)} steps/s; native ${Math.round(nativeRate)} steps/s; ` +
      `page / native ${(pageRate / nativeRate).toFixed(2)}`);
    await page.close();
  }
  ratios.sort((a, b) => a - b);
  console.log(`page / native at speed=max, median of ${ratios.length}: ${ratios[2].toFixed(2)}`);

  for (const [what, query] of [['default speed', 'clock=12:34:56'], ['held screen', 'clock=12:34:56&stop-after=1']]) {
    const page = await open(query);
    await page.waitForFunction(() => linetrailPage.firstFrameMs !== null, { polling: 10 });
    const before = browserCpuSeconds();
    const started = Date.now();
    // A fixed span on purpose: this measures, it waits for nothing.
    await new Promise((resolve) => setTimeout(resolve, kCpuSeconds * 1000));
    const seconds = (Date.now() - started) / 1000;
    const used = browserCpuSeconds() - before;
    console.log(`${what}: the whole browser used ${((100 * used) / seconds).toFixed(1)} % of one core over ` +
      `${seconds.toFixed(0)} s`);
    await page.close();
  }
} finally {
  await browser.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
