// The web page's look in headless Chromium: its windows' canvases hold the screen's pixel
// ratio times the zoom in pixels (sharp beside the page's own text), zoomed windows are laid
// out larger, and high contrast draws the panels at least 7:1 against black.
//   KESTRAVIN_WEB_PAGE=build/wasm/web node tests/web/look.test.mjs
// KESTRAVIN_SHOTS names a folder to keep screenshots in (not for the tests' use).
// (exit code 77: skipped, for want of the built page or of Chromium)
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { chromiumPath, launchChromium, openPage } from './browser.mjs';
import { startServer } from '../../tools/serve.mjs';

const pageFolder = process.env.KESTRAVIN_WEB_PAGE ?? '';
if (!existsSync(path.join(pageFolder, 'index.html')) || !chromiumPath()) {
  console.log('skipped: no built page in KESTRAVIN_WEB_PAGE, or no Chromium');
  process.exit(77);
}

const MAIN = '.window[data-class=MAINCLASS]';
const STATUS = `${MAIN} > .client > canvas`;

let chromium;
let server;
let url;
before(async () => {
  ({ server, url } = await startServer(pageFolder, 0));
  chromium = await launchChromium();
});
after(async () => {
  await chromium?.close();
  server?.close();
});

async function openAt(query, ratio) {
  const opened = await openPage(chromium.browser);
  await opened.page.setViewport({ width: 1280, height: 1100, deviceScaleFactor: ratio });
  await opened.page.goto(`${url}index.html${query}`);
  await opened.page.waitForSelector('html[data-state=idle]', { timeout: 30000 });
  return opened;
}

// Every canvas's pixels against its size on the page.
function canvasSizes(page) {
  return page.$$eval('canvas', (all) => all.filter((c) => c.style.width).map((c) => ({
    width: c.width, height: c.height,
    cssWidth: parseFloat(c.style.width), cssHeight: parseFloat(c.style.height),
  })));
}

// The contrast against black of a colour (WCAG's relative luminance).
function contrastOnBlack(r, g, b) {
  const lin = (v) => { const s = v / 255; return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4; };
  return (0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b) + 0.05) / 0.05;
}

for (const ratio of [1, 2, 3]) {
  for (const zoom of [1, 2]) {
    test(`canvases hold ${ratio} x ${zoom} pixels to a pixel of the page`, async () => {
      const { page, problems } = await openAt(zoom === 1 ? '' : `?zoom=${zoom}`, ratio);
      assert.equal(await page.evaluate(() => devicePixelRatio), ratio);
      const sizes = await canvasSizes(page);
      assert.ok(sizes.length >= 4, 'the windows\' canvases');
      for (const s of sizes) {
        assert.equal(s.width, Math.round(s.cssWidth * ratio * zoom), JSON.stringify(s));
        assert.equal(s.height, Math.round(s.cssHeight * ratio * zoom), JSON.stringify(s));
      }
      // The main window is laid out `zoom` times as large on the page, times the scale that
      // fits the windows to the browser's width (up to 1.5 unzoomed, never up when zoomed).
      const box = await page.$eval(MAIN, (m) => m.getBoundingClientRect().width);
      const fit = await page.$eval('#screen', (s) => new DOMMatrix(getComputedStyle(s).transform).a);
      if (zoom > 1) assert.ok(fit <= 1, `zoomed windows scaled up by ${fit}`);
      assert.ok(Math.abs(box - 500 * zoom * fit) <= 2 * zoom, `main window ${box} wide`);
      // The text is drawn at the larger size: the first line's ink is as many rows higher.
      const rows = await page.$eval(STATUS, (c) => {
        const data = c.getContext('2d').getImageData(0, 0, c.width, Math.round(c.width * 14 / 498)).data;
        let count = 0;
        for (let y = 0; y * c.width * 4 < data.length; ++y) {
          for (let x = 0; x < c.width * 95 / 498; ++x) {
            if (data[(y * c.width + x) * 4 + 2] > 0) { ++count; break; }
          }
        }
        return count;
      });
      assert.ok(rows >= 9 * ratio * zoom, `${rows} rows of text`);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
}

test('high contrast at 2x: text, curves and marks at least 7:1 against black', async () => {
  const { page, problems } = await openAt('?zoom=2&contrast=high&seed=5', 2);
  // A run for a while, then its graph.
  const click = (window, text) => page.evaluate((w, t) => [...document.querySelectorAll(`${w} button`)]
    .find((b) => b.textContent === t).click(), window, text);
  await click(MAIN, 'Start/Stop');
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await click(MAIN, 'Start/Stop');
  await click(MAIN, 'Graphs');
  await page.waitForSelector('html[data-state=idle]');
  await new Promise((resolve) => setTimeout(resolve, 300));
  const colours = await page.$$eval('canvas', (all) => {
    const seen = new Set();
    for (const c of all) {
      if (!c.width || !c.height) continue;
      const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] || data[i + 1] || data[i + 2]) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
    }
    return [...seen];
  });
  assert.ok(colours.length >= 2, 'the panels drew something');
  for (const c of colours) {
    const [r, g, b] = [c >> 16, (c >> 8) & 255, c & 255];
    assert.ok(contrastOnBlack(r, g, b) >= 7, `rgb(${r},${g},${b}) is ${contrastOnBlack(r, g, b).toFixed(2)}:1`);
  }
  if (process.env.KESTRAVIN_SHOTS) {
    await page.screenshot({ path: path.join(process.env.KESTRAVIN_SHOTS, 'page-zoom2-contrast.png') });
  }
  assert.deepEqual(problems, []);
  await page.close();
});
