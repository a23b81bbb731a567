// The page in headless Chromium: it loads cleanly, every screen is reached through its buttons by mouse and by
// touch, a long press edits a value through the panel, the page's driver prints what eetoolbox-driver prints,
// each screen looks like the desktop's rendering, and a page opened once works offline.
// Usage: node browser_test.cjs SITE_DIR NATIVE_BUILD_DIR
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch } = require('../../platform/web/headless.cjs');

const [siteDir, nativeDir] = process.argv.slice(2).map((p) => path.resolve(p));
const driver = path.join(nativeDir, 'eetoolbox-driver');
const shotDir = path.join(path.dirname(siteDir), 'browser-shots');

function nativeDump(script) {
  const env = { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_RENDER_DRIVER: 'software' };
  return execFileSync(driver, [], { input: script, encoding: 'utf8', env });
}

// ---- a page with its problems recorded; browser may be a browser context of its own
async function open(browser, url, { touch = false, width = 1280, height = 768, ratio = 1 } = {}) {
  const page = await browser.newPage();
  page.problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error') page.problems.push('console error: ' + m.text());
  });
  page.on('pageerror', (e) => page.problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => page.problems.push('request failed: ' + r.url()));
  page.on('response', (r) => {
    if (r.status() >= 400) page.problems.push('HTTP ' + r.status() + ': ' + r.url());
  });
  await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: touch });
  await page.goto(url, { waitUntil: 'load' });
  await page.evaluate(() => window.eetoolbox.ready);
  return page;
}

const frames = (page, n) =>
  page.evaluate(
    (n) => new Promise((resolve) => {
      const step = () => (n-- <= 0 ? resolve() : requestAnimationFrame(step));
      step();
    }),
    n,
  );
const screenOf = (page) => page.evaluate(() => window.eetoolbox.screen());
const locate = (page, kind) => page.evaluate((k) => window.eetoolbox.locate(k), kind);

// Every screen through its buttons: [button to press, screen it leads to].
const TOUR = [
  ['menu_eplan', 'easycircuit'], ['returnmenu', 'menu'],
  ['menu_logic', 'easylogic'], ['returnmenu', 'menu'],
  ['menu_colorcode', 'resistorcolorcode4'], ['band5selector', 'resistorcolorcode5'],
  ['generateselector', 'resistorcolorcodere'], ['returncolorcode', 'resistorcolorcode4'], ['returnmenu', 'menu'],
  ['menuother', 'menu_other'], ['voltagebutton', 'spannungsteiler'], ['returnother', 'menu_other'],
  ['currentbutton', 'stromteiler'], ['returnother', 'menu_other'],
  ['menu_stardelta', 'stardelta'], ['transformbutton2', 'deltastar'], ['returnother', 'menu_other'],
  ['menu_ip', 'iprotection'], ['returnother', 'menu_other'], ['returnmenu', 'menu'],
];

// Where a logical point shows in a viewport: the 1280 x 768 screen scaled to fit, centred between bars.
function onViewport(page, [x, y]) {
  const { width, height } = page.viewport();
  const s = Math.min(width / 1280, height / 768);
  return [(width - 1280 * s) / 2 + x * s, (height - 768 * s) / 2 + y * s];
}

async function tour(page, press) {
  for (const [kind, screen] of TOUR) {
    const at = await locate(page, kind);
    assert.ok(at, `no ${kind} on ${await screenOf(page)}`);
    await press(...onViewport(page, at));
    await frames(page, 4);
    assert.strictEqual(await screenOf(page), screen, `pressing ${kind}`);
  }
}

// ---- scripts whose dumps must equal the native driver's
const SCRIPTS = {
  circuit: `click @menu_eplan
frames 1
drag @Widerstand_menu 256 512 12
frames 3
answer 4k7
press @Widerstand
hold 60
release
frames 2
dump
`,
  logic: `click @menu_logic
frames 1
drag @eingang_menu 300 400 10
drag @and_menu 600 400 10
drag @ausgang_menu 900 400 10
frames 2
drag @eingang_object+40+0 @and_object-20-20 6
press @eingang_object
hold 50
release
frames 3
dump
`,
  colour_and_generator: `click @menu_colorcode
frames 2
click @generateselector
frames 1
click @changeres1_object
frames 1
click @changeres3_object
click @changeres3_object
frames 1
click @changerescalc_object
frames 2
dump
`,
  dividers_and_stardelta: `click @menuother
frames 1
click @voltagebutton
frames 1
answer 12
click @spgt_supply
frames 2
dump
key back
frames 1
answer 4k7
click @menu_stardelta
frames 1
click @widerstandRa
frames 1
click @transformbutton2
frames 2
dump
`,
  undo_and_links: `click @menu_eplan
frames 1
drag @Widerstand_menu 256 512 6
frames 3
drag @supply_menu 384 512 6
frames 3
key ctrl-z
share
dump
key ctrl-y
click @returnmenu
frames 1
key ctrl-v
dump
open 1cAAAA
dump
`,
  // a teacher's practice link: the same set, task by task, and the same verdicts as on the desktop
  practice_link: `open 2xARxwg5zSod1zc8o
frames 1
dump
answer 1
tap @answerbutton
answer 2k
tap @answerbutton
tap @nextbutton
frames 1
dump
`,
  widgets_and_browser: `frames 1
click @menu_facebook
frames 1
goto widgets
frames 1
async Ann
click @Inputbox
frames 3
drag 900 500 700 400 5
frames 10
dump
`,
};

// ---- pictures compared in the page: the share of pixels that differ by more than 10 % in any channel
async function compare(page, a, b) {
  return page.evaluate(
    async (a, b, clip) => {
      const load = async (src) => {
        const img = new Image();
        img.src = src;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const x = c.getContext('2d');
        x.drawImage(img, 0, 0);
        return x.getImageData(0, 0, c.width, c.height);
      };
      const [p, q] = await Promise.all([load(a), load(b)]);
      if (p.width !== q.width || p.height !== q.height) return { size: [p.width, p.height, q.width, q.height] };
      // Text drifts a little everywhere; a missing or misplaced picture differs densely in one place, so the
      // worst 32 x 32 tile is reported too.
      const T = 32, tw = Math.ceil(p.width / T), tiles = new Array(tw * Math.ceil(p.height / T)).fill(0);
      let differ = 0;
      for (let y = 0; y < p.height; y++)
        for (let x = 0; x < p.width; x++) {
          const i = (y * p.width + x) * 4;
          const d = Math.max(Math.abs(p.data[i] - q.data[i]), Math.abs(p.data[i + 1] - q.data[i + 1]),
            Math.abs(p.data[i + 2] - q.data[i + 2]));
          if (d > 25.5) {
            differ++;
            tiles[Math.floor(y / T) * tw + Math.floor(x / T)]++;
          }
        }
      const worst = Math.max(...tiles), at = tiles.indexOf(worst);
      return { share: differ / (p.width * p.height), tile: worst / (T * T), tileAt: [(at % tw) * T, Math.floor(at / tw) * T] };
    },
    a, b,
  );
}

// The lines of text in a rectangle ([x, y, w, h]) of a picture: each run of rows with dark pixels, as its top,
// bottom and the middle between its leftmost and rightmost dark pixel. Hinting moves glyphs a pixel or two, not
// lines.
async function textLines(page, src, [x0, y0, w, h]) {
  return page.evaluate(
    async (src, x0, y0, w, h) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const x = c.getContext('2d');
      x.drawImage(img, 0, 0);
      const d = x.getImageData(x0, y0, w, h).data;
      const lines = [];
      let open = null;
      for (let y = 0; y < h; y++) {
        let left = -1, right = -1;
        for (let i = 0; i < w; i++) {
          const k = (y * w + i) * 4;
          if (Math.max(d[k], d[k + 1], d[k + 2]) < 128) {
            if (left < 0) left = i;
            right = i;
          }
        }
        if (left < 0) open = null;
        else if (!open) lines.push((open = { top: y, bottom: y, left, right }));
        else Object.assign(open, { bottom: y, left: Math.min(open.left, left), right: Math.max(open.right, right) });
      }
      return lines.map((l) => [l.top, l.bottom, (l.left + l.right) / 2]);
    },
    src, x0, y0, w, h,
  );
}

