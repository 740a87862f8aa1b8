// Drives the web page in the system's headless Chromium and checks it
// against the command line's own runs:
//   node page_test.mjs pixels  PAGE LINETRAIL QUERY       the picture matches --snapshot
//   node page_test.mjs served  PAGE LINETRAIL QUERY       the same, the page from a static web server
//   node page_test.mjs keys    PAGE LINETRAIL QUERY KEY.. typed keys end the run where --keys does
//        (KEY as puppeteer names it, with modifiers before a '+': Control+KeyC)
//   node page_test.mjs refuses PAGE LINETRAIL QUERY [MESSAGE]
//        the page shows one line and runs nothing; the line is MESSAGE, or
//        else the command line's own for the same option and value.
// Exits 77 (skipped) when no Chromium is installed.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [mode, pagePath, linetrail, query, ...rest] = process.argv.slice(2);
const kTimeoutMs = 120000;
const kViewport = { width: 960, height: 720 };

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exitCode = 1;
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}

const chromium = findChromium();
if (!chromium) {
  console.log('SKIP: no Chromium installed (apt-get install chromium)');
  process.exit(77);
}
const { default: puppeteer } = await import('puppeteer-core');

// The command line's options for the page's parameters.
function commandLineOptions(queryText) {
  return Array.from(new URLSearchParams(queryText).entries()).map(([name, value]) => `--${name}=${value}`);
}

function runCommandLine(options) {
  return spawnSync(linetrail, ['--display=none', ...options], { encoding: 'utf8', timeout: kTimeoutMs });
}

// RGBA pixels of a PNG, decoded by the browser itself: an image decoder of
// its own, independent of the page and of the command line's encoder.
async function decodePng(browser, png) {
  const decoder = await browser.newPage();
  try {
    const base64 = Buffer.from(png).toString('base64');
    return await decoder.evaluate(async (data) => {
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      return { width: bitmap.width, height: bitmap.height, pixels: Array.from(pixels) };
    }, base64);
  } finally {
    await decoder.close();
  }
}

// Compares the screenshot with the snapshot at the centre of each of the
// snapshot's pixels as the page scales it into the viewport (4:3, centred).
// `skip(x, y)` leaves out snapshot pixels the page draws over on purpose.
function comparePictures(shot, snapshot, skip = () => false) {
  const width = Math.min(shot.width, (shot.height * 4) / 3);
  const height = (width * 3) / 4;
  const left = (shot.width - width) / 2;
  const top = (shot.height - height) / 2;
  let mismatches = 0;
  let first = null;
  for (let y = 0; y < snapshot.height; ++y) {
    for (let x = 0; x < snapshot.width; ++x) {
      if (skip(x, y)) continue;
      const sx = Math.floor(left + ((x + 0.5) * width) / snapshot.width);
      const sy = Math.floor(top + ((y + 0.5) * height) / snapshot.height);
      const a = (sy * shot.width + sx) * 4;
      const b = (y * snapshot.width + x) * 4;
      for (let c = 0; c < 3; ++c) {
        if (shot.pixels[a + c] !== snapshot.pixels[b + c]) {
          ++mismatches;
          first ??= `(${x},${y}): page ${shot.pixels.slice(a, a + 3)} snapshot ${snapshot.pixels.slice(b, b + 3)}`;
          break;
        }
      }
    }
  }
  return { mismatches, first };
}

