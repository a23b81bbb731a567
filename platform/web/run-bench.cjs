// Opens the benchmark page in Debian's chromium, headless, and prints its table.
// Usage: node run-bench.cjs SITE_DIR
'use strict';
const { serve, launch } = require('./headless.cjs');

(async () => {
  const { server, url } = await serve(process.argv[2]);
  const browser = await launch();
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1400, deviceScaleFactor: 1 });
  await page.goto(url + 'bench.html');
  await page.waitForFunction(() => window.benchDone, { timeout: 120000 });
  const results = await page.evaluate(() => window.benchResults);
  for (const r of results)
    console.log(`${r.name.padEnd(72)} ${r.value.toFixed(r.unit === 'KB' ? 1 : 3).padStart(9)} ${r.unit}` +
      (r.goal === undefined ? '' : `   goal <= ${r.goal} ${r.unit}: ${r.pass ? 'met' : 'MISSED'}`));
  await browser.close();
  server.close();
})();
