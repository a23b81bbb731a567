// The site on a local web server and Debian's chromium, headless, for the browser tests and the benchmark page.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.woff2': 'font/woff2', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// Serves site on 127.0.0.1 at a free port as a plain static server does: each file with its time as Last-Modified
// and an ETag, no Cache-Control, and 304 for a request whose copy is still the file's. Resolves to the server and
// its address.
// With { etags: false } it sends no ETag, as some servers do: then only the date tells a copy is still current.
function serve(site, { etags = true } = {}) {
  site = path.resolve(site);
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(site, path.normalize(p));
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const stat = fs.statSync(file);
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Last-Modified': stat.mtime.toUTCString(),
    };
    if (etags) headers.ETag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const since = Date.parse(req.headers['if-modified-since'] || '');
    if ((headers.ETag && req.headers['if-none-match'] === headers.ETag) ||
        (!req.headers['if-none-match'] && since >= Math.floor(stat.mtimeMs / 1000) * 1000)) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    res.writeHead(200, headers);
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` })));
}

function chromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    const r = spawnSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' });
    if (r.status === 0 && r.stdout.trim()) return r.stdout.trim();
  }
  throw new Error("chromium is not on PATH (make web-test installs Debian's package)");
}

// Chromium found on PATH, never downloaded, with a fresh profile and no traffic of its own.
function launch() {
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--hide-scrollbars',
    '--user-data-dir=' + fs.mkdtempSync(path.join(os.tmpdir(), 'eetoolbox-chromium-')),
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // chromium refuses root otherwise
  return puppeteer.launch({ executablePath: chromium(), headless: true, args });
}

module.exports = { serve, launch };