// A static web server that serves the page, and nothing else, from
// http://127.0.0.1:PORT/linetrail.html, and notes every path asked for.
async function startServer() {
  const asked = [];
  const server = http.createServer((request, response) => {
    asked.push(request.url);
    if (request.url.split('?')[0] !== '/linetrail.html') {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html' }).end(fs.readFileSync(pagePath));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, asked, base: `http://127.0.0.1:${server.address().port}/linetrail.html` };
}

async function openPage(browser, queryText, base = pathToFileURL(path.resolve(pagePath)).href) {
  const page = await browser.newPage();
  await page.setViewport(kViewport);
  page.on('pageerror', (error) => fail(`page error: ${error.message}`));
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const url = base + (queryText ? `?${queryText}` : '');
  await page.goto(url);
  return { page, requests, url };
}

async function waitForState(page, states) {
  await page.waitForFunction((wanted) => wanted.includes(linetrailPage.state), { timeout: kTimeoutMs, polling: 50 },
    states);
  return page.evaluate(() => ({
    state: linetrailPage.state,
    steps: linetrailPage.steps,
    typed: linetrailPage.typed,
    cursor: linetrailPage.cursor,
    firstFrameMs: linetrailPage.firstFrameMs,
    message: document.getElementById('message').textContent,
    messageShown: !document.getElementById('message').hidden,
    canvasShown: !document.getElementById('monitor').hidden,
  }));
}

function checkOnlyTheFileWasLoaded(requests, url) {
  const others = requests.filter((request) => request !== url && !request.startsWith('data:'));
  if (others.length !== 0) fail(`the page asked for more than itself: ${others.join(' ')}`);
}

async function withSnapshot(options, check) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'linetrail-web-'));
  try {
    const snapshotPath = path.join(scratch, 'snapshot.png');
    const tracePath = path.join(scratch, 'trace.txt');
    const run = runCommandLine([...options, `--snapshot=${snapshotPath}`, `--trace=${tracePath}`]);
    if (run.status !== 0) throw new Error(`linetrail ${options.join(' ')} exited ${run.status}: ${run.stderr}`);
    return await check(fs.readFileSync(snapshotPath), fs.readFileSync(tracePath, 'utf8'));
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

async function checkPixels(browser, base, settle = async () => {}) {
  const { page, requests, url } = await openPage(browser, query, base);
  const seen = await waitForState(page, ['held', 'ended', 'refused']);
  const stopAfter = Number(new URLSearchParams(query).get('stop-after'));
  if (seen.state !== 'held' || seen.steps !== stopAfter) {
    fail(`expected the screen held after step ${stopAfter}, got ${seen.state} after ${seen.steps}`);
    return;
  }
  const shot = await decodePng(browser, await page.screenshot({ type: 'png' }));
  await withSnapshot(commandLineOptions(query), async (snapshotPng) => {
    const snapshot = await decodePng(browser, snapshotPng);
    const { mismatches, first } = comparePictures(shot, snapshot);
    if (mismatches !== 0) fail(`${mismatches} of ${snapshot.width}x${snapshot.height} pixels differ, first ${first}`);
    console.log(`${snapshot.width}x${snapshot.height} pixels compared, ${mismatches} differ; first frame after ` +
      `${seen.firstFrameMs.toFixed(0)} ms`);
  });
  await settle(page);
  checkOnlyTheFileWasLoaded(requests, url);
}

function keyWordText(word) {
  return `0x${word.toString(16).toUpperCase().padStart(4, '0')}`;
}

async function checkKeys(browser) {
  const { page } = await openPage(browser, query);
  await waitForState(page, ['running']);
  // Each key once the machine has taken the one before, so they fall on
  // different steps.
  for (const [index, key] of rest.entries()) {
    await page.waitForFunction((count) => linetrailPage.typed.length >= count, { timeout: kTimeoutMs, polling: 10 },
      index);
    // "Control+KeyC": the modifiers held around the key.
    const [pressed, ...held] = key.split('+').reverse();
    for (const modifier of held) await page.keyboard.down(modifier);
    await page.keyboard.press(pressed);
    for (const modifier of held.reverse()) await page.keyboard.up(modifier);
  }
  const seen = await waitForState(page, ['ended', 'held']);
  if (seen.state !== 'ended') {
    fail(`expected the program to end, got ${seen.state}`);
    return;
  }
  if (seen.typed.length !== rest.length) fail(`typed ${rest.length} keys, the machine got ${seen.typed.length}`);
  const keys = seen.typed.map((key) => `${key.step}:${key.ctrlBreak ? 'ctrl-break' : keyWordText(key.word)}`);
  const shot = await decodePng(browser, await page.screenshot({ type: 'png' }));
  const again = await page.evaluate(() => {
    const button = document.getElementById('again');
    const box = button.getBoundingClientRect();
    return { shown: !button.hidden, left: box.left, top: box.top, right: box.right, bottom: box.bottom };
  });
  if (!again.shown) fail('no way to run again after the end');
  const options = [...commandLineOptions(query).filter((option) => !option.startsWith('--speed')),
    `--keys=${keys.join(',')}`];
  await withSnapshot(options, async (snapshotPng, trace) => {
    const exit = trace.trim().split('\n').pop().split(' ');
    if (exit[1] !== 'exit') fail(`the command line's run did not end by exiting: ${exit.join(' ')}`);
    if (Number(exit[0]) !== seen.steps) {
      fail(`the page ended after step ${seen.steps}, the command line with ${options.join(' ')} after ${exit[0]}`);
    }
    const snapshot = await decodePng(browser, snapshotPng);
    // The page draws the blinking cursor, which a snapshot leaves out, and
    // the run-again button over the picture.
    const scaleX = Math.min(shot.width, (shot.height * 4) / 3) / snapshot.width;
    const scaleY = ((Math.min(shot.width, (shot.height * 4) / 3) * 3) / 4) / snapshot.height;
    const underCursor = (x, y) => seen.cursor && x >= seen.cursor.left && x < seen.cursor.left + seen.cursor.width &&
      y >= seen.cursor.top && y < seen.cursor.top + seen.cursor.height;
    const underButton = (x, y) => (x + 1) * scaleX >= again.left && x * scaleX <= again.right &&
      (y + 1) * scaleY >= again.top && y * scaleY <= again.bottom;
    const { mismatches, first } = comparePictures(shot, snapshot, (x, y) => underCursor(x, y) || underButton(x, y));
    if (mismatches !== 0) fail(`the text screen after the end: ${mismatches} pixels differ, first ${first}`);
    console.log(`keys ${keys.join(',')}: both runs ended after step ${seen.steps}; text screen ` +
      `${snapshot.width}x${snapshot.height}, ${mismatches} pixels differ`);
  });
}

async function checkServedPixels(browser) {
  const { server, asked, base } = await startServer();
  try {
    await checkPixels(browser, base, async (page) => {
      // A late request (an icon, a separate script) would still be on its way.
      await page.waitForNetworkIdle({ idleTime: 500, timeout: kTimeoutMs });
    });
    if (asked.length !== 1) fail(`the server was asked for ${asked.join(' ')}`);
  } finally {
    server.close();
  }
}

async function checkRefusal(browser) {
  const { page } = await openPage(browser, query);
  const seen = await waitForState(page, ['refused', 'running', 'held', 'ended']);
  let expected = rest[0];
  if (expected === undefined) {
    const run = runCommandLine(commandLineOptions(query));
    if (run.status !== 2) throw new Error(`the command line took ${query} (exit ${run.status})`);
    expected = run.stderr.trim().replace(/^linetrail: --/, '');
  }
  if (seen.state !== 'refused') fail(`expected a refusal, the page went ${seen.state}`);
  if (seen.message !== expected) fail(`page says "${seen.message}", expected "${expected}"`);
  if (!seen.messageShown || seen.canvasShown || seen.firstFrameMs !== null) fail('the page showed more than its message');
  const steps = await page.evaluate(() => linetrailPage.steps);
  if (steps !== 0) fail(`${steps} steps ran`);
  console.log(`refused with: ${seen.message}`);
}

const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'linetrail-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${userDataDir}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir,
  protocolTimeout: kTimeoutMs });
try {
  const checks = { pixels: checkPixels, served: checkServedPixels, keys: checkKeys, refuses: checkRefusal };
  if (!checks[mode]) throw new Error(`unknown mode ${mode}`);
  await checks[mode](browser);
} catch (error) {
  fail(error.stack ?? String(error));
} finally {
  await browser.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