const ROUTES = {
  menu: '', menu_other: 'click @menuother\n', easycircuit: 'click @menu_eplan\n', easylogic: 'click @menu_logic\n',
  resistorcolorcode4: 'click @menu_colorcode\nframes 1\n',
  resistorcolorcode5: 'click @menu_colorcode\nframes 1\nclick @band5selector\n',
  resistorcolorcodere: 'click @menu_colorcode\nframes 1\nclick @generateselector\n',
  spannungsteiler: 'click @menuother\nframes 1\nclick @voltagebutton\n',
  stromteiler: 'click @menuother\nframes 1\nclick @currentbutton\n',
  stardelta: 'click @menuother\nframes 1\nclick @menu_stardelta\n',
  deltastar: 'click @menuother\nframes 1\nclick @menu_stardelta\nframes 1\nclick @transformbutton2\n',
  iprotection: 'click @menuother\nframes 1\nclick @menu_ip\n',
};
// Text is drawn by Chromium unhinted and by SDL_ttf hinted, so lines of small text run a few pixels apart.
const TOLERANCE = 0.04, TILE_TOLERANCE = 0.6;

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test('the page loads with no console error and no missing file', async (browser, url) => {
  const page = await open(browser, url);
  await frames(page, 10);
  await page.evaluate(() => window.eetoolbox.settled());
  assert.strictEqual(await screenOf(page), 'menu');
  assert.ok((await page.evaluate(() => window.eetoolbox.texts())).includes('EE Toolbox'));
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

// A checker takes text under 12 px for text nobody can read: the mirror's text keeps a readable size while its
// boxes stay unseen over the canvas.
test("the mirror's text is of a readable size and unseen", async (browser, url) => {
  const page = await open(browser, url);
  await page.evaluate(() => window.eetoolbox.settled());
  await mirrored(page);
  const texts = await page.evaluate(() => {
    const out = [];
    const walk = document.createTreeWalker(document.getElementById('mirror'), NodeFilter.SHOW_TEXT);
    for (let n = walk.nextNode(); n; n = walk.nextNode()) {
      const e = n.parentElement;
      if (!n.textContent.trim() || e.closest('[hidden]')) continue;
      const box = e.closest('#mirror-items > *') || e.closest('#mirror > *');
      out.push({ text: n.textContent.trim().slice(0, 40), size: parseFloat(getComputedStyle(e).fontSize),
        opacity: parseFloat(getComputedStyle(box).opacity) });
    }
    return out;
  });
  assert.ok(texts.some((t) => t.text.includes('EE Toolbox')) && texts.length > 5, JSON.stringify(texts));
  for (const t of texts) {
    assert.ok(t.size >= 12, `"${t.text}" at ${t.size} px`);
    assert.strictEqual(t.opacity, 0, `"${t.text}" can be seen`);
  }
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('every screen is reached through its buttons with the mouse', async (browser, url) => {
  const page = await open(browser, url);
  await tour(page, (x, y) => page.mouse.click(x, y));
  await page.keyboard.press('Escape'); // the menu has no return button: Back does nothing there
  await frames(page, 2);
  assert.strictEqual(await screenOf(page), 'menu');
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('every screen is reached through its buttons by touch on a tablet, and Back returns', async (browser, url) => {
  // A tablet in landscape with a denser display and another aspect: bars above and below.
  const page = await open(browser, url, { touch: true, width: 1024, height: 720, ratio: 1.5 });
  await tour(page, (x, y) => page.touchscreen.tap(x, y));
  const at = onViewport(page, await locate(page, 'menu_logic'));
  await page.touchscreen.tap(at[0], at[1]);
  await frames(page, 3);
  assert.strictEqual(await screenOf(page), 'easylogic');
  await page.goBack(); // the browser's own Back
  await frames(page, 3);
  assert.strictEqual(await screenOf(page), 'menu');
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('the keyboard alone reaches a tool: Tab, the arrows and Enter', async (browser, url) => {
  const page = await open(browser, url);
  await frames(page, 2);
  await page.keyboard.press('Tab'); // the focus shows on the first card
  await page.keyboard.press('ArrowRight'); // the logic card
  await frames(page, 2);
  await page.keyboard.press('Enter');
  await frames(page, 3);
  assert.strictEqual(await screenOf(page), 'easylogic');
  await page.keyboard.press('Escape');
  await frames(page, 3);
  assert.strictEqual(await screenOf(page), 'menu');
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('the keyboard builds on the page: Enter takes a part up and drops it, Delete removes it, Escape is Back', async (browser, url) => {
  const page = await open(browser, url);
  await frames(page, 2);
  const card = await locate(page, 'menu_eplan');
  await page.mouse.click(card[0], card[1]);
  await frames(page, 3);
  // the arrow button, the battery, the source, the resistor
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.press('Tab');
    await frames(page, 2);
  }
  for (const key of ['Enter', 'ArrowDown', 'Enter']) {
    await page.keyboard.press(key);
    await frames(page, 3);
  }
  assert.ok(await locate(page, 'Widerstand'), 'a resistor was placed');
  await page.keyboard.press('Delete'); // the focus stays on the part just placed
  await frames(page, 3);
  assert.strictEqual(await locate(page, 'Widerstand'), null);
  await page.keyboard.press('Escape'); // nothing held: Back
  await frames(page, 3);
  assert.strictEqual(await screenOf(page), 'menu');
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

// Fingers through the browser's own touch input: every finger still down, each time.
async function touches(page, type, points) {
  if (!page.cdp) page.cdp = await page.target().createCDPSession();
  const touchPoints = points.map(([x, y], i) => ({ x, y, id: i + 1 }));
  await page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
}
const zoomOf = (page) => page.evaluate(() => window.eetoolbox.zoom());

test('two fingers magnify the screen, one finger then acts inside it, and a two-finger double tap shows it whole', async (browser, url) => {
  const page = await open(browser, url, { touch: true });
  await frames(page, 2);
  assert.deepStrictEqual(await zoomOf(page), [1, 0, 0]);
  // Over the logic card, spread from 80 to 272 px apart: three times, and the card is not pressed.
  const [mx, my] = onViewport(page, [640, 380]);
  await touches(page, 'touchStart', [[mx - 40, my], [mx + 40, my]]);
  for (let i = 1; i <= 6; i++) {
    await frames(page, 1);
    await touches(page, 'touchMove', [[mx - 40 - 16 * i, my], [mx + 40 + 16 * i, my]]);
  }
  await frames(page, 1);
  await touches(page, 'touchEnd', []);
  await frames(page, 3);
  assert.strictEqual(await screenOf(page), 'menu', 'the pinch pressed nothing');
  const [z, zx, zy] = await zoomOf(page);
  assert.ok(Math.abs(z - 3) < 1e-6 && Math.abs(zx + 640 / 3 - 640) < 1e-3 && Math.abs(zy + 380 / 3 - 380) < 1e-3,
    'three times about the fingers: ' + [z, zx, zy]);
  // The logic card is at the display's top now; a tap there opens it.
  const at = await locate(page, 'menu_logic');
  assert.ok(at[1] < 200, 'the card drawn magnified: ' + at);
  await page.touchscreen.tap(...onViewport(page, at));
  await frames(page, 4);
  assert.strictEqual(await screenOf(page), 'easylogic');
  for (let tap = 0; tap < 2; tap++) {
    await touches(page, 'touchStart', [[300, 300], [400, 300]]);
    await frames(page, 2);
    await touches(page, 'touchEnd', []);
    await frames(page, 3);
  }
  assert.deepStrictEqual(await zoomOf(page), [1, 0, 0], 'the two-finger double tap');
  assert.strictEqual(await screenOf(page), 'easylogic', 'the taps pressed nothing');
  // Ctrl +, Ctrl + wheel and Ctrl+0 from a keyboard and a mouse.
  await page.keyboard.down('Control');
  await page.keyboard.press('=');
  await frames(page, 1);
  assert.strictEqual((await zoomOf(page))[0], 1.25);
  await page.mouse.move(200, 200);
  await page.mouse.wheel({ deltaY: -100 });
  await frames(page, 1);
  assert.ok(Math.abs((await zoomOf(page))[0] - 1.5625) < 1e-9, 'Ctrl + wheel');
  await page.keyboard.press('0');
  await page.keyboard.up('Control');
  await frames(page, 1);
  assert.deepStrictEqual(await zoomOf(page), [1, 0, 0]);
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('on a phone the page opens magnified until its buttons are a finger wide, and lets the browser zoom', async (browser, url) => {
  const page = await open(browser, url, { touch: true, width: 844, height: 390, ratio: 3 });
  await frames(page, 2);
  const [z, x, y] = await zoomOf(page);
  // at the middle of the screen's top, the view spread over the whole display (191 logical px beside the letterbox
  // each side): the screen's middle at the display's
  assert.ok(Math.abs(z - 768 / 390) < 1e-6 && Math.abs(x - (640 - 640 / z)) < 1e-3 && y === 0,
    'a 44 px button is 44 CSS px: ' + [z, x, y]);
  // No black bars while magnified: the display's left and right edges show the screen; the title is whole.
  const edge = (cssX) => page.evaluate((cssX) => {
    const c = document.getElementById('screen');
    return [...c.getContext('2d').getImageData(Math.round(cssX * devicePixelRatio), 600, 1, 1).data.slice(0, 3)];
  }, cssX);
  const bars = [0x20, 0x26, 0x2c];
  assert.notDeepStrictEqual(await edge(3), bars, 'a black bar on the left while magnified');
  assert.notDeepStrictEqual(await edge(840), bars, 'a black bar on the right while magnified');
  const meta = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
  assert.ok(!/user-scalable|maximum-scale/.test(meta), meta);
  // One finger drags a part as ever, from where the finger touches the magnified screen.
  await page.evaluate(() => window.eetoolbox.script('click @menu_eplan\nframes 1\nzoom 2 0 0\n'));
  await frames(page, 2);
  const from = await locate(page, 'Widerstand_menu');
  const to = [512, 512]; // cell 2, at the screen's (256, 256)
  const start = onViewport(page, from), end = onViewport(page, to);
  await touches(page, 'touchStart', [start]);
  for (let i = 1; i <= 8; i++) {
    await frames(page, 1);
    await touches(page, 'touchMove', [[start[0] + ((end[0] - start[0]) * i) / 8, start[1] + ((end[1] - start[1]) * i) / 8]]);
  }
  await frames(page, 1);
  await touches(page, 'touchEnd', []);
  await frames(page, 4);
  const part = await locate(page, 'Widerstand');
  assert.ok(part, 'the resistor was placed');
  assert.ok(Math.abs(part[0] - to[0]) < 80 && Math.abs(part[1] - to[1]) < 80, 'in the cell under the finger: ' + part);
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

// At a phone's opening zoom the menus' titles read whole and the three columns of cards show side by side: the ink
// of the title and of each card's caption lies inside the display.
test("on a phone the menus' titles and their columns of cards lie inside the display at the opening zoom", async (browser, url) => {
  for (const screen of ['menu', 'menu_other']) {
    const page = await open(browser, url + (screen === 'menu' ? '' : '?screen=' + screen), { touch: true, width: 844, height: 390, ratio: 3 });
    await frames(page, 2);
    await page.evaluate(() => window.eetoolbox.settled());
    const [z, zx, zy] = await zoomOf(page);
    // a band of the display across its whole width: the first and last column holding ink
    const inkBetween = (top, bottom) => page.evaluate((top, bottom) => {
      const c = document.getElementById('screen'), k = devicePixelRatio;
      const d = c.getContext('2d').getImageData(0, Math.round(top * k), c.width, Math.round((bottom - top) * k)).data;
      let left = Infinity, right = -Infinity;
      for (let i = 0; i < d.length; i += 4)
        if (d[i] < 100 && d[i + 1] < 100 && d[i + 2] < 100) {
          const col = (i / 4) % c.width;
          left = Math.min(left, col / k);
          right = Math.max(right, col / k);
        }
      return [left, right, c.width / k];
    }, top, bottom);
    // the screen's y to the display's CSS y: the letterboxed screen is 390 CSS px high
    const css = (sy) => (sy - zy) * z * (390 / 768);
    const [left, right, width] = await inkBetween(css(40), css(80)); // the title's line
    assert.ok(left >= 4 && right <= width - 4, `${screen}: the title's ink runs from ${left} to ${right} of ${width} at ${[z, zx, zy]}`);
    // the first line of the cards' captions (at y = 360)
    const [cl, cr] = await inkBetween(css(364), css(376));
    assert.ok(cl >= 4 && cr <= width - 4 && cr - cl > 600, `${screen}: the cards run from ${cl} to ${cr} of ${width}`);
    assert.deepStrictEqual(page.problems, []);
    await page.close();
  }
});

test('a long press opens the prompt and 4k7 shows 4.70k', async (browser, url) => {
  for (const touch of [false, true]) {
    const page = await open(browser, url, { touch });
    const tap = (x, y) => (touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
    const at = await locate(page, 'menu_eplan');
    await tap(at[0], at[1]);
    await frames(page, 3);
    // A resistor dragged from the palette onto cell 20.
    const from = await locate(page, 'Widerstand_menu');
    const steps = 12;
    const point = (i) => [from[0] + ((256 - from[0]) * i) / steps, from[1] + ((512 - from[1]) * i) / steps];
    if (touch) {
      await page.touchscreen.touchStart(from[0], from[1]);
      for (let i = 1; i <= steps; i++) {
        await frames(page, 1);
        await page.touchscreen.touchMove(...point(i));
      }
      await frames(page, 1);
      await page.touchscreen.touchEnd();
    } else {
      await page.mouse.move(from[0], from[1]);
      await page.mouse.down();
      for (let i = 1; i <= steps; i++) {
        await frames(page, 1);
        await page.mouse.move(...point(i));
      }
      await frames(page, 1);
      await page.mouse.up();
    }
    await frames(page, 4);
    const part = await locate(page, 'Widerstand');
    assert.ok(part, 'the resistor was placed');
    // Held until the prompt opens.
    if (touch) await page.touchscreen.touchStart(part[0], part[1]);
    else {
      await page.mouse.move(part[0], part[1]);
      await page.mouse.down();
    }
    await page.waitForFunction(() => window.eetoolbox.dialogOpen(), { timeout: 5000 });
    if (touch) await page.touchscreen.touchEnd();
    else await page.mouse.up();
    if (touch) {
      for (const label of ['4', 'k', '7', 'OK']) {
        const key = await page.evaluate((l) => window.eetoolbox.panelKey(l), label);
        assert.ok(key, 'the panel has the key ' + label);
        await page.touchscreen.tap(key[0], key[1]);
        await frames(page, 2);
      }
    } else {
      await page.keyboard.type('4k7');
      await page.keyboard.press('Enter');
    }
    await page.waitForFunction(() => !window.eetoolbox.dialogOpen(), { timeout: 5000 });
    await frames(page, 4);
    const texts = await page.evaluate(() => window.eetoolbox.texts());
    assert.ok(texts.includes('4.70k'), (touch ? 'touch' : 'mouse') + ': ' + JSON.stringify(texts));
    assert.strictEqual(await screenOf(page), 'easycircuit', 'the key that closed the prompt did not act behind it');
    assert.deepStrictEqual(page.problems, []);
    await page.close();
  }
});

// Each tool's own prompt, opened in the live page and answered from the keyboard; the widgets' prompts do not
// stop the frames.
test('the prompts of the tools wait for their answer; the asynchronous ones let the frames run', async (browser, url) => {
  const cases = [
    ['spannungsteiler', 'spgt_supply', '12', '12'],
    ['stromteiler', 'strt_resistorsolid1', '22', '22'],
    ['stardelta', 'widerstandRa', '4k7', '4.70k'],
    ['deltastar', 'widerstandRab', '470m', '470m'],
  ];
  for (const [screen, kind, answer, shown] of cases) {
    const page = await open(browser, url + '?screen=' + screen);
    assert.strictEqual(await screenOf(page), screen);
    const at = await locate(page, kind);
    assert.ok(at, `no ${kind} on ${screen}`);
    await page.mouse.click(at[0], at[1]);
    await page.waitForFunction(() => window.eetoolbox.dialogOpen(), { timeout: 5000 });
    const before = await page.evaluate(() => window.eetoolbox.frames());
    await frames(page, 10);
    assert.strictEqual(await page.evaluate(() => window.eetoolbox.frames()), before, 'the frames wait for the answer');
    await page.keyboard.type(answer);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !window.eetoolbox.dialogOpen(), { timeout: 5000 });
    await frames(page, 3);
    const texts = await page.evaluate(() => window.eetoolbox.texts());
    assert.ok(texts.includes(shown), `${screen}: ${shown} is not shown in ${JSON.stringify(texts)}`);
    assert.deepStrictEqual(page.problems, []);
    await page.close();
  }

  const page = await open(browser, url + '?screen=widgets');
  const field = await locate(page, 'Inputbox');
  await page.mouse.click(field[0], field[1]);
  await page.waitForFunction(() => window.eetoolbox.dialogOpen(), { timeout: 5000 });
  const before = await page.evaluate(() => window.eetoolbox.frames());
  await frames(page, 10);
  assert.ok((await page.evaluate(() => window.eetoolbox.frames())) > before, 'the frames go on under the prompt');
  await page.keyboard.type('Ann');
  await page.keyboard.press('Enter');
  await frames(page, 3);
  assert.ok((await page.evaluate(() => window.eetoolbox.texts())).includes('Ann'));
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('a hidden tab runs no frames', async (browser, url) => {
  const page = await open(browser, url);
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 });
  const before = await page.evaluate(() => window.eetoolbox.frames());
  await new Promise((r) => setTimeout(r, 500));
  assert.strictEqual(await page.evaluate(() => window.eetoolbox.frames()), before);
  await page.bringToFront();
  await frames(page, 5);
  assert.ok((await page.evaluate(() => window.eetoolbox.frames())) > before, 'frames again once shown');
  await other.close();
  await page.close();
});

// A touchpad sends wheel deltas of any size: each 100 px is one step of the strip (40 px), counted from the nearest
// whole step, the rest kept for the next event, and the page answers after every one of them.
test('wheel deltas of any size scroll the strip by whole steps and the page keeps answering', async (browser, url) => {
  const page = await open(browser, url);
  await page.mouse.click(...onViewport(page, await locate(page, 'menu_logic')));
  await frames(page, 4);
  assert.strictEqual(await screenOf(page), 'easylogic');
  const knob = async () => (await locate(page, 'slider_slider'))[0];
  const home = await knob();
  const wheel = (deltas) =>
    Promise.race([
      page.evaluate(async (deltas) => {
        const canvas = document.getElementById('screen');
        for (const deltaY of deltas)
          canvas.dispatchEvent(new WheelEvent('wheel', { deltaY, deltaMode: 0, bubbles: true, cancelable: true }));
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      }, deltas),
      new Promise((_, reject) => setTimeout(() => reject(new Error(`no answer after wheel ${deltas}`)), 10000)),
    ]);
  // [deltas, steps down so far]: 50 is half a step and rounds to one, the next 50 completes it; 250 from a whole
  // step gives three; 7 x 6 + 8 reaches the next half step only with its last delta; the way back counts the same.
  const cases = [
    [[50], 1], [[50], 1], [[250], 4], [[50], 4], [[7, 7, 7, 7, 7, 7], 4], [[8], 5],
    [[-250], 2], [[-150], 1], [[-50], 0],
  ];
  for (const [deltas, steps] of cases) {
    await wheel(deltas);
    const moved = (await knob()) - home;
    assert.ok(Math.abs(moved - 40 * 0.395 * steps) < 1e-6, `after ${JSON.stringify(deltas)}: knob moved ${moved}`);
  }
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test("the maker's page opens in a new tab", async (browser, url) => {
  const page = await open(browser, url);
  const at = await locate(page, 'menu_facebook');
  const opened = new Promise((resolve) => browser.once('targetcreated', resolve));
  await page.mouse.click(at[0], at[1]);
  const target = await opened;
  assert.match(target.url(), /^https?:\/\//);
  const tab = await target.page();
  if (tab) await tab.close();
  await frames(page, 2);
  assert.strictEqual(await screenOf(page), 'menu');
  assert.ok(!(await page.evaluate(() => window.eetoolbox.dialogOpen())), 'no message that no browser could be opened');
  await page.close();
});

test("the page's driver prints what eetoolbox-driver prints", async (browser, url) => {
  const page = await open(browser, url);
  for (const [name, script] of Object.entries(SCRIPTS)) {
    const expected = nativeDump(script);
    assert.ok(expected.includes('\nscreen ') || expected.startsWith('screen '), name + ': the native dump is empty');
    const got = await page.evaluate((s) => window.eetoolbox.script(s), script);
    if (got !== expected) {
      const a = got.split('\n'), b = expected.split('\n');
      const i = a.findIndex((l, k) => l !== b[k]);
      assert.fail(`${name}: line ${i + 1} differs\n  page:   ${a[i]}\n  native: ${b[i]}`);
    }
  }
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('a link in the fragment opens its tool, undo empties it, and Share offers the address', async (browser, url) => {
  const page = await open(browser, url);
  await page.evaluate(() => {
    window.offered = [];
    navigator.share = (data) => {
      window.offered.push(data.url);
      return Promise.resolve();
    };
  });
  await page.evaluate((link) => (location.hash = link), '1cAU4BnHwCUKADCqEAyA');
  await page.waitForFunction(() => window.eetoolbox.screen() === 'easycircuit', { timeout: 5000 });
  await frames(page, 3);
  assert.ok(await locate(page, 'Widerstand'), 'the resistor of the link stands on the grid');
  const share = await locate(page, 'sharebutton');
  await page.mouse.click(share[0], share[1]);
  await frames(page, 2);
  const offered = await page.evaluate(() => window.offered);
  assert.strictEqual(offered.length, 1);
  assert.match(offered[0], /index\.html#1cAU4BnHwCUKADCqEAyA$|\/#1cAU4BnHwCUKADCqEAyA$/);
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  await frames(page, 3);
  assert.strictEqual(await locate(page, 'Widerstand'), null, 'undo goes back to the empty tool');
  // a bad fragment opens nothing and says so
  await page.evaluate(() => (location.hash = '1cAAAAAAAAAA'));
  await page.waitForFunction(() => window.eetoolbox.dialogOpen(), { timeout: 5000 });
  assert.strictEqual(await screenOf(page), 'easycircuit');
  assert.ok((await page.evaluate(() => window.eetoolbox.texts())).some((t) => t.includes('This link cannot be opened')));
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

// The note under Share tells what became of the link once the browser knows: shared, nothing when the learner
// closed the share sheet, and where the sheet is refused, what the clipboard made of it.
test('Share says what the share sheet and the clipboard answered, once they have', async (browser, url) => {
  const page = await open(browser, url + '?screen=spannungsteiler');
  // [case, share(): 'resolve', an error's name or null for no share sheet, writeText: resolves?, the note]
  const cases = [
    ['shared', 'resolve', true, 'Link shared/Link geteilt'],
    ['sheet closed', 'AbortError', true, ''],
    ['sheet refused, copied', 'NotAllowedError', true, 'Link copied/Link kopiert'],
    ['sheet refused, not copied', 'NotAllowedError', false, 'Link not copied/Link nicht kopiert'],
    ['no share sheet', null, true, 'Link copied/Link kopiert'],
  ];
  const note = async () => {
    const b = (await page.evaluate(() => window.eetoolbox.describe())).elements.find((e) => e.kind === 'sharebutton');
    return b.name.replace(/^Share\/Teilen ?/, '');
  };
  for (const [name, sheet, copies, expected] of cases) {
    await page.evaluate((sheet, copies) => {
      const s = (window.sheet = { shared: [], copied: [], settle: null });
      Object.defineProperty(navigator, 'share', {
        configurable: true,
        value: sheet && ((data) => new Promise((resolve, reject) => {
          s.shared.push(data.url);
          s.settle = () => (sheet === 'resolve' ? resolve() : reject(new DOMException('not shared', sheet)));
        })),
      });
      Object.defineProperty(navigator, 'clipboard', {
        configurable: true,
        value: { writeText: (t) => (copies ? (s.copied.push(t), Promise.resolve()) : Promise.reject(new DOMException('no', 'NotAllowedError'))) },
      });
    }, sheet, copies);
    const at = await locate(page, 'sharebutton');
    await page.mouse.click(at[0], at[1]);
    await frames(page, 3);
    if (sheet) {
      assert.strictEqual(await note(), '', `${name}: a note while the share sheet is open`);
      await page.evaluate(() => window.sheet.settle());
      await frames(page, 3);
    }
    assert.strictEqual(await note(), expected, name);
    const { shared, copied } = await page.evaluate(() => window.sheet);
    assert.strictEqual(shared.length, sheet ? 1 : 0, `${name}: offered to the share sheet`);
    const fellBack = !sheet || (sheet !== 'resolve' && sheet !== 'AbortError');
    assert.strictEqual(copied.length, fellBack && copies ? 1 : 0, `${name}: put on the clipboard`);
    for (const u of [...shared, ...copied]) assert.match(u, /\?screen=spannungsteiler#.+$/, name);
  }
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('each screen matches the desktop rendering', async (browser, url) => {
  fs.mkdirSync(shotDir, { recursive: true });
  const page = await open(browser, url);
  await page.addStyleTag({ content: '#fullscreen { display: none }' }); // the canvas alone is compared
  const report = [], over = [];
  for (const [screen, route] of Object.entries(ROUTES)) {
    const script = route + 'frames 2\n';
    const native = path.join(shotDir, screen + '-desktop.png');
    nativeDump(script + 'shot ' + native + '\n');
    await page.evaluate((s) => window.eetoolbox.script(s), script);
    await page.evaluate(() => window.eetoolbox.settled());
    assert.strictEqual(await screenOf(page), screen);
    const web = path.join(shotDir, screen + '-web.png');
    await page.screenshot({ path: web, clip: { x: 0, y: 0, width: 1280, height: 768 } });
    const dataUrl = (f) => 'data:image/png;base64,' + fs.readFileSync(f).toString('base64');
    const r = await compare(page, dataUrl(native), dataUrl(web));
    assert.ok(!r.size, `${screen}: sizes differ ${r.size}`);
    report.push(`${screen} ${(r.share * 100).toFixed(2)}% (worst tile ${(r.tile * 100).toFixed(0)}%)`);
    if (r.share > TOLERANCE) over.push(`${screen}: ${(r.share * 100).toFixed(2)} % of the pixels differ (${web})`);
    if (r.tile > TILE_TOLERANCE)
      over.push(`${screen}: ${(r.tile * 100).toFixed(0)} % of the tile at ${r.tileAt} differs (${web})`);
  }
  console.log('    pixels differing by more than 10 %: ' + report.join(', '));
  assert.deepStrictEqual(over, []);
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

// A broken picture costs the learner that picture only: where it would stand, an outlined box with its name, as on
// the desktop, one console error naming it, and the screen still works.
test('a missing or unreadable picture is drawn as a placeholder and the page goes on', async (browser, url) => {
  const INK = [0x22, 0x30, 0x3c], PAPER = [0xff, 0xff, 0xff];
  const cases = [
    // [picture, the button it stands on, the screen that button opens, what is done to its file, the box: the
    // catalogue's size when the file gives none]
    ['menu_stardelta_sprite', 'menu_stardelta', 'stardelta', 'removed', [128, 128]],
    ['voltagebutton_sprite', 'voltagebutton', 'spannungsteiler', 'cut in half', [256, 224]],
    ['currentbutton_sprite', 'currentbutton', 'stromteiler', 'without width and height', [128, 128]],
  ];
  // What stands in each file then; null: no file.
  const contents = cases.map(([name, , , how]) => {
    const text = fs.readFileSync(path.join(nativeDir, 'assets', 'pictures', name + '.svg'), 'utf8');
    if (how === 'removed') return null;
    if (how === 'cut in half') return text.slice(0, text.length >> 1);
    return text.replace(/<svg\b[^>]*>/, (tag) => tag.replace(/\s(width|height)="[^"]*"/g, ''));
  });

  // The desktop with the same files broken, for its rendering of menu_other.
  const desk = path.join(shotDir, 'broken-pictures');
  fs.rmSync(desk, { recursive: true, force: true });
  fs.mkdirSync(path.join(desk, 'assets'), { recursive: true });
  fs.cpSync(path.join(nativeDir, 'assets'), path.join(desk, 'assets'), { recursive: true });
  fs.copyFileSync(path.join(nativeDir, 'eetoolbox'), path.join(desk, 'eetoolbox'));
  cases.forEach(([name], i) => {
    const file = path.join(desk, 'assets', 'pictures', name + '.svg');
    if (contents[i] === null) fs.unlinkSync(file);
    else fs.writeFileSync(file, contents[i]);
  });
  const native = path.join(shotDir, 'broken-pictures-desktop.png');
  execFileSync(path.join(desk, 'eetoolbox'), ['--screen', 'menu_other', '--screenshot', native], {
    env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_RENDER_DRIVER: 'software' },
    stdio: 'ignore',
  });

  const page = await open(browser, url);
  await page.addStyleTag({ content: '#fullscreen { display: none }' });
  // menu_other has not been shown yet: neither the core nor the page has read its pictures.
  await page.evaluate(
    (names, contents) => {
      const fs = window.eetoolbox.files();
      names.forEach((name, i) => {
        const file = `/pictures/${name}.svg`;
        if (contents[i] === null) fs.unlink(file);
        else fs.writeFile(file, contents[i]);
      });
    },
    cases.map(([name]) => name), contents,
  );
  await page.mouse.click(...onViewport(page, await locate(page, 'menuother')));
  await frames(page, 4);
  await page.evaluate(() => window.eetoolbox.settled());
  await frames(page, 2);
  assert.strictEqual(await screenOf(page), 'menu_other');

  for (const [name, kind, , how, [w, h]] of cases) {
    const [x, y] = await locate(page, kind);
    const pixels = await page.evaluate(
      (points) => {
        const c = document.getElementById('screen').getContext('2d');
        return points.map(([px, py]) => [...c.getImageData(px, py, 1, 1).data.slice(0, 3)]);
      },
      [
        [x - w / 2 + 1, y], [x + w / 2 - 1, y], [x, y - h / 2 + 1], [x, y + h / 2 - 1], // the outline's four sides
        [x - w / 2 + 6, y], // the paper inside, left of the name and of the card's label
      ],
    );
    assert.deepStrictEqual(pixels, [INK, INK, INK, INK, PAPER], `${how}: ${name} at ${x},${y}`);
  }
  // Each box with its name's lines in their place as on the desktop.
  const web = path.join(shotDir, 'broken-pictures-web.png');
  await page.screenshot({ path: web, clip: { x: 0, y: 0, width: 1280, height: 768 } });
  const dataUrl = (f) => 'data:image/png;base64,' + fs.readFileSync(f).toString('base64');
  for (const [name, kind, , , [w, h]] of cases) {
    const [x, y] = await locate(page, kind);
    const inside = [x - w / 2 + 3, y - h / 2 + 3, w - 6, h - 6];
    const [want, got] = [await textLines(page, dataUrl(native), inside), await textLines(page, dataUrl(web), inside)];
    const near = got.length === want.length &&
      got.every((l, i) => Math.abs(l[0] - want[i][0]) <= 2 && Math.abs(l[1] - want[i][1]) <= 2 &&
        Math.abs(l[2] - want[i][2]) <= 3);
    assert.ok(near, `${name}: lines ${JSON.stringify(got)} in the page, ${JSON.stringify(want)} on the desktop (${web})`);
  }

  // The screen works: each button leads on, and back on menu_other its picture is not reported again.
  for (const [name, kind, target] of cases) {
    await page.mouse.click(...onViewport(page, await locate(page, kind)));
    await frames(page, 4);
    assert.strictEqual(await screenOf(page), target, `pressing ${kind}`);
    await page.keyboard.press('Escape');
    await frames(page, 4);
    assert.strictEqual(await screenOf(page), 'menu_other');
  }
  for (const [name] of cases) {
    const named = page.problems.filter((p) => p.includes(name));
    assert.strictEqual(named.length, 1, `${name}: ${JSON.stringify(page.problems)}`);
    assert.match(named[0], /^console error: /);
  }
  assert.deepStrictEqual(page.problems.filter((p) => !cases.some(([name]) => p.includes(name))), []);
  await page.close();
});

test('a page opened once works offline', async (browser, url) => {
  const page = await open(browser, url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({ waitUntil: 'load' }); // now under the service worker's control
  await page.evaluate(() => window.eetoolbox.ready);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await page.evaluate(() => window.eetoolbox.ready);
  await page.evaluate(() => window.eetoolbox.settled());
  assert.strictEqual(await screenOf(page), 'menu');
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

// ---- the screen in words: what a screen reader finds in the page's accessibility tree
async function axTree(page) {
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const text = (v) => (v && v.value !== undefined ? String(v.value) : '');
  return nodes.filter((n) => !n.ignored).map((n) => ({ role: text(n.role), name: text(n.name), description: text(n.description) }));
}

// A bilingual text as the mirror writes it, each half in its own language: the core's halves joined by a slash
// ("Total current/Gesamtstrom: 2 Ampere" reads "Total current: 2 Ampere/Gesamtstrom: 2 Ampere").
function spokenText(text) {
  const slash = text.indexOf('/');
  if (slash <= 0 || slash === text.length - 1) return text;
  let en = text.slice(0, slash);
  const de = text.slice(slash + 1);
  const colon = de.indexOf(': ');
  if (colon >= 0 && en.indexOf(': ') < 0) en += de.slice(colon);
  return en === de ? en : en + '/' + de;
}
// An element's accessible name: its label in both languages.
const spoken = (e) => (e.label.en === e.label.de ? e.label.en : e.label.en + '/' + e.label.de);

// Until the mirror has caught up with what the page shows (it follows within a tenth of a second).
async function mirrored(page) {
  await page.evaluate(() => window.eetoolbox.settled());
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.waitForFunction(() => !window.eetoolbox.mirrorBehind(), { timeout: 5000 });
}

test('a screen reader finds every screen with its buttons, values and results, and axe-core finds no fault', async (browser, url) => {
  const { AxePuppeteer } = require('@axe-core/puppeteer');
  const faults = [];
  for (const screen of Object.keys(ROUTES)) {
    const page = await open(browser, url + (screen === 'menu' ? '' : '?screen=' + screen));
    await frames(page, 3);
    await mirrored(page);
    const d = await page.evaluate(() => window.eetoolbox.describe());
    assert.strictEqual(d.screen, screen);
    const tree = await axTree(page);
    const has = (role, name, description) =>
      tree.some((n) => n.role === role && n.name === name && (description === undefined || n.description === description));
    assert.ok(has('heading', d.title), `${screen}: no heading ${d.title}`);
    assert.ok(!tree.some((n) => n.role === 'canvas' || n.name === 'EE Toolbox' && n.role === 'image'), `${screen}: the canvas is read`);
    assert.ok(d.elements.length > 0);
    for (const e of d.elements)
      assert.ok(has('button', spoken(e), (!e.part && e.value) || undefined), `${screen}: no button "${spoken(e)}" reading "${e.value}"`);
    for (const t of d.texts.filter((t) => t.kind === 'result'))
      assert.ok(tree.some((n) => n.role === 'StaticText' && n.name === spokenText(t.text).split('/')[0]), `${screen}: no text "${t.text}"`);
    // Each half of a name in its own language.
    const langs = await page.evaluate(() => [...document.querySelectorAll('#mirror-items button span[lang="de"]')].length);
    assert.ok(langs > 0, `${screen}: no German half marked`);
    // The buttons stand where their elements are, in the order of the keyboard focus.
    const order = await page.evaluate(() => [...document.querySelectorAll('#mirror-items button')].map((b) => {
      const r = b.getBoundingClientRect();
      return [b.textContent, r.x + r.width / 2, r.y + r.height / 2];
    }));
    assert.deepStrictEqual(order.map((o) => o[0]), d.elements.map(spoken));
    d.elements.forEach((e, i) => {
      const [x, y] = onViewport(page, [e.box[0] + e.box[2] / 2, e.box[1] + e.box[3] / 2]);
      assert.ok(Math.abs(order[i][1] - x) < 1 && Math.abs(order[i][2] - y) < 1, `${screen}: ${e.name} stands elsewhere`);
    });
    // The full-screen button is large enough for a finger and covers no target of the screen.
    const full = await page.evaluate(() => {
      const r = document.getElementById('fullscreen').getBoundingClientRect();
      return [r.x, r.y, r.width, r.height];
    });
    assert.ok(full[2] >= 44 && full[3] >= 44, `the full-screen button is ${full[2]} x ${full[3]}`);
    for (const e of d.elements) {
      const [x0, y0] = onViewport(page, [e.box[0], e.box[1]]), [x1, y1] = onViewport(page, [e.box[0] + e.box[2], e.box[1] + e.box[3]]);
      const apart = full[0] >= x1 || full[0] + full[2] <= x0 || full[1] >= y1 || full[1] + full[3] <= y0;
      assert.ok(apart, `${screen}: the full-screen button covers ${e.name}`);
    }
    const result = await new AxePuppeteer(page).analyze();
    for (const v of result.violations)
      faults.push(`${screen}: ${v.id} (${v.impact}) ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    assert.deepStrictEqual(page.problems, []);
    await page.close();
  }
  assert.deepStrictEqual(faults, []);
});

test('the mirror follows the keyboard focus, announces results and messages, and shows the panels as dialogs', async (browser, url) => {
  const page = await open(browser, url + '?screen=stromteiler');
  await frames(page, 2);
  const names = (await page.evaluate(() => window.eetoolbox.describe())).elements.map(spoken);
  for (const name of names.slice(0, 3)) {
    await page.keyboard.press('Tab');
    await frames(page, 2);
    await mirrored(page);
    assert.strictEqual(await page.evaluate(() => document.activeElement.textContent), name);
  }
  // A screen reader presses the mirror's button: the branch's prompt opens as a dialog named by its caption.
  await page.evaluate(() => [...document.querySelectorAll('#mirror-items button')]
    .find((b) => b.textContent === 'Fixed branch 1/Fester Zweig 1').click());
  await page.waitForFunction(() => window.eetoolbox.dialogOpen(), { timeout: 5000 });
  await mirrored(page);
  const caption = (await page.evaluate(() => window.eetoolbox.describe())).dialog.caption;
  assert.match(caption, /\//);
  assert.ok((await axTree(page)).some((n) => n.role === 'dialog' && n.name === caption), 'no dialog named ' + caption);
  await page.keyboard.type('4k7');
  await mirrored(page);
  assert.strictEqual(await page.evaluate(() => document.getElementById('dialog-answer').value), '4k7');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !window.eetoolbox.dialogOpen(), { timeout: 5000 });
  await frames(page, 3);
  await page.waitForFunction(() => document.getElementById('announce').textContent.includes('2.55m Ampere'), { timeout: 5000 });
  const said = await page.evaluate(() => document.getElementById('announce').textContent);
  assert.ok(said.includes('Fixed branch 1: 4.70k Ohm 2.55m Ampere'), said);
  assert.ok(said.includes('Fester Zweig 1: 4.70k Ohm 2.55m Ampere'), said);
  assert.ok(said.includes('Total current: 1.20 Ampere'), said);
  assert.ok((await axTree(page)).some((n) => n.role === 'status'), 'no live region');
  assert.ok(await page.evaluate(() => document.getElementById('dialog').hidden), 'the dialog stays');
  assert.deepStrictEqual(page.problems, []);
  await page.close();

  // A message box is announced as it opens, and is a dialog named by its text.
  const circuit = await open(browser, url + '?screen=easycircuit');
  await mirrored(circuit);
  await circuit.mouse.move(...onViewport(circuit, await locate(circuit, 'RCalculator')));
  await circuit.mouse.down();
  await circuit.waitForFunction(() => window.eetoolbox.dialogOpen(), { timeout: 5000 });
  await circuit.mouse.up();
  await mirrored(circuit);
  const message = (await circuit.evaluate(() => window.eetoolbox.describe())).dialog;
  assert.ok(message && message.message && message.caption, JSON.stringify(message));
  await circuit.waitForFunction((t) => document.getElementById('announce').textContent === t, { timeout: 5000 },
    spokenText(message.caption));
  assert.ok((await axTree(circuit)).some((n) => n.role === 'dialog' && n.name === message.caption));
  assert.deepStrictEqual(circuit.problems, []);
  await circuit.close();
});

// A learner who cannot see builds a battery with the keys and measures: the live region says what was taken up,
// where it is carried, where it was dropped, and the readings once Measure is on; Measure is a toggle, a faint
// button is disabled, and the mirror's button on a placed part does what Space does: it opens the value's prompt,
// whose field echoes what is typed.
test('a screen-reader learner builds with the keys and hears each step', async (browser, url) => {
  const page = await open(browser, url + '?screen=easycircuit');
  await mirrored(page);
  await page.evaluate(() => {
    window.heard = [];
    new MutationObserver(() => {
      const t = document.getElementById('announce').textContent;
      if (t) window.heard.push(t);
    }).observe(document.getElementById('announce'), { childList: true, subtree: true, characterData: true });
  });
  const press = async (key) => {
    await page.keyboard.press(key);
    await frames(page, 4);
    await mirrored(page);
    await new Promise((r) => setTimeout(r, 250)); // a change is said once it has settled
  };
  for (let i = 0; i < 40; i++) {
    const d = await page.evaluate(() => window.eetoolbox.describe());
    if (d.elements.some((e) => e.focused && e.kind === 'supply_menu')) break;
    await page.keyboard.press('Tab');
    await frames(page, 2);
  }
  await press('Enter');
  await press('ArrowDown');
  await press('Enter');
  const heard = await page.evaluate(() => window.heard);
  // in this order, each once; the page says at most ten times a second, so two steps may come in one
  const all = heard.join(' | ');
  const steps = ['Taken up: Battery', 'row 1 column 2: free', 'Dropped: G1, battery 12 Volt, row 2 column 2',
    'Aufgenommen: Batterie', 'Abgelegt: G1, Batterie 12 Volt, Zeile 2 Spalte 2'];
  for (const step of steps) assert.strictEqual(all.split(step).length, 2, `"${step}" not said once: ${all}`);
  assert.ok(all.indexOf(steps[0]) < all.indexOf(steps[1]) && all.indexOf(steps[1]) < all.indexOf(steps[2]), all);
  assert.ok(await page.evaluate(() => document.querySelector('#announce span[lang="de"]') !== null), 'no German half');
  // The toggle and the faint button.
  const button = (kind) => page.evaluate((kind) => {
    const i = window.eetoolbox.describe().elements.findIndex((e) => e.kind === kind);
    const b = document.querySelectorAll('#mirror-items button')[i];
    return { pressed: b.getAttribute('aria-pressed'), disabled: b.getAttribute('aria-disabled') };
  }, kind);
  assert.strictEqual((await button('measurebutton')).pressed, 'false');
  assert.strictEqual((await button('redobutton')).disabled, 'true');
  await page.evaluate(() => [...document.querySelectorAll('#mirror-items button')]
    .find((b) => b.textContent.startsWith('Measure/')).click());
  await frames(page, 4);
  await mirrored(page);
  await page.waitForFunction(() => window.heard.some((h) => h.includes('Measure on: Total current')), { timeout: 5000 });
  assert.strictEqual((await button('measurebutton')).pressed, 'true');
  const tree = await axTree(page);
  assert.ok(tree.some((n) => n.role === 'button' && n.name.startsWith('G1, battery 12 Volt, row 2 column 2: ')),
    'the battery is not named with its reading');
  // A screen reader's activation of the placed battery holds it as Space does: its prompt opens.
  await page.evaluate(() => [...document.querySelectorAll('#mirror-items button')]
    .find((b) => b.textContent.startsWith('G1, battery')).click());
  await page.waitForFunction(() => window.eetoolbox.dialogOpen(), { timeout: 5000 });
  await mirrored(page);
  assert.ok(!(await page.evaluate(() => document.getElementById('dialog-answer').readOnly)), 'the field is read-only');
  await page.focus('#dialog-answer');
  await page.evaluate(() => document.getElementById('dialog-answer').select());
  await page.keyboard.type('9');
  await mirrored(page);
  assert.strictEqual(await page.evaluate(() => document.getElementById('dialog-answer').value), '9');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !window.eetoolbox.dialogOpen(), { timeout: 5000 });
  await frames(page, 4);
  await page.waitForFunction(() => window.heard.some((h) => h.includes('G1, battery 9 Volt')), { timeout: 5000 });
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

// The accessibility tree's tables: each with its name and its rows, a row its cells' roles and names.
async function axTables(page) {
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const text = (v) => (v && v.value !== undefined ? String(v.value) : '');
  // the nearest shown nodes under n, through the ones a reader skips
  const shownUnder = (n) => (n.childIds || []).flatMap((id) => {
    const c = byId.get(id);
    return !c ? [] : c.ignored ? shownUnder(c) : [c];
  });
  const within = (n, role) => shownUnder(n).flatMap((c) => (text(c.role) === role ? [c] : within(c, role)));
  return nodes.filter((n) => !n.ignored && text(n.role) === 'table').map((t) => ({
    name: text(t.name),
    rows: within(t, 'row').map((r) => shownUnder(r).map((c) => [text(c.role), text(c.name)])),
  }));
}

// The working panel's truth table reads as a table in both of its forms: a column a switch or lamp, headed by its
// name, a row a line of the table.
test("a screen reader reads the truth table as a table in the full panel and the narrow one", async (browser, url) => {
  // two switches into an AND that drives L1; an edge detector, another and an RS flip-flop beside them
  const link = '1lBV4qfj_HLyqgRCsYDibkZHQATIFx-1EAACpdCf1Ah8QAAAAAAEB-BAAAAAAAoudXjPrLXQnYAtl7RhY4ioY';
  const forms = [['narrow', ''], ['wide', 'drag @rs_object 640 320\ndrag @ausgang_object 660 480\nframes 2\n']];
  for (const [form, moves] of forms) {
    const page = await open(browser, url);
    const dump = await page.evaluate((s) => window.eetoolbox.script(s),
      `open ${link}\nframes 2\n${moves}click @workingbutton\nframes 3\ndump\n`);
    assert.match(dump, new RegExp(`element truthtable .* form="${form}"`), form);
    await frames(page, 3);
    await mirrored(page);
    const tables = await axTables(page);
    assert.strictEqual(tables.length, 1, `${form}: ${JSON.stringify(tables)}`);
    assert.strictEqual(tables[0].name, 'Truth table/Wahrheitstafel');
    const header = (n) => ['columnheader', n], cell = (n) => ['cell', n];
    assert.deepStrictEqual(tables[0].rows, [
      [header('S1'), header('S2'), header('L1')],
      [cell('0'), cell('0'), cell('0')],
      [cell('0'), cell('1'), cell('0')],
      [cell('1'), cell('0'), cell('0')],
      [cell('1'), cell('1'), cell('1')],
    ], form);
    // and its digits are nowhere else
    const digits = await page.evaluate(() => [...document.querySelectorAll('#mirror-items > p')]
      .filter((p) => /^[01]$/.test(p.textContent)).length);
    assert.strictEqual(digits, 0, form);
    const { AxePuppeteer } = require('@axe-core/puppeteer');
    const faults = (await new AxePuppeteer(page).analyze()).violations.map((v) => v.id);
    assert.deepStrictEqual(faults, [], form);
    assert.deepStrictEqual(page.problems, []);
    await page.close();
  }
});

test('on a magnified screen the mirror stands over the elements where they show, and its buttons tap them', async (browser, url) => {
  const page = await open(browser, url, { touch: true, width: 844, height: 390, ratio: 3 });
  await page.evaluate(() => window.eetoolbox.script('click @menuother\nframes 1\nzoom 2 300 200\n'));
  await frames(page, 2);
  await mirrored(page);
  const d = await page.evaluate(() => window.eetoolbox.describe());
  const buttons = await page.evaluate(() => [...document.querySelectorAll('#mirror-items button')].map((b) => {
    const r = b.getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  }));
  for (const [i, e] of d.elements.entries()) {
    const [x, y] = onViewport(page, await locate(page, e.kind));
    assert.ok(Math.abs(buttons[i][0] - x) < 1 && Math.abs(buttons[i][1] - y) < 1, `${e.name} at ${buttons[i]}, shown at ${[x, y]}`);
  }
  await page.evaluate(() => [...document.querySelectorAll('#mirror-items button')]
    .find((b) => b.textContent === 'Voltage divider/Spannungsteiler').click());
  await frames(page, 4);
  assert.strictEqual(await screenOf(page), 'spannungsteiler');
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

// A site copied with its files' times kept (rsync -a keeps them) is a few days old at the first visit, and a server
// sends such files as fresh for hours. The new build published after it must still replace the offline copy, even
// when its files are dated older still (a plain copy first, an unpacked archive later) and the server sends no ETag,
// so that only the dates could tell, and they say the old copy is current.
// ---- the page under random input: a seeded run of taps, drags, holds, wheel steps and keys over every screen
function seeded(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Every input must be taken within a few seconds and nothing may fail. The maker's card opens a tab of its own, and
// Chromium then holds input to the page behind it, which is how a longer run once seemed to stall: the run closes
// that tab and comes back, as a learner would, and no input is awaited without a limit.
test('a seeded run of random input over every screen: each input is taken, nothing fails', async (browser, url) => {
  const seed = Number(process.env.EE_MONKEY_SEED || 20270104);
  const seconds = Number(process.env.EE_MONKEY_SECONDS || 40);
  const random = seeded(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const page = await open(browser, url);
  await page.evaluate(() => {
    window.longTasks = [];
    new PerformanceObserver((l) => l.getEntries().forEach((e) => window.longTasks.push(e.duration))).observe({ type: 'longtask' });
  });
  const tabs = [];
  const onTab = async (t) => {
    if (t.type() !== 'page') return;
    tabs.push(t.url());
    const other = await t.page();
    if (other && other !== page) await other.close().catch(() => {});
    await page.bringToFront().catch(() => {});
  };
  browser.on('targetcreated', onTab);
  const within = (promise, ms) => Promise.race([
    promise.then(() => 'taken', (e) => 'refused: ' + e.message),
    new Promise((r) => setTimeout(() => r('not taken in ' + ms + ' ms'), ms)),
  ]);
  const KEYS = ['Tab', 'Enter', 'Escape', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', ' ', 'Delete', 'Backspace',
    'z', 'q', '4', 'k', '7', '+', '-', 'F11'];
  const screens = Object.keys(ROUTES);
  const done = [], stalls = [];
  const end = Date.now() + seconds * 1000;
  try {
    for (let n = 0; Date.now() < end; n++) {
      // first the maker's card on the page's own menu, so that every run meets its tab (a world a script made
      // opens no page); then every 40 inputs a fresh start on the next screen, so that the run sees every one
      if (n === 0) done.push(`tap the maker's card: ${await within(page.mouse.click(790, 560), 5000)}`);
      else if (n % 40 === 0) {
        const screen = screens[(n / 40) % screens.length];
        const r = await within(page.evaluate((s) => window.eetoolbox.script(s), ROUTES[screen] + 'frames 1\n'), 5000);
        assert.strictEqual(r, 'taken', `opening ${screen}`);
      }
      const x = Math.floor(random() * 1280), y = Math.floor(random() * 768), kind = random();
      let what, act;
      if (kind < 0.4) {
        what = `tap ${x} ${y}`;
        act = page.mouse.click(x, y);
      } else if (kind < 0.65) {
        const x2 = Math.floor(random() * 1280), y2 = Math.floor(random() * 768);
        what = `drag ${x} ${y} ${x2} ${y2}`;
        act = (async () => {
          await page.mouse.move(x, y);
          await page.mouse.down();
          await page.mouse.move(x2, y2, { steps: 5 });
          await page.mouse.up();
        })();
      } else if (kind < 0.75) {
        what = `hold ${x} ${y}`;
        act = (async () => {
          await page.mouse.move(x, y);
          await page.mouse.down();
          await new Promise((r) => setTimeout(r, 700));
          await page.mouse.up();
        })();
      } else if (kind < 0.8) {
        what = `wheel ${x} ${y}`;
        act = (async () => {
          await page.mouse.move(x, y);
          await page.mouse.wheel({ deltaY: random() < 0.5 ? -120 : 120 });
        })();
      } else {
        const key = pick(KEYS);
        what = `key ${key}`;
        act = page.keyboard.press(key);
      }
      const r = await within(act, 5000);
      done.push(what);
      if (r !== 'taken') {
        stalls.push(`${n} ${what}: ${r}; before: ${done.slice(-4, -1).join(', ')}`);
        await page.bringToFront().catch(() => {});
        await within(page.mouse.up(), 2000); // the mouse as the run believes it
      }
    }
    // still drawing and answering
    const before = await page.evaluate(() => window.eetoolbox.frames());
    await frames(page, 3);
    assert.ok((await page.evaluate(() => window.eetoolbox.frames())) > before, 'the frames stopped');
  } finally {
    browser.off('targetcreated', onTab);
  }
  const longest = await page.evaluate(() => Math.max(0, ...window.longTasks));
  console.log(`     seed ${seed}: ${done.length} inputs, ${tabs.length} tabs opened, longest task ${Math.round(longest)} ms`);
  assert.deepStrictEqual(stalls, []);
  assert.ok(tabs.length > 0, "the maker's page never opened");
  assert.deepStrictEqual(page.problems, []);
  await page.close();
});

test('a new build replaces the offline copy of a site published with old file times', async (browser) => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'eetoolbox-site-'));
  fs.cpSync(siteDir, site, { recursive: true });
  const stamp = (file, daysAgo) => {
    const t = new Date(Date.now() - daysAgo * 86400e3);
    fs.utimesSync(file, t, t);
  };
  const files = (dir) => fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? files(path.join(dir, e.name)) : [path.join(dir, e.name)]);
  files(site).forEach((f) => stamp(f, 5));
  const { server, url } = await serve(site, { etags: false });
  const context = await browser.createBrowserContext(); // a cache and offline copy of its own
  try {
    const page = await open(context, url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const [oldVersion] = await page.evaluate(() => caches.keys());
    assert.match(oldVersion, /^eetoolbox-/);

    // The new build: another page script, and the service worker with the new version, its files dated ten days
    // back, older than the first build's.
    const newVersion = 'eetoolbox-newbuild0000000';
    fs.appendFileSync(path.join(site, 'app.js'), "\nwindow.eetoolboxBuild = 'new';\n");
    const sw = path.join(site, 'sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(oldVersion, newVersion));
    stamp(path.join(site, 'app.js'), 10);
    stamp(sw, 10);

    // Opened again online: the new worker takes over with its own copy, the old one is dropped.
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(
      async (v) => JSON.stringify(await caches.keys()) === JSON.stringify([v]), { timeout: 20000 }, newVersion);
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await page.evaluate(() => window.eetoolbox.ready);
    assert.strictEqual(await page.evaluate(() => window.eetoolboxBuild), 'new', 'the offline copy holds the old page');
    assert.deepStrictEqual(page.problems, []);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
});

(async () => {
  const { server, url } = await serve(siteDir);
  const browser = await launch();
  let failed = 0;
  // EE_BROWSER_TESTS=WORDS runs only the tests whose name holds those words.
  const only = process.env.EE_BROWSER_TESTS;
  for (const t of tests.filter((t) => !only || t.name.includes(only))) {
    const start = Date.now();
    try {
      await t.fn(browser, url);
      console.log(`ok   ${t.name} (${Date.now() - start} ms)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${t.name}\n    ${String(e && e.stack ? e.message : e).split('\n').join('\n    ')}`);
    }
  }
  await browser.close();
  server.close();
  const ran = only ? tests.filter((t) => t.name.includes(only)).length : tests.length;
  console.log(failed ? `${failed} of ${ran} browser tests failed` : `all ${ran} browser tests passed`);
  process.exit(failed ? 1 : 0);
})();
