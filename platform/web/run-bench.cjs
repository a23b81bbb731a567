// Opens the benchmark page in Debian's chromium, headless, and prints its table.
// Usage: node run-bench.cjs SITE_DIR
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const site = path.resolve(process.argv[2]);
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.woff2': 'font/woff2',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };

(async () => {
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(site, path.normalize(p));
    if (!file.startsWith(site) || !fs.existsSync(file)) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const exe = spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
  const args = ['--headless', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
    '--user-data-dir=' + fs.mkdtempSync(path.join(os.tmpdir(), 'eetoolbox-bench-'))];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: exe, headless: true, args });
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1400, deviceScaleFactor: 1 });
  await page.goto(`http://127.0.0.1:${server.address().port}/bench.html`);
  await page.waitForFunction(() => window.benchDone, { timeout: 120000 });
  const results = await page.evaluate(() => window.benchResults);
  for (const r of results)
    console.log(`${r.name.padEnd(72)} ${r.value.toFixed(r.unit === 'KB' ? 1 : 3).padStart(9)} ${r.unit}` +
      (r.goal === undefined ? '' : `   goal <= ${r.goal} ${r.unit}: ${r.pass ? 'met' : 'MISSED'}`));
  await browser.close();
  server.close();
})();
