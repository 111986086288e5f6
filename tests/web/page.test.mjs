// The web page itself in headless Chromium, served as scripts/web serves it: its pixels, its
// buttons and windows, a seeded run's report against kestravin-sim's, and a paused page's
// silence.
//   KESTRAVIN_WEB_PAGE=build/wasm/web KESTRAVIN_SIM_WASM=build/wasm/kestravin-sim.js \
//     node tests/web/page.test.mjs
// KESTRAVIN_SIM names a native kestravin-sim to compare with instead of the WebAssembly one.
// (exit code 77: skipped, for want of the built page or of Chromium)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  canvasPixels, captureDownloads, openPage, pageMetrics, schedulingCounts, servePageForTests,
} from './browser.mjs';

const site = servePageForTests();
const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

const MAIN = '.window[data-class=MAINCLASS]';
const OPTIONS = '.window[data-class=OPTCLASS]';
const GRAPH = '.window[data-class=GRAPHCLASS]';
const STATUS = `${MAIN} > .client > canvas`;
const DETAILS = `${MAIN} .child[data-class=PLAYERCLASS] canvas`;
const GRAPH_CANVAS = `${GRAPH} > .client > canvas`;
const BLUE = [0, 0, 255, 255];
const BLACK = [0, 0, 0, 255];
const CURVE = [98, 4, 178, 255];

// The page, loaded and settled: nothing more to do until the user acts. Its windows stand at
// their own size, one pixel of a canvas to one of the program's, as the pixel checks read them:
// a browser 546 pixels high leaves no room to scale them up.
async function openKestravin(query = '', options = {}) {
  const opened = await openPage(site.browser, options);
  await opened.page.setViewport({ width: 1024, height: 546 });
  const started = performance.now();
  await opened.page.goto(`${site.url}index.html${query}`);
  await settled(opened.page);
  opened.loadMs = performance.now() - started;
  return opened;
}

function settled(page, timeout = 30000) {
  return page.waitForSelector('html[data-state=idle]', { timeout });
}

// The button of a window with the given text.
async function button(page, window, text) {
  const handle = await page.evaluateHandle((w, t) => [...document.querySelectorAll(`${w} button`)]
    .find((b) => b.textContent === t), window, text);
  assert.ok(handle.asElement(), `no button "${text}" in ${window}`);
  return handle;
}

async function press(page, window, text) {
  await (await button(page, window, text)).click();
  await settled(page);
}

function visible(page, window) {
  return page.$eval(window, (w) => !w.hidden);
}

// How many rows a list box holds, and the texts of those shown.
function listRows(page, list) {
  return page.$eval(list, (l) => ({
    count: Math.round(parseFloat(l.querySelector('.spacer').style.height || '0') / 18),
    shown: [...l.querySelectorAll('.row')].map((r) => r.textContent),
    selected: [...l.querySelectorAll('.row.selected')].map((r) => Number(r.dataset.row)),
  }));
}

function count(pixels, colour) {
  let n = 0;
  for (let i = 0; i < pixels.length; i += 4) {
    if (colour.every((c, k) => pixels[i + k] === c)) n += 1;
  }
  return n;
}

// Types into an option field (0: the fitness string, then the numbers in the window's order)
// as the user does: all of it selected, then the keys.
async function retype(page, field, text) {
  const input = (await page.$$(`${OPTIONS} input.edit`))[field];
  await input.click({ clickCount: 3 });
  await input.type(text);
}
const TEAM_SIZE = 3;
const MAX_GEN = 11;

test('the status panel on the canvas: the separator and the text exactly in blue on black',
  async () => {
    const { page, problems, loadMs } = await openKestravin();
    console.log(`page loaded and settled in ${Math.round(loadMs)} ms`);
    assert.deepEqual(await page.$eval(STATUS, (c) => [c.width, c.height]), [498, 502],
      'one pixel of the canvas to one of the program\'s');
    const separator = await canvasPixels(page, STATUS, 0, 32, 495, 1);
    for (let x = 0; x < 495; ++x) {
      assert.deepEqual(separator.slice(4 * x, 4 * x + 4), x >= 5 && x <= 489 ? BLUE : BLACK,
        `separator pixel ${x}`);
    }
    const panel = await canvasPixels(page, STATUS, 0, 0, 495, 120);
    const blue = count(panel, BLUE);
    assert.ok(count(await canvasPixels(page, STATUS, 5, 0, 80, 15), BLUE) > 20, 'the year line');
    assert.ok(blue > 1500, `${blue} blue pixels of text`);
    assert.equal(blue + count(panel, BLACK), 495 * 120, 'nothing but blue and black');
    const headings = await canvasPixels(page, STATUS, 0, 205, 200, 15);
    assert.ok(count(headings, BLUE) > 40, 'the player list headings');
    assert.deepEqual(problems, []);
    await page.close();
  });

