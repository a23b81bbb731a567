// Opens the benchmark page in Debian's chromium, headless, and prints its table; then measures first visits: each
// load in a fresh browser profile with an empty cache, as is and with the processor slowed 4x, and adds those
// rows to the page's table as well.
// Usage: node run-bench.cjs SITE_DIR
'use strict';
const { serve, launch } = require('./headless.cjs');

const LOADS = 5;
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

// The time from the start of navigation until every picture of the menu is drawn, on a first visit.
async function firstVisit(browser, url, slowdown) {
  const context = await browser.createBrowserContext(); // its own empty cache and no service worker
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 768, deviceScaleFactor: 1 });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  // The browser reports each task of the main thread over 50 ms, and what it takes for the largest content painted.
  await page.evaluateOnNewDocument(() => {
    window.eeLongest = 0;
    window.eeLargest = null;
    const each = (type, f) =>
      new PerformanceObserver((l) => l.getEntries().forEach(f)).observe({ type, buffered: true });
    each('longtask', (e) => (window.eeLongest = Math.max(window.eeLongest, e.duration)));
    each('largest-contentful-paint', (e) => {
      window.eeLargest = e.element ? `${e.element.tagName}#${e.element.id}` : e.url;
    });
  });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.eetoolbox && window.eetoolbox.timing.completeMs !== null, { timeout: 60000 });
  const ms = await page.evaluate(() => window.eetoolbox.timing.completeMs);
  const longest = await page.evaluate(() => window.eeLongest);
  const largest = await page.evaluate(() => window.eeLargest);
  await context.close();
  return { ms, longest, largest };
}

(async () => {
  const { server, url } = await serve(process.argv[2]);
  const browser = await launch();
  const visits = [];
  for (const [slowdown, goal] of [[1, 350], [4, 800]]) {
    const times = [], longest = [];
    let largest = null;
    for (let i = 0; i < LOADS; i++) {
      const v = await firstVisit(browser, url, slowdown);
      times.push(v.ms);
      longest.push(v.longest);
      largest = largest || v.largest;
    }
    const slowed = slowdown > 1 ? `, processor slowed ${slowdown}x` : '';
    visits.push({
      name: `first visit, empty cache${slowed}: ready to touch ` +
        `(median of ${LOADS}; ${times.map((t) => t.toFixed(0)).join(', ')})`,
      value: median(times), unit: 'ms', goal,
    });
    visits.push({
      name: `first visit${slowed}: its longest task (0: none over 50 ms; ${longest.map((t) => t.toFixed(0)).join(', ')})`,
      value: Math.max(...longest), unit: 'ms', goal: slowdown > 1 ? 100 : undefined,
    });
    console.log(`first visit${slowed}: the largest content painted: ${largest || 'none'}`);
  }
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1400, deviceScaleFactor: 1 });
  await page.goto(url + 'bench.html');
  await page.waitForFunction(() => window.benchDone, { timeout: 120000 });
  await page.evaluate((rows) => rows.forEach((r) => window.benchRow(r.name, r.value, r.unit, r.goal)), visits);
  const results = await page.evaluate(() => window.benchResults);
  for (const r of results)
    console.log(`${r.name.padEnd(72)} ${r.value.toFixed(r.unit === 'KB' ? 1 : 3).padStart(9)} ${r.unit}` +
      (r.goal === undefined ? '' : `   goal <= ${r.goal} ${r.unit}: ${r.pass ? 'met' : 'MISSED'}`));
  await browser.close();
  server.close();
})();
