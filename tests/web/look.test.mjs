// The web page's look in headless Chromium: its windows' canvases hold the screen's pixel
// ratio times the zoom times the fit to the browser in pixels (sharp beside the page's own
// text, on a big screen too), zoomed windows are laid out larger, menus and notes with them,
// and high contrast draws the panels at least 7:1 against black.
//   KESTRAVIN_WEB_PAGE=build/wasm/web node tests/web/look.test.mjs
// KESTRAVIN_SHOTS names a folder to keep screenshots in (not for the tests' use).
// (exit code 77: skipped, for want of the built page or of Chromium)
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { openPage, servePageForTests } from './browser.mjs';

const site = servePageForTests();

const MAIN = '.window[data-class=MAINCLASS]';
const STATUS = `${MAIN} > .client > canvas`;

async function openAt(query, ratio, width = 1280, height = 1100, touch = false) {
  const opened = await openPage(site.browser);
  await opened.page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch });
  await opened.page.goto(`${site.url}index.html${query}`);
  await opened.page.waitForSelector('html[data-state=idle]', { timeout: 30000 });
  return opened;
}

// Every canvas's pixels against its size on the page and its box on the screen.
function canvasSizes(page) {
  return page.$$eval('canvas', (all) => all.filter((c) => c.style.width).map((c) => ({
    width: c.width, height: c.height,
    cssWidth: parseFloat(c.style.width), cssHeight: parseFloat(c.style.height),
    shownWidth: c.getBoundingClientRect().width, shownHeight: c.getBoundingClientRect().height,
  })));
}

// The scale that fits the windows to the browser.
function fitOf(page) {
  return page.$eval('#screen', (s) => new DOMMatrix(getComputedStyle(s).transform).a);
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
      // The main window is laid out `zoom` times as large on the page, times the scale that
      // fits the windows to the browser's width (up to 1.5 unzoomed, never up when zoomed).
      const fit = await fitOf(page);
      const sizes = await canvasSizes(page);
      assert.ok(sizes.length >= 4, 'the windows\' canvases');
      for (const s of sizes) {
        assert.ok(Math.abs(s.width - s.cssWidth * ratio * zoom * fit) <= 1, JSON.stringify(s));
        assert.ok(Math.abs(s.height - s.cssHeight * ratio * zoom * fit) <= 1, JSON.stringify(s));
      }
      const box = await page.$eval(MAIN, (m) => m.getBoundingClientRect().width);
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
      assert.ok(rows >= 9 * ratio * zoom * fit, `${rows} rows of text`);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
}

// The screen's pixels over the top left of a canvas (a screenshot of that part of its box)
// against the canvas's own pixels there: the share of the lit ones that agree, tile by tile at
// the best offset of up to two pixels either way (the page lays the canvas out on its own
// whole pixels, so one enlarged by a fraction may show a row or column twice). A canvas
// stretched over its box shows its pixels further and further away, and agrees in few places.
async function shownAsDrawn(page, selector, part) {
  const box = await page.$eval(selector, (c) => {
    const b = c.getBoundingClientRect();
    return { x: Math.ceil(b.left), y: Math.ceil(b.top) };
  });
  const shot = await page.screenshot({ encoding: 'base64',
    clip: { x: box.x, y: box.y, width: part[0], height: part[1] } });
  return page.evaluate(async (sel, data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const w = image.width, h = image.height;
    const canvas = new OffscreenCanvas(w, h);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const shown = context.getImageData(0, 0, w, h).data;
    const cw = w + 4, drawn = document.querySelector(sel).getContext('2d').getImageData(0, 0, cw, h + 4).data;
    const tile = 10 * devicePixelRatio;
    let lit = 0, same = 0;
    for (let ty = 0; ty < h; ty += tile) {
      for (let tx = 0; tx < w; tx += tile) {
        let best = 0, count = 0;
        for (let dy = 0; dy <= 4; ++dy) {
          for (let dx = 0; dx <= 4; ++dx) {
            let n = 0, agree = 0;
            for (let y = ty; y < Math.min(h, ty + tile); ++y) {
              for (let x = tx; x < Math.min(w, tx + tile); ++x) {
                const i = (y * w + x) * 4, k = ((y + dy) * cw + x + dx) * 4;
                if (!(shown[i] + shown[i + 1] + shown[i + 2] + drawn[k] + drawn[k + 1] + drawn[k + 2])) continue;
                n += 1;
                agree += shown[i] === drawn[k] && shown[i + 1] === drawn[k + 1] && shown[i + 2] === drawn[k + 2];
              }
            }
            if (agree > best || !count) [best, count] = [agree, n];
          }
        }
        lit += count;
        same += best;
      }
    }
    return same / Math.max(lit, 1);
  }, selector, shot);
}

for (const [width, height] of [[1920, 1080], [1024, 768]]) {
  for (const ratio of [1, 2]) {
    test(`enlarged at ${width} x ${height}, ${ratio}x: each canvas holds the pixels it covers`,
      async () => {
        const { page, problems } = await openAt('?seed=5', ratio, width, height);
        // The first lines of the status panel as the screen shows them: the canvas's own
        // pixels, one to one, in text drawn at the larger size.
        const agree = await shownAsDrawn(page, STATUS, [200, 30]);
        assert.ok(agree > 0.8, `${(agree * 100).toFixed(1)}% of the screen's pixels as drawn`);
        await page.evaluate((m) => [...document.querySelectorAll(`${m} button`)]
          .find((b) => b.textContent === 'Graphs').click(), MAIN);
        await page.waitForSelector('html[data-state=idle]');
        const fit = await fitOf(page);
        assert.ok(fit > 1.3, `the windows scaled up by ${fit}`);
        const sizes = (await canvasSizes(page)).filter((s) => s.shownWidth > 0);
        assert.ok(sizes.length >= 4, 'the shown windows\' canvases');
        for (const s of sizes) {
          assert.ok(Math.abs(s.width - s.shownWidth * ratio) <= 1, JSON.stringify(s));
          assert.ok(Math.abs(s.height - s.shownHeight * ratio) <= 1, JSON.stringify(s));
        }
        if (process.env.KESTRAVIN_SHOTS) {
          await page.screenshot({ path: path.join(process.env.KESTRAVIN_SHOTS, `page-${width}-${ratio}x.png`) });
        }
        assert.deepEqual(problems, []);
        await page.close();
      });
  }
}

