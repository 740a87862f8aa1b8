// Drives the web page in the system's headless Chromium and checks it
// against the command line's own runs:
//   node page_test.mjs pixels  PAGE LINETRAIL QUERY       the picture matches --snapshot
//   node page_test.mjs served  PAGE LINETRAIL QUERY       the same, the page from a static web server
//   node page_test.mjs keys    PAGE LINETRAIL QUERY KEY.. typed keys end the run where --keys does
//        (KEY as puppeteer names it, with modifiers before a '+': Control+KeyC)
//   node page_test.mjs refuses PAGE LINETRAIL QUERY [MESSAGE]
//        the page shows one line and runs nothing; the line is MESSAGE, or
//        else the command line's own for the same option and value.
//   node page_test.mjs about   PAGE LINETRAIL QUERY ICON_TOOL
//        title, description, theme colour, and the program's own icon
//   node page_test.mjs hint    PAGE LINETRAIL QUERY   the hint comes, goes, and never covers the picture
//   node page_test.mjs layout  PAGE LINETRAIL QUERY   the picture 4:3, centred, as large as fits
//   node page_test.mjs touch   PAGE LINETRAIL QUERY   a phone: tap, Stop, the text screen, Run again
//   node page_test.mjs picker  PAGE LINETRAIL QUERY   a run picked on the page, and its address
//   node page_test.mjs keyboard PAGE LINETRAIL QUERY  the controls by keyboard alone
//   node page_test.mjs axe     PAGE LINETRAIL QUERY   no accessibility violations, running,
//        with the controls shown and after Stop
//   node page_test.mjs responsive PAGE LINETRAIL QUERY the page answers while the run goes flat out
//   node page_test.mjs name    PAGE LINETRAIL QUERY   the page's name and what it is, shown above the picture
//   node page_test.mjs preview PAGE LINETRAIL QUERY   the link preview's tags, and its picture beside the
//        page: the command line's --snapshot with QUERY's options
//   node page_test.mjs pause   PAGE LINETRAIL QUERY   the steps go on; Pause and the Pause key stop them,
//        Resume and Play go on, and none of it reaches the program
//   node page_test.mjs still   PAGE LINETRAIL QUERY   with reduced motion asked for, paused on the picture
//        after QUERY's stop-after steps, with Play
//   node page_test.mjs record PAGE LINETRAIL QUERY STEPS_SCRIPT
//        Record by keyboard, pressed twice, then once more until the run's
//        end: each file saved from the page decodes (Pillow, through
//        STEPS_SCRIPT) to the command line's frames of the steps its name
//        says, and the last to the page's own held picture
//   node page_test.mjs record-longest PAGE LINETRAIL QUERY
//        Record left on: it stops by itself at its longest, 3000 frames, and
//        the controls offering it have no accessibility violations
//   node page_test.mjs look    PAGE LINETRAIL QUERY   the look control: the canvas in the crt and whole
//        looks is, pixel for pixel, the look's rule over --snapshot of the same run
// Exits 77 (skipped) when no Chromium is installed.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [mode, pagePath, linetrail, query, ...rest] = process.argv.slice(2);
const kTimeoutMs = 120000;
const kViewport = { width: 960, height: 720 };
// The screens a visitor brings: wide, 4:3, and a phone held upright.
const kScreens = {
  wide: { width: 1280, height: 800 },
  square: { width: 800, height: 600 },
  phone: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 },
};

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
// snapshot's pixels as the page scales it into the picture's box (where the
// page put its canvas, from screenshotOf).
// `skip(x, y)` leaves out snapshot pixels the page draws over on purpose.
function comparePictures(shot, snapshot, skip = () => false) {
  const { left, top, width, height } = shot.picture;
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

// The page as the visitor sees it, decoded, with the box its picture fills.
async function screenshotOf(browser, page) {
  const picture = await page.evaluate(() => {
    const box = document.getElementById('monitor').getBoundingClientRect();
    return { left: box.left, top: box.top, width: box.width, height: box.height };
  });
  const shot = await decodePng(browser, await page.screenshot({ type: 'png' }));
  return { ...shot, picture };
}

const pageAddress = pathToFileURL(path.resolve(pagePath)).href;

async function openPage(browser, queryText, base = pageAddress, viewport = kViewport, beforeLoad = async () => {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await beforeLoad(page);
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
  const shot = await screenshotOf(browser, page);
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
  await checkTextScreenAfterEnd(browser, page, seen);
}

// The page after the program ended: the command line, typed the keys the
// page typed at the same steps, ends at the same step with the same text
// screen, and the page offers to run again.
async function checkTextScreenAfterEnd(browser, page, seen) {
  const keys = seen.typed.map((key) => `${key.step}:${key.ctrlBreak ? 'ctrl-break' : keyWordText(key.word)}`);
  const shot = await screenshotOf(browser, page);
  const again = await page.evaluate(() => {
    const button = document.getElementById('again');
    // With its focus ring, which stands off the button.
    const box = button.getBoundingClientRect();
    const ring = 6;
    return { shown: !button.hidden, left: box.left - ring, top: box.top - ring, right: box.right + ring,
      bottom: box.bottom + ring };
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
    const { left, top, width, height } = shot.picture;
    const scaleX = width / snapshot.width;
    const scaleY = height / snapshot.height;
    const underCursor = (x, y) => seen.cursor && x >= seen.cursor.left && x < seen.cursor.left + seen.cursor.width &&
      y >= seen.cursor.top && y < seen.cursor.top + seen.cursor.height;
    const underButton = (x, y) => left + (x + 1) * scaleX >= again.left && left + x * scaleX <= again.right &&
      top + (y + 1) * scaleY >= again.top && top + y * scaleY <= again.bottom;
    const { mismatches, first } = comparePictures(shot, snapshot, (x, y) => underCursor(x, y) || underButton(x, y));
    if (mismatches !== 0) fail(`the text screen after the end: ${mismatches} pixels differ, first ${first}`);
    console.log(`keys ${keys.join(',')}: both runs ended after step ${seen.steps}; text screen ` +
      `${snapshot.width}x${snapshot.height}, ${mismatches} pixels differ`);
  });
}

// Where an element is on the page, or null while it is not shown.
async function boxOf(page, id) {
  return page.evaluate((which) => {
    const element = document.getElementById(which);
    if (element.hidden || element.closest('[hidden]')) return null;
    const box = element.getBoundingClientRect();
    const style = getComputedStyle(element);
    if (box.width === 0 || style.visibility === 'hidden' || Number(style.opacity) === 0) return null;
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom };
  }, id);
}

function overlaps(a, b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

async function waitFor(page, predicate, ...values) {
  await page.waitForFunction(predicate, { timeout: kTimeoutMs, polling: 50 }, ...values);
}

// The controls a visitor works, in the order Tab reaches them.
const kControls = ['stop', 'pause', 'run', 'show-run', 'speed', 'look', 'fullscreen', 'share', 'record'];

async function checkAbout(browser) {
  const { page } = await openPage(browser, query, pageAddress, kScreens.wide);
  await waitForState(page, ['running', 'held']);
  const about = await page.evaluate(() => ({
    title: document.title,
    description: document.querySelector('meta[name="description"]')?.content ?? '',
    themeColour: document.querySelector('meta[name="theme-color"]')?.content ?? '',
    icon: document.querySelector('link[rel="icon"]')?.href ?? '',
  }));
  if (!/line-trail/i.test(about.title) || !/linetrail/i.test(about.title)) {
    fail(`the title says what it is not: "${about.title}"`);
  }
  if (about.description.length < 40) fail(`no description worth the name: "${about.description}"`);
  if (!/^#[0-9a-f]{6}$/i.test(about.themeColour)) fail(`no theme colour: "${about.themeColour}"`);
  const inlined = /^data:image\/png;base64,(.+)$/.exec(about.icon);
  if (!inlined) {
    fail(`the icon is not an inlined PNG: ${about.icon.slice(0, 60)}`);
    return;
  }
  // The program's own icon, as the icon tool draws it at the same size.
  const icon = await decodePng(browser, Buffer.from(inlined[1], 'base64'));
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'linetrail-web-'));
  try {
    const made = path.join(scratch, 'icon.png');
    execFileSync(rest[0], [String(icon.width), made]);
    const expected = await decodePng(browser, fs.readFileSync(made));
    const same = icon.width === expected.width && icon.height === expected.height &&
      icon.pixels.every((value, index) => value === expected.pixels[index]);
    if (!same) fail(`the page's ${icon.width}x${icon.height} icon is not the program's (run ${rest[0]})`);
    const lit = icon.pixels.filter((value, index) => index % 4 !== 3 && value !== 0).length;
    if (lit === 0) fail('the icon is empty');
    console.log(`"${about.title}"; the ${icon.width}x${icon.height} icon is the program's`);
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// Looks at the hint on every frame the page draws, from before the page's
// own script runs, so a slow test cannot miss it: whether it was shown, what
// it said, whether it ever covered the picture, and whether it went.
function watchTheHint() {
  window.hintWatch = { frames: 0, seen: false, gone: false, text: '', covered: null };
  const look = () => {
    const watch = window.hintWatch;
    const hint = document.getElementById('hint');
    const canvas = document.getElementById('monitor');
    if (hint && canvas && typeof linetrailPage !== 'undefined' && linetrailPage.state !== 'loading') {
      ++watch.frames;
      const box = hint.getBoundingClientRect();
      const shown = !hint.hidden && box.width > 0 && Number(getComputedStyle(hint).opacity) > 0;
      if (shown) {
        watch.seen = true;
        watch.text = hint.textContent.replace(/\s+/g, ' ').trim();
        const picture = canvas.getBoundingClientRect();
        if (box.left < picture.right && picture.left < box.right && box.top < picture.bottom &&
            picture.top < box.bottom) {
          watch.covered = `hint ${JSON.stringify(box)} over picture ${JSON.stringify(picture)}`;
        }
      } else if (watch.seen) {
        watch.gone = true;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function checkHint(browser) {
  for (const [name, screen] of Object.entries(kScreens)) {
    const { page } = await openPage(browser, query, pageAddress, screen,
      (opened) => opened.evaluateOnNewDocument(watchTheHint));
    await waitForState(page, ['running']);
    if (name === 'square') {
      // Where the picture fills the screen there is no room for it: a
      // second of frames with the run going and no hint.
      await waitFor(page, () => window.hintWatch.frames >= 60);
    } else {
      await waitFor(page, () => window.hintWatch.gone);
    }
    const watch = await page.evaluate(() => window.hintWatch);
    if (watch.covered) fail(`${name}: ${watch.covered}`);
    if (name === 'square' && watch.seen) fail('square: a hint where there is no room for one');
    if (name !== 'square' && (!/Esc/.test(watch.text) || !/tap/.test(watch.text))) {
      fail(`${name}: the hint says "${watch.text}"`);
    }
    console.log(`${name}: ${watch.seen ? `hint "${watch.text}", then gone` : 'no hint'}`);
    await page.close();
  }
}

async function checkLayout(browser) {
  for (const [name, screen] of Object.entries(kScreens)) {
    const { page } = await openPage(browser, query, pageAddress, screen);
    await waitForState(page, ['running', 'held']);
    const box = await boxOf(page, 'monitor');
    // The room below the page's name, from the whole pixel under it.
    const above = Math.ceil((await boxOf(page, 'about')).bottom);
    const room = screen.height - above;
    const width = Math.min(screen.width, (room * 4) / 3);
    const height = (width * 3) / 4;
    const near = (a, b) => Math.abs(a - b) <= 1;
    const ok = near(box.right - box.left, width) && near(box.bottom - box.top, height) &&
      near(box.left, (screen.width - width) / 2) && near(box.top, above + (room - height) / 2);
    if (!ok) fail(`${name}: the picture is at ${JSON.stringify(box)}, expected ${width}x${height} centred below ${above}`);
    console.log(`${name} ${screen.width}x${screen.height}: the picture ${box.right - box.left}x${box.bottom - box.top} ` +
      `at (${box.left}, ${box.top})`);
    await page.close();
  }
}

async function tapOn(page, id) {
  const box = await boxOf(page, id);
  if (!box) throw new Error(`#${id} is not shown to tap on`);
  await page.touchscreen.tap((box.left + box.right) / 2, (box.top + box.bottom) / 2);
}

async function checkTouch(browser) {
  const { page } = await openPage(browser, query, pageAddress, kScreens.phone);
  await waitForState(page, ['running']);
  const picture = await boxOf(page, 'monitor');
  await page.touchscreen.tap((picture.left + picture.right) / 2, (picture.top + picture.bottom) / 2);
  await waitFor(page, () => !document.getElementById('controls').hidden);
  const bar = await boxOf(page, 'controls');
  if (overlaps(bar, picture)) fail(`the controls ${JSON.stringify(bar)} cover the picture on a tall screen`);
  await tapOn(page, 'stop');
  const seen = await waitForState(page, ['ended', 'held']);
  if (seen.state !== 'ended') {
    fail(`Stop did not end the program: ${seen.state}`);
    return;
  }
  if (seen.typed.length !== 1 || seen.typed[0].word !== 0x011B) {
    fail(`Stop typed ${JSON.stringify(seen.typed)}, expected the one Esc`);
  }
  await checkTextScreenAfterEnd(browser, page, seen);
  // Run again: the page starts over.
  await Promise.all([page.waitForNavigation({ timeout: kTimeoutMs }), tapOn(page, 'again')]);
  const after = await waitForState(page, ['running']);
  if (after.typed.length !== 0) fail('the new run starts with keys typed');
  console.log('tap: the controls; Stop: the end; Run again: a new run');
}

async function heldPicture(browser, page) {
  return screenshotOf(browser, page);
}

async function checkPicker(browser) {
  const stopAfter = Number(new URLSearchParams(query).get('stop-after'));
  const { page } = await openPage(browser, query, pageAddress, kScreens.wide);
  await waitForState(page, ['held']);
  // Opened without a run, the address names the one the clock gave.
  const given = new URL(page.url()).searchParams.get('run');
  if (!/^[0-5][0-9]$/.test(given ?? '')) fail(`the address ${page.url()} does not name its run`);
  const first = await heldPicture(browser, page);
  await page.mouse.click(5, 5);
  await waitFor(page, () => !document.getElementById('controls').hidden);
  await page.select('#run', '05');
  await Promise.all([page.waitForNavigation({ timeout: kTimeoutMs }), page.click('#show-run')]);
  const seen = await waitForState(page, ['held', 'ended', 'refused']);
  if (seen.state !== 'held' || seen.steps !== stopAfter) fail(`run 05: ${seen.state} after ${seen.steps} steps`);
  const address = new URL(page.url());
  if (address.searchParams.get('run') !== '05') fail(`the address ${address} does not name run 05`);
  const shown = await heldPicture(browser, page);
  // The address alone gives the same run.
  const again = await openPage(browser, address.search.slice(1), pageAddress, kScreens.wide);
  await waitForState(again.page, ['held']);
  const reloaded = await heldPicture(browser, again.page);
  await withSnapshot([`--clock=00:00:${given}`, `--stop-after=${stopAfter}`], async (snapshotPng) => {
    const { mismatches, first: where } = comparePictures(first, await decodePng(browser, snapshotPng));
    if (mismatches !== 0) fail(`the run the address named, ${given}: ${mismatches} pixels differ, first ${where}`);
  });
  await withSnapshot(['--clock=00:00:05', `--stop-after=${stopAfter}`], async (snapshotPng) => {
    const snapshot = await decodePng(browser, snapshotPng);
    for (const [what, shot] of [['picked', shown], ['from its address', reloaded]]) {
      const { mismatches, first } = comparePictures(shot, snapshot);
      if (mismatches !== 0) fail(`run 05 ${what}: ${mismatches} pixels differ from --clock=00:00:05, first ${first}`);
    }
  });
  console.log(`run ${given} named by the address; run 05 picked and loaded from ${address.search}: the command ` +
    `line's screens after ${stopAfter} steps`);
}

// What the page writes in its address is an address it takes: the picker
// holds "now" and every run from 00 to 59, a clock half a second before the
// minute names run 00, Show writes the run picked (and for "now" the run
// the clock gives, never "now"), and the max speed is written as a speed the
// page reads back as max. Each address is opened again and must run.
async function checkAddress(browser) {
  const { page } = await openPage(browser, `${query}&clock=12:00:59.50`, pageAddress, kScreens.wide);
  await waitForState(page, ['held', 'ended', 'refused']);
  const options = await page.evaluate(() => [...document.getElementById('run').options].map((option) => option.value));
  const expected = ['now', ...Array.from({ length: 60 }, (_, run) => String(run).padStart(2, '0'))];
  if (options.join(' ') !== expected.join(' ')) fail(`the run picker holds ${options.join(' ')}`);
  const named = await page.evaluate(() => document.getElementById('run').value);
  if (named !== '00') fail(`at 12:00:59.50 the picker names run '${named}', expected 00 (59.50 s rounds up)`);

  for (const [picked, wanted] of [['59', /^59$/], ['now', /^[0-5][0-9]$/]]) {
    await page.mouse.click(5, 5);
    await waitFor(page, () => !document.getElementById('controls').hidden);
    await page.select('#run', picked);
    await Promise.all([page.waitForNavigation({ timeout: kTimeoutMs }), page.click('#show-run')]);
    const seen = await waitForState(page, ['held', 'ended', 'refused']);
    if (seen.state === 'refused') fail(`Show with ${picked}: the page refused its own address: ${seen.message}`);
    const run = new URL(page.url()).searchParams.get('run');
    if (!wanted.test(run ?? '')) fail(`Show with ${picked} wrote run=${run} (${page.url()})`);
    const shown = await page.evaluate(() => document.getElementById('run').value);
    if (shown !== run) fail(`Show with ${picked}: the address names run ${run}, the picker ${shown}`);
  }

  await page.mouse.click(5, 5);
  await waitFor(page, () => !document.getElementById('controls').hidden);
  await page.select('#speed', '0');
  await waitFor(page, () => new URL(location.href).searchParams.get('speed') !== null);
  const written = new URL(page.url());
  if (written.searchParams.get('speed') !== 'max') fail(`the max speed is written speed=${written.searchParams.get('speed')}`);
  const again = await openPage(browser, written.search.slice(1), pageAddress, kScreens.wide);
  const seen = await waitForState(again.page, ['held', 'ended', 'refused']);
  if (seen.state === 'refused') fail(`the page refused the address it wrote, ${written.search}: ${seen.message}`);
  const speed = await again.page.evaluate(() => document.getElementById('speed').value);
  if (speed !== '0') fail(`opened at ${written.search}, the speed picker shows ${speed}, not max`);
  console.log(`picker of now and 00 to 59; 12:00:59.50 named run 00; Show wrote run 59 and the clock's run for now; ` +
    `max written as ${written.search} and read back as max`);
}

async function focusedControl(page) {
  return page.evaluate(() => document.activeElement?.id ?? '');
}

async function checkKeyboard(browser) {
  const { page } = await openPage(browser, query, pageAddress, kScreens.wide);
  await waitForState(page, ['running']);
  await page.keyboard.press('F12');
  await waitFor(page, () => !document.getElementById('controls').hidden);
  const reached = [await focusedControl(page)];
  for (let press = 1; press < kControls.length; ++press) {
    await page.keyboard.press('Tab');
    reached.push(await focusedControl(page));
  }
  if (reached.join(' ') !== kControls.join(' ')) fail(`Tab reached ${reached.join(' ')}, expected ${kControls.join(' ')}`);
  const labelled = await page.evaluate((ids) => ids.filter((id) => {
    const element = document.getElementById(id);
    return !(element.labels?.length || element.textContent.trim() || element.getAttribute('aria-label'));
  }), kControls);
  if (labelled.length !== 0) fail(`no label for ${labelled.join(' ')}`);
  // A focused control shows it.
  const ring = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  if (ring === 'none') fail('the focused control shows no focus');

  // Speed: faster by the arrow keys, at once and in the address.
  await page.focus('#speed');
  await page.keyboard.press('ArrowDown');
  await waitFor(page, () => linetrailPage.pace === 1200);
  if (new URL(page.url()).searchParams.get('speed') !== '1200') fail(`the address does not follow the speed: ${page.url()}`);
  // Share: Enter copies the link, or says how to.
  await page.focus('#share');
  await page.keyboard.press('Enter');
  await waitFor(page, () => document.getElementById('status').textContent !== '');
  // Full screen: Enter asks for it (headless browsers may say no).
  await page.focus('#fullscreen');
  await page.keyboard.press('Enter');
  const typedSoFar = await page.evaluate(() => linetrailPage.typed.length);
  if (typedSoFar !== 0) fail(`the controls' keys reached the program: ${typedSoFar} typed`);
  // Stop: the program's Esc and nothing else.
  await page.focus('#stop');
  await page.keyboard.press('Enter');
  const seen = await waitForState(page, ['ended']);
  if (seen.typed.length !== 1 || seen.typed[0].word !== 0x011B) fail(`Stop typed ${JSON.stringify(seen.typed)}`);
  // A run picked by keyboard after the end.
  await page.keyboard.press('F12');
  await waitFor(page, () => !document.getElementById('controls').hidden);
  await page.focus('#run');
  await page.keyboard.press('End');
  await page.keyboard.press('Tab');
  if ((await focusedControl(page)) !== 'show-run') fail('Tab from the run picker does not reach Show');
  await Promise.all([page.waitForNavigation({ timeout: kTimeoutMs }), page.keyboard.press('Enter')]);
  await waitForState(page, ['running']);
  const address = new URL(page.url());
  if (address.searchParams.get('run') !== '59' || address.searchParams.get('speed') !== '1200') {
    fail(`after picking run 59 the address is ${address}`);
  }
  console.log(`Tab: ${reached.join(', ')}; Enter and the arrows work them; only Stop's Esc reached the program`);
}

async function axeViolations(page) {
  const axePath = path.join(path.dirname(fileURLToPath(import.meta.url)), 'node_modules', 'axe-core', 'axe.min.js');
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) {
    await page.addScriptTag({ content: fs.readFileSync(axePath, 'utf8') });
  }
  const result = await page.evaluate(async () => {
    const found = await axe.run(document);
    return found.violations.map((violation) => `${violation.id}: ${violation.help} (${violation.nodes
      .map((node) => node.target.join(' ')).join(', ')})`);
  });
  return result;
}

async function checkAxe(browser) {
  for (const [name, screen] of [['wide', kScreens.wide], ['phone', kScreens.phone]]) {
    const { page } = await openPage(browser, query, pageAddress, screen);
    await waitForState(page, ['running']);
    const report = (state, violations) => {
      for (const violation of violations) fail(`${name}, ${state}: ${violation}`);
      console.log(`${name}, ${state}: ${violations.length} violations`);
    };
    report('running', await axeViolations(page));
    await page.keyboard.press('F12');
    await waitFor(page, () => !document.getElementById('controls').hidden);
    report('controls shown', await axeViolations(page));
    await page.click('#stop');
    await waitForState(page, ['ended']);
    report('after Stop', await axeViolations(page));
    await page.close();
  }
}

// Far more steps a second than any page can make: the run goes as fast as
// its frame budget allows and the page still answers. A busy machine can
// hold up any one answer for reasons of its own, so the page passes once
// kQuick answers came within kQuickMs, out of a generous number of tries; a
// page that works through a frame without end answers none of them in time.
async function checkResponsive(browser) {
  const kTries = 100;
  const kQuick = 10;
  const kQuickMs = 100;
  const { page } = await openPage(browser, query, pageAddress, kScreens.wide);
  await waitForState(page, ['running']);
  await waitFor(page, () => linetrailPage.framesShown > 0);
  const times = [];
  let quick = 0;
  while (quick < kQuick && times.length < kTries) {
    const started = performance.now();
    await page.evaluate(() => 1);
    const took = performance.now() - started;
    times.push(took);
    if (took <= kQuickMs) ++quick;
  }
  if (quick < kQuick) fail(`only ${quick} of ${times.length} answers came within ${kQuickMs} ms`);
  // And it runs: frames keep coming.
  const before = await page.evaluate(() => linetrailPage.framesShown);
  await waitFor(page, (count) => linetrailPage.framesShown >= count + 10, before);
  const budget = await page.evaluate(() => linetrailPage.workBudgetMs);
  console.log(`answers in ${times.map((ms) => ms.toFixed(0)).join(' ')} ms; work budget ${budget?.toFixed(1)} ms a frame`);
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

// The page's name and one line of what it is, above the picture, never over
// it, on a wide screen and on a phone (axe checks their contrast).
async function checkName(browser) {
  for (const name of ['wide', 'phone']) {
    const screen = kScreens[name];
    const { page } = await openPage(browser, query, pageAddress, screen);
    await waitForState(page, ['running']);
    const about = await boxOf(page, 'about');
    const picture = await boxOf(page, 'monitor');
    const said = await page.evaluate(() => ({
      heading: document.querySelector('h1')?.textContent.trim() ?? '',
      headingInside: document.getElementById('about').contains(document.querySelector('h1')),
      text: document.getElementById('about').textContent.replace(/\s+/g, ' ').trim(),
    }));
    if (!about) {
      fail(`${name}: the page's name is not shown`);
      continue;
    }
    if (said.heading !== 'Linetrail' || !said.headingInside) fail(`${name}: the heading is "${said.heading}"`);
    if (!/line/i.test(said.text.replace(said.heading, '')) || said.text.length < 30) {
      fail(`${name}: "${said.text}" does not say what the page is`);
    }
    if (overlaps(about, picture)) fail(`${name}: the name ${JSON.stringify(about)} covers the picture ${JSON.stringify(picture)}`);
    if (about.top < 0 || about.right > screen.width + 0.5) fail(`${name}: the name is off the screen: ${JSON.stringify(about)}`);
    // One line on a wide screen: the whole of it in a row above the picture.
    const row = await page.evaluate(() => {
      const heading = document.querySelector('#about h1').getBoundingClientRect();
      const lines = [...document.querySelector('#about span').getClientRects()];
      return { lines: lines.length, level: lines.length > 0 && lines[0].top < heading.bottom && heading.top < lines[0].bottom };
    });
    if (name === 'wide' && (row.lines !== 1 || !row.level)) fail(`wide: the name and its line are not one row: ${JSON.stringify(row)}`);
    for (const violation of await axeViolations(page)) fail(`${name}: ${violation}`);
    console.log(`${name}: "${said.text}" at ${JSON.stringify(about)}, the picture below from ${picture.top}`);
    await page.close();
  }
}

// What a shared link shows: Open Graph and Twitter card tags, and their
// picture beside the page, the command line's own snapshot.
async function checkPreview(browser) {
  const { page } = await openPage(browser, '', pageAddress, kScreens.wide);
  await waitForState(page, ['running']);
  const tags = await page.evaluate(() => Object.fromEntries(
    [...document.querySelectorAll('meta[property^="og:"], meta[name^="twitter:"]')]
      .map((meta) => [meta.getAttribute('property') ?? meta.getAttribute('name'), meta.content])));
  for (const name of ['og:type', 'og:title', 'og:description', 'og:image', 'og:image:width', 'og:image:height',
    'og:image:alt', 'twitter:card', 'twitter:title', 'twitter:description', 'twitter:image', 'twitter:image:alt']) {
    if (!tags[name]) fail(`no ${name}`);
  }
  if (tags['twitter:card'] !== 'summary_large_image') fail(`twitter:card is ${tags['twitter:card']}`);
  if (!/linetrail/i.test(tags['og:title'] ?? '')) fail(`og:title is "${tags['og:title']}"`);
  if (tags['og:image'] !== tags['twitter:image']) fail('the two cards name different pictures');
  if (/^data:/.test(tags['og:image'] ?? '')) fail('the preview is inlined, which the sites that show it ignore');
  // Named relative to the page, unless the build was told where it is served.
  const file = fileURLToPath(new URL(tags['og:image'].replace(/^https?:\/\/.*\//, ''), pageAddress));
  if (!fs.existsSync(file)) {
    fail(`the preview ${tags['og:image']} is not beside the page (${file})`);
    return;
  }
  const preview = await decodePng(browser, fs.readFileSync(file));
  if (String(preview.width) !== tags['og:image:width'] || String(preview.height) !== tags['og:image:height']) {
    fail(`the preview is ${preview.width}x${preview.height}, its tags say ${tags['og:image:width']}x${tags['og:image:height']}`);
  }
  await withSnapshot(commandLineOptions(query), async (snapshotPng) => {
    const snapshot = await decodePng(browser, snapshotPng);
    const same = snapshot.width === preview.width && snapshot.height === preview.height &&
      snapshot.pixels.every((value, index) => value === preview.pixels[index]);
    if (!same) fail(`the preview is not linetrail ${commandLineOptions(query).join(' ')}'s snapshot`);
  });
  console.log(`${Object.keys(tags).length} tags; the preview ${tags['og:image']}, ${preview.width}x${preview.height}, ` +
    `is the command line's snapshot`);
}

// The page's steps, once a few animation frames have gone by.
async function stepsAfterFrames(page, frames) {
  return page.evaluate((count) => new Promise((resolve) => {
    let left = count;
    const next = () => (--left <= 0 ? resolve(linetrailPage.steps) : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), frames);
}

async function waitForMoreSteps(page, than) {
  await waitFor(page, (steps) => linetrailPage.steps > steps, than);
  return page.evaluate(() => linetrailPage.steps);
}

// Stands still: the same steps after a good many frames, which at 300 steps
// a second would otherwise be a hundred steps on.
async function checkStandsStill(page, what) {
  const at = await page.evaluate(() => linetrailPage.steps);
  const later = await stepsAfterFrames(page, 30);
  if (later !== at) fail(`${what}: the run went on from step ${at} to ${later}`);
  return at;
}

async function checkPause(browser) {
  const { page } = await openPage(browser, query, pageAddress, kScreens.wide);
  await waitForState(page, ['running']);
  // The steps as the run goes.
  const first = await waitForMoreSteps(page, 0);
  const second = await waitForMoreSteps(page, first);
  // Pause, from the controls.
  await page.keyboard.press('F12');
  await waitFor(page, () => !document.getElementById('controls').hidden);
  await page.click('#pause');
  await waitFor(page, () => linetrailPage.paused);
  const pausedAt = await checkStandsStill(page, 'paused');
  const label = await page.evaluate(() => document.getElementById('pause').textContent);
  if (label !== 'Resume') fail(`the paused control says "${label}"`);
  if (await boxOf(page, 'play')) fail('Play beside the controls, which have Resume');
  // Resume, from the controls.
  await page.click('#pause');
  const resumed = await waitForMoreSteps(page, pausedAt);
  // The Pause key, which the page keeps: the PC's own held the machine.
  await page.click('#monitor');
  await waitFor(page, () => document.getElementById('controls').hidden);
  await page.keyboard.press('Pause');
  await waitFor(page, () => linetrailPage.paused);
  const keyPausedAt = await checkStandsStill(page, 'paused by the key');
  await page.keyboard.press('Pause');
  const keyResumed = await waitForMoreSteps(page, keyPausedAt);
  // Paused with the controls away, Play is shown and goes on.
  await page.keyboard.press('Pause');
  await waitFor(page, () => linetrailPage.paused);
  if (!(await boxOf(page, 'play'))) fail('no Play button while paused');
  const playedFrom = await checkStandsStill(page, 'paused again');
  await page.click('#play');
  const played = await waitForMoreSteps(page, playedFrom);
  const typed = await page.evaluate(() => linetrailPage.typed);
  if (typed.length !== 0) fail(`pausing reached the program: ${JSON.stringify(typed)}`);
  const hint = await page.evaluate(() => document.getElementById('hint').textContent.replace(/\s+/g, ' '));
  if (!/Pause\b.*pauses and resumes/.test(hint)) fail(`the key hint does not name the Pause key: "${hint}"`);
  console.log(`steps ${first}, ${second}; paused at ${pausedAt}, resumed to ${resumed}; the Pause key at ` +
    `${keyPausedAt}, again to ${keyResumed}; Play from ${playedFrom} to ${played}; nothing typed`);
}

// A visitor who asks for less motion: the page starts paused, on the
// picture after QUERY's stop-after steps, exactly the command line's, with
// Play.
async function checkStill(browser) {
  const stillAt = Number(new URLSearchParams(query).get('stop-after'));
  const pageQuery = [...new URLSearchParams(query)].filter(([name]) => name !== 'stop-after')
    .map(([name, value]) => `${name}=${value}`).join('&');
  const { page } = await openPage(browser, pageQuery, pageAddress, kScreens.wide,
    (opened) => opened.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]));
  await waitForState(page, ['running']);
  await waitFor(page, (at) => linetrailPage.steps === at, stillAt);
  await checkStandsStill(page, 'reduced motion');
  const play = await boxOf(page, 'play');
  const picture = await boxOf(page, 'monitor');
  if (!play) {
    fail('no Play button on the still picture');
    return;
  }
  const label = await page.evaluate(() => document.getElementById('play').textContent);
  if (label !== 'Play') fail(`the button says "${label}"`);
  if (overlaps(play, picture)) fail(`wide: Play ${JSON.stringify(play)} covers the picture ${JSON.stringify(picture)}`);
  const shot = await screenshotOf(browser, page);
  await withSnapshot([...commandLineOptions(pageQuery), `--stop-after=${stillAt}`], async (snapshotPng) => {
    const snapshot = await decodePng(browser, snapshotPng);
    const { mismatches, first } = comparePictures(shot, snapshot);
    if (mismatches !== 0) fail(`the still picture: ${mismatches} pixels differ from step ${stillAt}, first ${first}`);
  });
  for (const violation of await axeViolations(page)) fail(`paused: ${violation}`);
  // By keyboard, the Pause key the hint names starts it (the PC's keys,
  // Tab among them, are the program's while a run is on).
  await page.keyboard.press('Pause');
  const after = await waitForMoreSteps(page, stillAt);
  if (await boxOf(page, 'play')) fail('Play is still shown once the run goes');
  const typed = await page.evaluate(() => linetrailPage.typed);
  if (typed.length !== 0) fail(`starting reached the program: ${JSON.stringify(typed)}`);
  // On a phone, Play goes in the room under the picture, clear of it and of the hint.
  const phone = await openPage(browser, pageQuery, pageAddress, kScreens.phone,
    (opened) => opened.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]));
  await waitForState(phone.page, ['running']);
  await waitFor(phone.page, (at) => linetrailPage.steps === at, stillAt);
  const phonePlay = await boxOf(phone.page, 'play');
  const phonePicture = await boxOf(phone.page, 'monitor');
  const phoneHint = await boxOf(phone.page, 'hint');
  if (!phonePlay) fail('phone: no Play button');
  else if (overlaps(phonePlay, phonePicture)) fail(`phone: Play ${JSON.stringify(phonePlay)} covers the picture`);
  else if (phoneHint && overlaps(phonePlay, phoneHint)) fail(`phone: Play ${JSON.stringify(phonePlay)} covers the hint`);
  console.log(`still at step ${stillAt}, the command line's picture, Play at ${JSON.stringify(play)} ` +
    `(picture ${JSON.stringify(picture)}; on a phone ${JSON.stringify(phonePlay)}); the Pause key: step ${after}`);
}

// The canvas's pixels against the look's rule worked out here from the
// snapshot, in plain arithmetic: the manual's crt formula and whole rule.
async function lookMismatches(page, look, snapshot) {
  return page.evaluate((look, snapshot) => {
    const canvas = document.getElementById('monitor');
    const W = canvas.width;
    const H = canvas.height;
    const drawn = canvas.getContext('2d').getImageData(0, 0, W, H).data;
    const sw = snapshot.width;
    const sh = snapshot.height;
    const source = (x, y) => {
      const at = (y * sw + Math.min(Math.max(x, 0), sw - 1)) * 4;
      return [snapshot.pixels[at], snapshot.pixels[at + 1], snapshot.pixels[at + 2]];
    };
    let place;
    let pixelAt;
    if (look === 'whole') {
      // b the most rows, a the nearer either side of b/s; or, the width
      // limiting, a the most columns and b the nearer either side of a*s.
      const s = (3 * sw) / (4 * sh);
      const most = [Math.floor(W / sw), Math.floor(H / sh)];
      const off = (a, b) => Math.abs(b / a - s);
      let a;
      let b;
      if (most[1] / s <= most[0]) {
        b = most[1];
        const low = Math.max(1, Math.floor(b / s));
        const high = Math.min(most[0], Math.floor(b / s) + 1);
        a = off(low, b) < off(high, b) ? low : high;
      } else {
        a = most[0];
        const low = Math.max(1, Math.floor(a * s));
        const high = Math.min(most[1], Math.floor(a * s) + 1);
        b = off(a, low) < off(a, high) ? low : high;
      }
      place = { x: Math.floor((W - a * sw) / 2), y: Math.floor((H - b * sh) / 2), width: a * sw, height: b * sh };
      pixelAt = (x, y) => source(Math.floor(x / a), Math.floor(y / b));
    } else {
      const fill = W * 3 <= H * 4 ? { width: W, height: Math.floor((W * 3) / 4) } : { width: Math.floor((H * 4) / 3), height: H };
      const k = Math.floor(fill.height / sh);
      const height = k * sh;
      const width = Math.floor((height * 4) / 3);
      place = { x: Math.floor((W - width) / 2), y: Math.floor((H - height) / 2), width, height };
      const rowWeight = [256, 224, 112];
      pixelAt = (x, y) => {
        const j = y % k;
        const rowClass = k >= 2 && j === k - 1 ? 2 : k >= 4 && (j === 0 || j === k - 2) ? 1 : 0;
        const sx = Math.floor((x * sw) / width);
        const sy = Math.floor(y / k);
        const c = [-2, -1, 0, 1, 2].map((t) => source(sx + t, sy));
        return [0, 1, 2].map((channel) => {
          const f = rowWeight[rowClass] * (channel === x % 3 ? 256 : 176);
          const term = (tap, light) => Math.floor((tap * light * f) / 2 ** 24);
          return Math.min(255, term(160, c[2][channel]) + term(40, c[1][channel] + c[3][channel]) +
            term(8, c[0][channel] + c[4][channel]));
        });
      };
    }
    let mismatches = 0;
    let first = null;
    for (let y = 0; y < H; ++y) {
      for (let x = 0; x < W; ++x) {
        const inside = x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
        const expected = inside ? pixelAt(x - place.x, y - place.y) : [0, 0, 0];
        const at = (y * W + x) * 4;
        if (drawn[at] !== expected[0] || drawn[at + 1] !== expected[1] || drawn[at + 2] !== expected[2]) {
          ++mismatches;
          first ??= `(${x},${y}): page ${drawn.slice(at, at + 3)} expected ${expected}`;
        }
      }
    }
    return { mismatches, first, width: W, height: H };
  }, look, snapshot);
}

async function checkLook(browser) {
  const { page } = await openPage(browser, `${query}&look=crt`);
  const seen = await waitForState(page, ['held', 'ended', 'refused']);
  if (seen.state !== 'held') fail(`expected the screen held, got ${seen.state}`);
  const control = await page.evaluate(() => {
    const picker = document.getElementById('look');
    return { value: picker.value, label: picker.closest('label')?.textContent.trim().split(/\s/)[0] };
  });
  if (control.value !== 'crt' || control.label !== 'Look') fail(`the look control says ${JSON.stringify(control)}`);
  const box = await page.evaluate(() => linetrailPage.monitorBox());
  await withSnapshot(commandLineOptions(query), async (snapshotPng) => {
    const snapshot = await decodePng(browser, snapshotPng);
    for (const look of ['crt', 'whole']) {
      if (look !== 'crt') {
        const shown = await page.evaluate(() => linetrailPage.framesShown);
        await page.select('#look', look);
        await page.waitForFunction((n) => linetrailPage.framesShown > n, { timeout: kTimeoutMs, polling: 50 }, shown);
        const address = new URL(page.url());
        if (address.searchParams.get('look') !== look) fail(`the address says look=${address.searchParams.get('look')}`);
      }
      const { mismatches, first, width, height } = await lookMismatches(page, look, snapshot);
      if (width !== box[0] || height !== box[1]) fail(`${look}: a canvas of ${width}x${height}, not the box's ${box}`);
      if (mismatches !== 0) fail(`${look}: ${mismatches} of ${width}x${height} pixels differ, first ${first}`);
      console.log(`${look}: ${width}x${height} canvas pixels compared, ${mismatches} differ`);
    }
  });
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

// Presses Record by keyboard, with the controls shown.
async function pressRecord(page) {
  await page.keyboard.press('F12');
  await waitFor(page, () => !document.getElementById('controls').hidden);
  await page.focus('#record');
  await page.keyboard.press('Enter');
}

// The recording the page offers once it has made one: the file's bytes as
// the link to it gives them, and the name it is saved as.
async function savedRecording(page, count) {
  await waitFor(page, (made) => linetrailPage.recorded && linetrailPage.recordingsOffered === made &&
    !document.getElementById('recording').hidden, count);
  return page.evaluate(async () => {
    const link = document.getElementById('recording');
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return { name: link.download, href: link.href, label: link.textContent, base64: btoa(text),
      recorded: linetrailPage.recorded };
  });
}

async function checkRecording(browser) {
  const { page, requests, url } = await openPage(browser, query);
  await page.evaluate(() => {
    linetrailPage.recordingsOffered = 0;
    const offer = linetrailPage.offerRecording;
    linetrailPage.offerRecording = (...made) => {
      offer(...made);
      ++linetrailPage.recordingsOffered;
    };
  });
  await waitForState(page, ['running']);
  const parameters = new URLSearchParams(query);
  const clock = parameters.get('clock');
  const stopAfter = Number(parameters.get('stop-after'));
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'linetrail-web-'));
  try {
    // Steps of the run a file from the page holds, as Pillow reads it
    // against the command line's own frames and --snapshot.
    const stepsIn = (file) => {
      const run = spawnSync('/usr/bin/python3', [rest[0], file, linetrail, String(stopAfter), clock],
        { encoding: 'utf8', timeout: kTimeoutMs });
      if (run.status !== 0) throw new Error(`${file}: ${run.stdout}${run.stderr}`);
      const [first, last] = run.stdout.trim().split(' ').map(Number);
      return { first, last };
    };
    const save = (saved) => {
      const file = path.join(scratch, saved.name);
      fs.writeFileSync(file, Buffer.from(saved.base64, 'base64'));
      return file;
    };

    const from = await page.evaluate(() => linetrailPage.steps);
    await pressRecord(page);
    await waitFor(page, () => linetrailPage.recording);
    const name = await page.evaluate(() => document.getElementById('record').textContent);
    if (name !== 'Stop recording') fail(`while it records the button says "${name}"`);
    await waitFor(page, (steps) => linetrailPage.steps >= steps, from + 300);
    await pressRecord(page);
    const first = await savedRecording(page, 1);
    if (!first.href.startsWith('blob:')) fail(`the file is not the page's own: ${first.href}`);
    if (!/^Save the recording \(GIF, \d+ kB\)$/.test(first.label)) fail(`the link says "${first.label}"`);
    const run = String(parameters.get('clock').split(':')[2]).slice(0, 2);
    const expectedName = `linetrail-run${run}-steps-${first.recorded.firstStep}-${first.recorded.lastStep}.gif`;
    if (first.name !== expectedName) fail(`saved as ${first.name}, expected ${expectedName}`);
    const firstSteps = stepsIn(save(first));
    if (firstSteps.first !== first.recorded.firstStep || firstSteps.last !== first.recorded.lastStep) {
      fail(`${first.name} holds steps ${firstSteps.first} to ${firstSteps.last}`);
    }
    // Pressed after step `from`, and again once step from + 300 had run:
    // the frames of the steps between, a frame every 6.
    if (firstSteps.first <= from || firstSteps.last < from + 300 - 6) {
      fail(`recorded after step ${from} past step ${from + 300}, the file holds ${firstSteps.first} to ` +
        `${firstSteps.last}`);
    }

    // Once more, until the run holds its screen: the last frame is that screen.
    await pressRecord(page);
    await waitForState(page, ['held']);
    const second = await savedRecording(page, 2);
    const secondFile = save(second);
    const secondSteps = stepsIn(secondFile);
    if (secondSteps.last !== stopAfter || second.recorded.lastStep !== stopAfter) {
      fail(`the recording ending with the run ends at step ${secondSteps.last}, not ${stopAfter}`);
    }
    const lastFrame = path.join(scratch, 'last.png');
    execFileSync('/usr/bin/python3', ['-c', 'import sys\nfrom PIL import Image\n' +
      'a = Image.open(sys.argv[1]); a.seek(a.n_frames - 1); a.convert("RGB").save(sys.argv[2])', secondFile, lastFrame]);
    const frame = await decodePng(browser, fs.readFileSync(lastFrame));
    const shown = await page.evaluate(() => {
      const canvas = document.getElementById('monitor');
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      return { width: canvas.width, height: canvas.height, pixels: Array.from(pixels) };
    });
    const same = frame.width === shown.width && frame.height === shown.height &&
      frame.pixels.every((value, index) => value === shown.pixels[index]);
    if (!same) fail(`the last frame (${frame.width}x${frame.height}) is not the page's held picture`);
    checkOnlyTheFileWasLoaded(requests.filter((request) => !request.startsWith('blob:')), url);
    console.log(`${first.name}: steps ${firstSteps.first} to ${firstSteps.last}; ${second.name}: to the held ` +
      `screen at ${secondSteps.last}; both the command line's frames, the last the page's own picture`);
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

async function checkLongestRecording(browser) {
  const { page } = await openPage(browser, query);
  await waitForState(page, ['running']);
  await pressRecord(page);
  await waitFor(page, () => linetrailPage.recording);
  await page.waitForFunction(() => !linetrailPage.recording && linetrailPage.recorded,
    { timeout: kTimeoutMs, polling: 100 });
  const seen = await page.evaluate(() => ({ recorded: linetrailPage.recorded, state: linetrailPage.state,
    button: document.getElementById('record').textContent, status: document.getElementById('status').textContent,
    link: !document.getElementById('recording').hidden }));
  const frames = (seen.recorded.lastStep - seen.recorded.firstStep) / 6 + 1;
  if (frames !== 3000) fail(`stopped by itself after ${frames} frames, not 3000`);
  if (seen.state !== 'running') fail(`the run ${seen.state} with the recording`);
  if (seen.button !== 'Record' || !seen.link) fail(`after it: the button "${seen.button}", link shown ${seen.link}`);
  if (!seen.status.includes(`steps ${seen.recorded.firstStep} to ${seen.recorded.lastStep}`)) {
    fail(`the status says "${seen.status}"`);
  }
  // The controls as they offer the file, the link to it among them.
  for (const violation of await axeViolations(page)) fail(`with the recording offered: ${violation}`);
  console.log(`${seen.recorded.name}: ${frames} frames, ${seen.recorded.size} bytes, then stopped by itself`);
}

const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'linetrail-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${userDataDir}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir,
  protocolTimeout: kTimeoutMs });
try {
  const checks = { pixels: checkPixels, served: checkServedPixels, keys: checkKeys, refuses: checkRefusal,
    about: checkAbout, hint: checkHint, layout: checkLayout, touch: checkTouch, picker: checkPicker,
    keyboard: checkKeyboard, axe: checkAxe, responsive: checkResponsive, record: checkRecording,
    'record-longest': checkLongestRecording, name: checkName, preview: checkPreview, pause: checkPause,
    still: checkStill, look: checkLook, address: checkAddress };
  if (!checks[mode]) throw new Error(`unknown mode ${mode}`);
  await checks[mode](browser);
} catch (error) {
  fail(error.stack ?? String(error));
} finally {
  await browser.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