test('Step, Start/Stop, Reset, Options, Graphs and the details of a player', async () => {
  // A run that cannot end by itself while the test looks at it running: no player can match so
  // long a fitness string in the years it watches.
  const { page, problems } = await openKestravin(`?FitString=${'kestravin'.repeat(6)}&MaxGen=1000000`);
  const list = `${MAIN} .list`;
  assert.equal((await listRows(page, list)).count, 200, 'the founders');

  const yearLine = () => canvasPixels(page, STATUS, 0, 0, 95, 15);
  const year0 = await yearLine();
  await press(page, MAIN, 'Step');
  assert.notDeepEqual(await yearLine(), year0, 'a year later');
  assert.ok((await listRows(page, list)).count > 0, 'the players after the year');

  // Running, the list is empty while the years go by; Stop answers at once and fills it
  // again. The page shows what a click changed at the next animation frame, so the list is
  // looked at once a frame has shown a later year.
  await (await button(page, MAIN, 'Start/Stop')).click();
  assert.equal(await page.$eval('html', (h) => h.dataset.state), 'busy');
  const started = await yearLine();
  await page.waitForFunction((canvas, before) => document.querySelector(canvas).getContext('2d')
    .getImageData(0, 0, 95, 15).data.some((v, i) => v !== before[i]), {}, STATUS, started);
  assert.equal(await page.$eval('html', (h) => h.dataset.state), 'busy', 'still running');
  assert.equal((await listRows(page, list)).count, 0);
  await press(page, MAIN, 'Start/Stop');
  assert.ok((await listRows(page, list)).count > 0);

  await press(page, MAIN, 'Reset');
  assert.deepEqual(await yearLine(), year0, 'the start year again');
  assert.equal((await listRows(page, list)).count, 200);

  // Options: a team of 30 for 3 years; Ok starts it, Start runs it to its time limit.
  assert.equal(await visible(page, OPTIONS), false);
  await press(page, MAIN, 'Options');
  assert.equal(await visible(page, OPTIONS), true);
  await retype(page, TEAM_SIZE, '30');
  await retype(page, MAX_GEN, '3');
  await press(page, OPTIONS, 'Ok');
  assert.equal(await visible(page, OPTIONS), false);
  assert.equal((await listRows(page, list)).count, 30);
  await press(page, MAIN, 'Start/Stop');
  const end = await canvasPixels(page, STATUS, 5, 100, 300, 17);
  assert.ok(count(end, [255, 0, 0, 255]) > 20, 'the time limit, in red');

  // Graphs: the population's curve; another graph picked in the list draws another picture.
  await press(page, MAIN, 'Graphs');
  assert.equal(await visible(page, GRAPH), true);
  const population = await canvasPixels(page, GRAPH_CANVAS, 5, 5, 440, 340);
  assert.ok(count(population, CURVE) > 0, 'the curve');
  assert.ok(count(population, BLUE) > 300, 'axes and texts');
  const graphList = `${GRAPH} .list`;
  assert.deepEqual((await listRows(page, graphList)).selected, [2]);
  await page.focus(graphList);
  await page.keyboard.press('ArrowDown');
  await settled(page);
  assert.deepEqual((await listRows(page, graphList)).selected, [3]);
  assert.notDeepEqual(await canvasPixels(page, GRAPH_CANVAS, 5, 5, 440, 340), population);
  await press(page, GRAPH, 'Ok');
  assert.equal(await visible(page, GRAPH), false);

  // A player picked in the list: its details on the panel below.
  assert.equal(count(await canvasPixels(page, DETAILS, 0, 0, 398, 148), BLUE), 0);
  await page.click(`${list} .row`);
  await settled(page);
  assert.deepEqual((await listRows(page, list)).selected, [0]);
  assert.ok(count(await canvasPixels(page, DETAILS, 0, 0, 398, 148), BLUE) > 300);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a seeded run\'s report downloads byte for byte as kestravin-sim writes it', async () => {
  const seed = 4242;
  const { page, problems } = await openKestravin(`?seed=${seed}`);
  const downloads = await captureDownloads(site.browser);
  const work = await mkdtemp(path.join(os.tmpdir(), 'kestravin-page-'));
  try {
    await press(page, MAIN, 'Options');
    await retype(page, TEAM_SIZE, '60');
    await retype(page, MAX_GEN, '40');
    await page.click(`${OPTIONS} .check input`);
    await press(page, OPTIONS, 'Ok');
    await press(page, MAIN, 'Start/Stop');
    const report = await downloads.next(30000);
    assert.equal(report.name, 'generation 0.txt');

    const want = simReport(work, seed, { TeamSize: 60, MaxGen: 40 });
    assert.ok(want.includes('\r\n'), 'CR LF line ends');
    assert.equal(report.text.length, want.length);
    assert.ok(report.text === want, 'the same bytes');
  } finally {
    await downloads.close();
    await rm(work, { recursive: true, force: true });
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// The right-click menus: the run's seed, Fast by its key, and the graph's picture and data as
// downloads, the data as kestravin-sim writes its history.
test('the context menus: the seed, Fast, and the graph saved as a picture and as data',
  async () => {
    const seed = 2024;
    const { page, problems } = await openKestravin(`?seed=${seed}`);
    const downloads = await captureDownloads(site.browser);
    const work = await mkdtemp(path.join(os.tmpdir(), 'kestravin-page-'));
    const menu = async (canvas) => {
      await page.click(canvas, { button: 'right' });
      await page.waitForSelector('.menu');
      return page.$$eval('.menu .entry', (es) => es.map((e) => ({
        text: e.querySelector('.text').textContent, key: e.querySelector('.key').textContent,
        checked: e.getAttribute('aria-checked') === 'true', enabled: !e.disabled })));
    };
    const choose = async (text) => {
      await (await page.evaluateHandle((t) => [...document.querySelectorAll('.menu .entry')]
        .find((e) => e.querySelector('.text').textContent === t), text)).click();
      await settled(page);
    };
    try {
      const main = await menu(STATUS);
      assert.deepEqual(main.slice(0, 3).map((e) => e.text),
        [`Seed of this run: ${seed} (copy)`, 'Reset with this seed', 'Fast']);
      assert.equal(main[2].key, 'F');
      assert.equal(main[2].checked, false);
      assert.equal(main.find((e) => e.text === 'Speed: one year per pass').checked, true);
      assert.equal(main.find((e) => e.text === 'Slower').key, '-');
      await page.keyboard.press('Escape');
      assert.equal(await page.$('.menu'), null, 'Escape closes the menu');

      // The - key slows the run down and a note says so; + goes back.
      await page.focus(`${MAIN} .list`);
      await page.keyboard.press('-');
      await settled(page);
      assert.equal(await page.$eval('.note', (n) => n.textContent), 'Speed: 500 years a second');
      assert.equal((await menu(STATUS)).find((e) => e.text === 'Speed: 500 years a second').checked,
        true);
      await page.keyboard.press('Escape');
      await page.focus(`${MAIN} .list`);
      await page.keyboard.press('+');
      await settled(page);
      assert.equal(await page.$eval('.note', (n) => n.textContent), 'Speed: one year per pass');

      await page.focus(`${MAIN} .list`);
      await page.keyboard.press('f');
      assert.equal((await menu(STATUS))[2].checked, true, 'F turns Fast on');
      await choose('Fast');
      assert.equal((await menu(STATUS))[2].checked, false);
      await page.keyboard.press('Escape');

      for (let k = 0; k < 5; ++k) await press(page, MAIN, 'Step');
      await press(page, MAIN, 'Graphs');
      const graph = await menu(GRAPH_CANVAS);
      assert.deepEqual(graph.slice(0, 2).map((e) => [e.text, e.key]),
        [['Save picture...', 'Ctrl+S'], ['Save data...', 'Ctrl+Shift+S']]);
      await choose('Save picture...');
      const picture = await downloads.next();
      assert.equal(picture.name, 'graph.png');
      assert.ok(picture.text.startsWith('\x89PNG\r\n\x1a\n'));
      assert.ok(picture.text.length > 440 * 340 * 3, 'every pixel stored');

      await saveGraphData(page);
      const data = await downloads.next();
      assert.equal(data.name, 'history.csv');
      const lines = data.text.trimEnd().split(/\r?\n/);
      assert.equal(lines.length, 1 + 6, 'the heading and years 0 to 5');
      const sim = simRun(work, seed, {}, ['--csv']).csv;
      assert.ok(sim.startsWith(data.text), 'the simulator\'s history, as far as the run went');
    } finally {
      await downloads.close();
      await rm(work, { recursive: true, force: true });
    }
    assert.deepEqual(problems, []);
    await page.close();
  });

// Ctrl+Shift+S in the graph window: its data, downloaded.
async function saveGraphData(page) {
  await page.focus(`${GRAPH} .list`);
  await page.keyboard.down('Control');
  await page.keyboard.down('Shift');
  await page.keyboard.press('S');
  await page.keyboard.up('Shift');
  await page.keyboard.up('Control');
}

// Years a second of a run at speed 10 over four seconds, read from the graph's data, and the
// share of the time the page's thread is busy meanwhile.
async function paceOnThePage() {
  const { page, problems } = await openKestravin(
    `?seed=7&speed=10&FitString=${'kestravin'.repeat(6)}&MaxGen=1000000`);
  const downloads = await captureDownloads(site.browser);
  try {
    const startStop = await button(page, MAIN, 'Start/Stop');
    await startStop.click();
    const started = performance.now();
    // One session for both readings: its counters start when it is enabled.
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    const metrics = async () => Object.fromEntries(
      (await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const before = await metrics();
    await new Promise((resolve) => setTimeout(resolve, 4000));
    const after = await metrics();
    await session.detach();
    await startStop.click();
    const seconds = (performance.now() - started) / 1000;
    // The page's main thread: every task it ran (script, style, layout, painting), and the
    // program's script alone.
    const busy = (after.TaskDuration - before.TaskDuration) / 4;
    const script = (after.ScriptDuration - before.ScriptDuration) / 4;
    await settled(page);
    await press(page, MAIN, 'Graphs');
    await saveGraphData(page);
    const data = await downloads.next();
    const years = data.text.trimEnd().split(/\r?\n/).length - 2;  // the heading and year 0
    console.log(`speed 10: ${years} years in ${seconds.toFixed(2)} s, ` +
      `the page's thread busy ${(100 * busy).toFixed(2)} % of the time, ` +
      `its script ${(100 * script).toFixed(2)} %`);
    // Far from a thread that polls (a busy machine lengthens every task it does run).
    assert.ok(busy < 0.10, `the page's thread busy ${100 * busy} % of the time at speed 10`);
    assert.deepEqual(problems, []);
    return years / seconds;
  } finally {
    await downloads.close();
    await page.close();
  }
}

test('a run at 10 years a second keeps its pace on the page', async () => {
  // A paced run that stops by itself shows as too few years.
  const pace = await paceOnThePage();
  assert.ok(pace >= 9 && pace <= 11, `${pace} years a second`);
});

// The run's report as kestravin-sim writes it, for the built-in constants with some changed.
function simReport(work, seed, changes) {
  return simRun(work, seed, changes, ['--report']).report;
}

// kestravin-sim's outputs (--report, --csv) for the built-in constants with some changed.
function simRun(work, seed, changes, outputs) {
  let text = readFileSync(path.join(source, 'data/consts.txt'), 'latin1');
  for (const [name, value] of Object.entries(changes)) {
    text = text.replace(new RegExp(`^${name}: .*$`, 'm'), `${name}: ${value}`);
  }
  const consts = path.join(work, 'consts.txt');
  writeFileSync(consts, text, 'latin1');
  const files = { '--report': path.join(work, 'expected.txt'), '--csv': path.join(work, 'expected.csv') };
  const sim = process.env.KESTRAVIN_SIM
    ? [process.env.KESTRAVIN_SIM]
    : [process.execPath, process.env.KESTRAVIN_SIM_WASM];
  execFileSync(sim[0], [...sim.slice(1), '--consts', consts, '--seed', String(seed),
    ...outputs.flatMap((o) => [o, files[o]])], { stdio: 'ignore' });
  return {
    report: outputs.includes('--report') ? readFileSync(files['--report'], 'latin1') : '',
    csv: outputs.includes('--csv') ? readFileSync(files['--csv'], 'latin1') : '',
  };
}

// Answers the next message box with its button `choice`; its text. A box once answered is
// marked, so that the next call waits for a box of its own.
async function answer(page, choice) {
  const box = await page.waitForSelector('dialog.message[open]:not([data-answered])');
  const text = await box.evaluate((d) => {
    d.dataset.answered = 'yes';
    return d.textContent;
  });
  const chosen = await box.evaluateHandle((d, c) => [...d.querySelectorAll('button')]
    .find((b) => b.textContent === c), choice);
  assert.ok(chosen.asElement(), `no button "${choice}" in the box "${text}"`);
  await chosen.click();
  return text;
}

test('a report that would pass its limit asks first, and ends on a whole year', async () => {
  const seed = 99;
  const limit = 12000;
  const { page, problems } = await openKestravin(`?seed=${seed}&reportLimit=${limit}`);
  const downloads = await captureDownloads(site.browser);
  const work = await mkdtemp(path.join(os.tmpdir(), 'kestravin-page-'));
  try {
    await press(page, MAIN, 'Options');
    await retype(page, TEAM_SIZE, '25');
    await retype(page, MAX_GEN, '200');
    await page.click(`${OPTIONS} .check input`);
    await press(page, OPTIONS, 'Ok');
    await (await button(page, MAIN, 'Start/Stop')).click();
    const first = await answer(page, 'OK');
    assert.match(first, /generation 0\.txt would pass 12 kB/);
    await answer(page, 'Cancel');
    const report = await downloads.next(30000);
    assert.equal(report.name, 'generation 0.txt');
    await settled(page);

    const whole = simReport(work, seed, { TeamSize: 25, MaxGen: 200 });
    const end = '\r\n*******************************\r\n\r\n';
    assert.ok(report.text.length > limit && report.text.length <= 2 * limit + 1000);
    assert.ok(whole.startsWith(report.text), 'the simulator\'s report, cut short');
    assert.ok(report.text.endsWith(end), 'on a whole year');
    const next = whole.indexOf(end, report.text.length) + end.length;
    assert.ok(next > report.text.length, 'the next year is left out');
  } finally {
    await downloads.close();
    await rm(work, { recursive: true, force: true });
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// Save run... downloads the run file; Open run... takes it back through the browser's file
// picker, and the run is back paused at the saved year, its players as they were, Step going
// on as the saved run did. A file that is no run file is refused with a message, and the
// run shown stays.
test('a run saved from the page opens again through the file picker', async () => {
  const { page, problems } = await openKestravin('?seed=77');
  const downloads = await captureDownloads(site.browser);
  const work = await mkdtemp(path.join(os.tmpdir(), 'kestravin-page-'));
  const list = `${MAIN} .list`;
  const yearLine = () => canvasPixels(page, STATUS, 0, 0, 95, 15);
  const choose = async (text) => {
    await page.click(STATUS, { button: 'right' });
    await page.waitForSelector('.menu');
    await (await page.evaluateHandle((t) => [...document.querySelectorAll('.menu .entry')]
      .find((e) => e.querySelector('.text').textContent === t), text)).click();
    await settled(page);
  };
  const open = async (file) => {
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }),
      choose('Open run...')]);
    await chooser.accept([file]);
  };
  try {
    for (let k = 0; k < 4; ++k) await press(page, MAIN, 'Step');
    const savedYear = await yearLine();
    const savedRows = await listRows(page, list);
    await choose('Save run...');
    const saved = await downloads.next();
    assert.equal(saved.name, 'kestravin.run');
    assert.ok(saved.text.startsWith('KESTRAVIN-RUN\r\n\x1a\x02\0\0\0'), 'a run file, version 2');
    const runFile = path.join(work, 'kestravin.run');
    writeFileSync(runFile, saved.text, 'latin1');
    await press(page, MAIN, 'Step');
    const nextYear = await yearLine();
    const nextRows = await listRows(page, list);
    await press(page, MAIN, 'Step');
    assert.notDeepEqual(await yearLine(), nextYear);

    await open(runFile);
    // The file is read, then handed to the program: wait for the year it shows.
    await page.waitForFunction((canvas, want) => document.querySelector(canvas).getContext('2d')
      .getImageData(0, 0, 95, 15).data.every((v, i) => v === want[i]), { timeout: 10000 },
    STATUS, savedYear);
    await settled(page);
    assert.equal(await page.$eval('html', (h) => h.dataset.state), 'idle', 'paused');
    assert.deepEqual(await listRows(page, list), savedRows);
    await press(page, MAIN, 'Step');
    assert.deepEqual(await yearLine(), nextYear, 'the year after, as the saved run had it');
    assert.deepEqual(await listRows(page, list), nextRows);

    const badFile = path.join(work, 'bad.run');
    writeFileSync(badFile, 'Mutation: 20\n', 'latin1');
    await open(badFile);
    const message = await answer(page, 'OK');
    assert.match(message, /This is not a Kestravin run file\./);
    await settled(page);
    assert.deepEqual(await yearLine(), nextYear, 'the run shown stays');
    assert.deepEqual((await listRows(page, list)).shown, nextRows.shown);
    const cut = path.join(work, 'cut.run');
    writeFileSync(cut, saved.text.slice(0, 100), 'latin1');
    await open(cut);
    assert.match(await answer(page, 'OK'), /The run file is cut short/);
    await settled(page);
    assert.deepEqual(await yearLine(), nextYear);
  } finally {
    await downloads.close();
    await rm(work, { recursive: true, force: true });
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// Constants files beside the windows: one with problems is not used and its message, however
// long, stays within the window with OK in view; the fields are saved as a constants file.
// The address's fitness string of characters of more than one byte is named.
test('constants files: a bad one changes nothing, the fields save as one', async () => {
  const { page, problems } = await openKestravin('?seed=5');
  const downloads = await captureDownloads(site.browser);
  const work = await mkdtemp(path.join(os.tmpdir(), 'kestravin-page-'));
  try {
    const seed = await page.$eval('#seed', (e) => e.textContent);
    const binary = Buffer.alloc(20000);
    for (let k = 0; k < binary.length; ++k) binary[k] = (k * 37) % 256;
    const file = path.join(work, 'binary.txt');
    writeFileSync(file, binary);
    await (await page.$('input[data-action=open-constants]')).uploadFile(file);
    const box = await page.waitForSelector('dialog.message[open]:not([data-answered])');
    const fits = await box.evaluate((d) => {
      const r = d.getBoundingClientRect();
      const ok = [...d.querySelectorAll('button')].find((b) => b.textContent === 'OK')
        .getBoundingClientRect();
      const text = d.querySelector('p');
      return { inside: r.top >= 0 && r.bottom <= innerHeight, okInView: ok.bottom <= innerHeight
        && ok.height > 0, scrolls: text.scrollHeight > text.clientHeight };
    });
    assert.deepEqual(fits, { inside: true, okInView: true, scrolls: true });
    const said = await answer(page, 'OK');
    assert.match(said, /binary\.txt: this constants file is not used/);
    await settled(page);
    assert.equal(await page.$eval('#seed', (e) => e.textContent), seed, 'the run goes on');

    await press(page, MAIN, 'Options');
    await retype(page, TEAM_SIZE, '60');
    await (await page.$('button[data-action=save-constants]')).click();
    const saved = await downloads.next(30000);
    assert.equal(saved.name, 'consts.txt');
    assert.match(saved.text, /^Mutation: -?\d+\nMutationDiv: \d+\nTeamSize: 60\n/);
    assert.match(saved.text, /\nFitString: \S+\n$/);
  } finally {
    await downloads.close();
    await rm(work, { recursive: true, force: true });
  }
  assert.deepEqual(problems, []);
  await page.close();

  const wide = await openPage(site.browser);
  await wide.page.goto(`${site.url}index.html?fitString=a%E2%82%AC%F0%9F%98%80`);
  assert.match(await answer(wide.page, 'OK'), /U\+20AC U\+1F600/);
  await wide.page.close();
});

test('a paused page schedules nothing for three seconds', async () => {
  const { page, problems } = await openKestravin('', { watchScheduling: true });
  await press(page, MAIN, 'Step');
  const counts = await schedulingCounts(page);
  const metrics = await pageMetrics(page);
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const later = await schedulingCounts(page);
  const laterMetrics = await pageMetrics(page);
  assert.deepEqual(later, counts, 'timers, frames or tasks were asked for while paused');
  const ran = Object.values(counts).reduce((a, b) => a + b, 0);
  assert.ok(ran > 0, 'the watch saw the page schedule its work before');
  const scriptMs = (laterMetrics.ScriptDuration - metrics.ScriptDuration) * 1000;
  console.log(`paused 3 s: script ${scriptMs.toFixed(2)} ms`);
  assert.ok(scriptMs < 5, `the page ran ${scriptMs} ms of script while paused`);
  assert.deepEqual(problems, []);
  await page.close();
});

// The page at a phone's, a tablet's and a big screen's size: touch emulated on the phone.
async function openAt(width, height, touch = false, query = '') {
  const opened = await openPage(site.browser);
  await opened.page.setViewport({ width, height, hasTouch: touch, isMobile: touch });
  await opened.page.goto(`${site.url}index.html${query}`);
  await settled(opened.page);
  return opened;
}

// The controls of the shown windows whose boxes leave the view.
function outside(page) {
  return page.evaluate(() => [...document.querySelectorAll(
    '.window:not([hidden]) .control, .window:not([hidden]) .menu-button')]
    .filter((c) => c.offsetParent)
    .map((c) => ({ c, box: c.getBoundingClientRect() }))
    .filter(({ box }) => box.left < 0 || box.top < 0 || box.right > innerWidth ||
      box.bottom > innerHeight)
    .map(({ c }) => c.textContent || c.getAttribute('aria-label') || c.className));
}

function box(page, selector) {
  return page.$eval(selector, (e) => {
    const b = e.getBoundingClientRect();
    return { left: b.left, top: b.top, right: b.right, bottom: b.bottom, width: b.width };
  });
}

test('the windows fit a phone, a tablet and a big screen, every control in view', async () => {
  for (const [width, height, touch] of [[360, 640, true], [390, 844, true], [1024, 768, false],
    [1920, 1080, false]]) {
    const at = `${width} x ${height}`;
    const { page, problems } = await openAt(width, height, touch);
    assert.deepEqual(await outside(page), [], `main window at ${at}`);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width,
      `no panning sideways at ${at}`);
    await press(page, MAIN, 'Graphs');
    assert.deepEqual(await outside(page), [], `graph window at ${at}`);
    await press(page, GRAPH, 'Ok');
    await press(page, MAIN, 'Options');
    assert.deepEqual(await outside(page), [], `options window at ${at}`);
    await press(page, OPTIONS, 'Cancel');
    const main = await box(page, MAIN);
    if (width <= 390) assert.ok(main.width < width, `the main window scaled down at ${at}`);
    if (width === 1920) {
      assert.ok(Math.abs(main.width - 750) < 2, `scaled up 1.5 times: ${main.width}`);
      await press(page, MAIN, 'Graphs');
      const graph = await box(page, GRAPH);
      assert.ok(graph.left >= main.right, 'the graph window beside the main window');
    }
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test('touch: a long press or the menu button opens a menu, a caption drags its window',
  async () => {
    const { page, problems } = await openAt(390, 844, true, '?seed=77');
    const menuTexts = () => page.$$eval('.menu .entry .text', (es) => es.map((e) => e.textContent));
    const status = await box(page, STATUS);
    const x = status.left + 100, y = status.top + 40;
    // A short tap opens nothing; half a second does.
    await page.touchscreen.touchStart(x, y);
    await page.touchscreen.touchEnd();
    assert.equal(await page.$('.menu'), null, 'a tap');
    await page.touchscreen.touchStart(x, y);
    await page.waitForSelector('.menu', { timeout: 2000 });
    await page.touchscreen.touchEnd();
    assert.equal((await menuTexts())[0], 'Seed of this run: 77 (copy)');
    await page.keyboard.press('Escape');

    const button = `${MAIN} .menu-button`;
    assert.ok(await page.$eval(button, (b) => b.offsetWidth > 0), 'a menu button shows');
    await page.tap(button);
    await page.waitForSelector('.menu');
    assert.equal((await menuTexts())[0], 'Seed of this run: 77 (copy)');
    await page.keyboard.press('Escape');

    // A finger on the caption moves the window with it.
    const before = await box(page, MAIN);
    const caption = await box(page, `${MAIN} .caption`);
    await page.touchscreen.touchStart(caption.left + 40, caption.top + 8);
    await page.touchscreen.touchMove(caption.left + 40, caption.top + 108);
    await page.touchscreen.touchEnd();
    const after = await box(page, MAIN);
    assert.ok(Math.abs(after.top - before.top - 100) < 3, `moved ${after.top - before.top}`);
    assert.equal(await page.$('.menu'), null, 'a drag opens no menu');
    assert.deepEqual(problems, []);
    await page.close();
  });

test('a mouse drags a window by its caption', async () => {
  const { page, problems } = await openAt(1024, 768);
  await press(page, MAIN, 'Graphs');
  const before = await box(page, GRAPH);
  const caption = await box(page, `${GRAPH} .caption`);
  await page.mouse.move(caption.left + 60, caption.top + 8);
  await page.mouse.down();
  await page.mouse.move(caption.left + 160, caption.top + 48, { steps: 4 });
  await page.mouse.up();
  const after = await box(page, GRAPH);
  assert.ok(Math.abs(after.left - before.left - 100) < 3, `moved ${after.left - before.left}`);
  assert.ok(Math.abs(after.top - before.top - 40) < 3);
  assert.deepEqual(problems, []);
  await page.close();
});

test('keyboard and assistive technology: Tab order, focus mark, names, regions, live text',
  async () => {
    const { page, problems } = await openKestravin('?seed=5');
    await press(page, MAIN, 'Options');
    const names = [];
    (function walk(node) {
      names.push(`${node.role}:${node.name}`);
      (node.children ?? []).forEach(walk);
    })(await page.accessibility.snapshot());
    for (const name of ['region:Kestravin', 'region:Options', 'textbox:FitString',
      'textbox:Team Size', 'textbox:Mutation, second field', 'checkbox:Output to File',
      'button:Open constants file…']) {
      assert.ok(names.includes(name), `${name} in ${names.join(', ')}`);
    }
    await press(page, OPTIONS, 'Cancel');
    const live = (window) => page.$eval(`${window} > .spoken`,
      (s) => ({ live: s.getAttribute('aria-live'), text: s.textContent }));
    assert.equal((await live(MAIN)).live, 'polite');
    assert.match((await live(MAIN)).text, /^Year: 2000 .*\nFitness String: .*\nTotal Pop: \d+/);
    await press(page, MAIN, 'Step');
    assert.match((await live(MAIN)).text, /^Year: 2001 /, 'at once when a step ends');
    const snapshot = JSON.stringify(await page.accessibility.snapshot());
    assert.ok(snapshot.includes('Year: 2001'), 'the live text in the accessibility tree');
    await press(page, MAIN, 'Graphs');
    assert.match((await live(GRAPH)).text, /^Total Population: \d+$/);
    await press(page, GRAPH, 'Ok');
    // The player list and the graph list: list boxes named for screen readers, their rows
    // options, the selected one the active descendant (what a screen reader says): after the
    // step, a click on a row, then the arrow key.
    const listBox = async (name) => {
      const list = await page.$(`.list[aria-label="${name}"]`);
      assert.ok(list, `a list named ${name}`);
      const tree = await page.accessibility.snapshot({ root: list, interestingOnly: false });
      const options = [];
      (function walk(node) {
        if (node.role === 'option') options.push(node);
        (node.children ?? []).forEach(walk);
      })(tree);
      const active = await list.evaluate((l) => document.getElementById(l.getAttribute('aria-activedescendant'))?.getAttribute('aria-label'));
      return { role: tree.role, name: tree.name, options, selected: options.filter((o) => o.selected).map((o) => o.name), active };
    };
    await (await page.$(`${MAIN} .list .row:nth-child(3)`)).click();
    await settled(page);
    const players = await listBox('Players');
    assert.equal(players.role, 'listbox');
    assert.ok(players.options.length >= 3, `${players.options.length} options`);
    assert.equal(players.selected.length, 1, JSON.stringify(players.selected));
    assert.match(players.selected[0], /^\d+ \d+ [a-z ]+$/, 'the row read as its ID, fitness and chromosome');
    assert.equal(players.active, players.selected[0]);
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Players');
    await page.keyboard.press('ArrowDown');
    await settled(page);
    const next = await listBox('Players');
    assert.notEqual(next.active, players.active, 'the active descendant follows the selection');
    assert.deepEqual(next.selected, [next.active]);
    await press(page, MAIN, 'Graphs');
    const graphs = await listBox('Graphs');
    assert.equal(graphs.role, 'listbox');
    assert.deepEqual(graphs.selected, ['Graph Total Population']);
    assert.equal(graphs.active, 'Graph Total Population');
    await press(page, GRAPH, 'Ok');

    // Tab: the fields in the order the window reads, then its buttons; the page's own buttons.
    await press(page, MAIN, 'Options');
    await page.focus(`${OPTIONS} input.edit`);
    const order = [];
    for (let i = 0; i < 17; ++i) {
      order.push(await page.evaluate(() => document.activeElement.getAttribute('aria-label') ||
        document.activeElement.closest('label')?.textContent || document.activeElement.textContent));
      await page.keyboard.press('Tab');
    }
    assert.deepEqual(order.slice(12), ['Start Year', 'Max Pop', 'Output to File', 'Ok', 'Cancel']);
    // Escape is Cancel, Enter is Ok.
    await retype(page, TEAM_SIZE, '9');
    await page.keyboard.press('Escape');
    await settled(page);
    assert.equal(await visible(page, OPTIONS), false, 'Escape');
    await press(page, MAIN, 'Options');
    await retype(page, TEAM_SIZE, '9');
    await page.keyboard.press('Enter');
    await settled(page);
    assert.equal(await visible(page, OPTIONS), false, 'Enter');
    assert.equal((await listRows(page, `${MAIN} .list`)).count, 9, 'a run of nine players');

    await page.focus('[data-action=copy-link]');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Open constants file…');
    // The focus mark: two pixels of yellow around the focused button.
    await page.focus(`${MAIN} .button`);
    await page.keyboard.press('Tab');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const focused = await box(page, `${MAIN} .button`);
    const shot = await page.screenshot({ encoding: 'base64', clip: { x: focused.left - 4,
      y: focused.top - 4, width: focused.width + 8, height: focused.bottom - focused.top + 8 } });
    const yellow = await page.evaluate(async (data) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const px = context.getImageData(0, 0, image.width, image.height).data;
      let n = 0;
      for (let i = 0; i < px.length; i += 4) if (px[i] > 200 && px[i + 1] > 180 && px[i + 2] < 80) n += 1;
      return { n, w: image.width, h: image.height };
    }, shot);
    assert.ok(yellow.n >= 2 * (yellow.w + yellow.h), `${yellow.n} yellow pixels`);
    assert.deepEqual(problems, []);
    await page.close();
  });