test('a resized browser: the windows fitted anew and drawn at the new size', async () => {
  const { page, problems } = await openAt('', 2, 1920, 1080);
  for (const [width, height] of [[1024, 768], [390, 844], [1920, 1080]]) {
    await page.setViewport({ width, height, deviceScaleFactor: 2 });
    await page.waitForFunction((m) => {
      const c = document.querySelector(m);
      return Math.abs(c.width - c.getBoundingClientRect().width * 2) <= 1;
    }, { timeout: 5000 }, STATUS);
    await page.waitForSelector('html[data-state=idle]');
    for (const s of (await canvasSizes(page)).filter((c) => c.shownWidth > 0)) {
      assert.ok(Math.abs(s.width - s.shownWidth * 2) <= 1, `${width} x ${height}: ${JSON.stringify(s)}`);
    }
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// The main window's menu opened by a right-click on its status panel, at a point of it (shares
// of its box); its box and an entry's text's height.
async function rightClickMenu(page, at = [0.2, 0.1]) {
  const panel = await page.$eval(STATUS, (c) => c.getBoundingClientRect().toJSON());
  await page.mouse.click(panel.left + panel.width * at[0], panel.top + panel.height * at[1], { button: 'right' });
  await page.waitForSelector('.menu');
  return page.$eval('.menu', (m) => ({ box: m.getBoundingClientRect().toJSON(),
    text: m.querySelector('.entry .text').getBoundingClientRect().height }));
}

function inView(page, box) {
  return page.evaluate((b) => b.left >= 0 && b.top >= 0 && b.right <= document.documentElement.clientWidth + 0.5 &&
    b.bottom <= document.documentElement.clientHeight + 0.5, box);
}

test('menus and notes at the windows\' size, and whole in the view', async () => {
  // The menu's text and the note's twice as high at twice the zoom, for the same fit.
  const sizes = {};
  for (const zoom of [1, 2]) {
    const { page, problems } = await openAt(zoom === 1 ? '' : `?zoom=${zoom}`, 1, 1400, 1300);
    const fit = await fitOf(page);
    const menu = await rightClickMenu(page);
    await page.$$eval('.menu .entry', (es) => es.find((e) => e.textContent.includes('Faster')).click());
    // Read as the note shows: it hides again after a second and a half.
    const note = await (await page.waitForFunction(() => {
      const shown = document.querySelector('.note:not([hidden])');
      return shown && shown.getBoundingClientRect().height;
    })).jsonValue();
    sizes[zoom] = { menu: menu.text / fit, note: note / fit };
    assert.deepEqual(problems, []);
    await page.close();
  }
  for (const part of ['menu', 'note']) {
    const ratio = sizes[2][part] / sizes[1][part];
    assert.ok(ratio > 1.8 && ratio < 2.2, `${part} text ${sizes[1][part]} then ${sizes[2][part]} high`);
  }

  // Fitted to a big screen, the menu is 1.5 times as large; near the view's bottom right
  // corner it opens left of and above the point, whole.
  {
    const { page, problems } = await openAt('', 1, 1920, 1080);
    const fit = await fitOf(page);
    const menu = await rightClickMenu(page, [0.95, 0.95]);
    assert.ok(Math.abs(menu.text / sizes[1].menu - fit) < 0.1, `menu text ${menu.text} high at ${fit}`);
    assert.ok(await inView(page, menu.box), JSON.stringify(menu.box));
    assert.deepEqual(problems, []);
    await page.close();
  }

  // A phone: the long-press menu stands whole in the view, its keys too, unzoomed and zoomed;
  // its text never smaller than the page's own (zoomed, larger, as far as the view allows).
  const phone = {};
  for (const query of ['', '?zoom=2']) {
    const { page, problems } = await openAt(query, 3, 390, 844, true);
    const panel = await page.$eval(STATUS, (c) => c.getBoundingClientRect().toJSON());
    await page.touchscreen.touchStart(panel.left + panel.width * 0.8, panel.top + 40);
    await page.waitForSelector('.menu', { timeout: 2000 });
    await page.touchscreen.touchEnd();
    const keys = await page.$$eval('.menu .entry .key', (ks) => ks.filter((k) => k.textContent)
      .map((k) => k.getBoundingClientRect().toJSON()));
    assert.ok(keys.length > 0, 'entries with keys');
    const box = await page.$eval('.menu', (m) => m.getBoundingClientRect().toJSON());
    for (const b of [box, ...keys]) assert.ok(await inView(page, b), `${query}: ${JSON.stringify(b)}`);
    phone[query] = await page.$eval('.menu .entry .text', (t) => t.getBoundingClientRect().height);
    assert.deepEqual(problems, []);
    await page.close();
  }
  assert.ok(Math.abs(phone[''] - sizes[1].menu) < 0.5, `${phone['']} high on a phone`);
  assert.ok(phone['?zoom=2'] > phone[''] * 1.1, `${JSON.stringify(phone)} high zoomed on a phone`);
});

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
