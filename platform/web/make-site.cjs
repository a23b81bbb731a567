// Writes the static site beside the built core: the page's files, the two fonts subset to the characters the
// program can show (WOFF2), and the service worker with the list of files and a version from their contents.
// Usage: node make-site.cjs STATIC_DIR FONT_DIR SITE_DIR SOURCE_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');

const [staticDir, fontDir, siteDir, sourceDir] = process.argv.slice(2);

let subsetFont;
try {
  subsetFont = require('subset-font');
} catch (e) {
  console.error('make-site: the npm package subset-font is missing; `make web` installs it (' + e.message + ')');
  process.exit(1);
}

// Every character in the program's sources (texts are written as UTF-8 or as \x escapes), printable ASCII, and
// Latin-1 for what a learner may type on a physical keyboard.
function characters() {
  const chars = new Set();
  for (let c = 0x20; c < 0x7f; c++) chars.add(String.fromCodePoint(c));
  for (let c = 0xa0; c <= 0xff; c++) chars.add(String.fromCodePoint(c));
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (/\.(cpp|h)$/.test(e.name)) {
        const text = fs.readFileSync(p, 'utf8');
        for (const ch of text) if (ch.codePointAt(0) > 0x7f) chars.add(ch);
        for (const m of text.matchAll(/(?:\\x[0-9A-Fa-f]{2})+/g)) {
          const bytes = Buffer.from(m[0].split('\\x').filter(Boolean).map((h) => parseInt(h, 16)));
          for (const ch of bytes.toString('utf8')) if (ch !== '\ufffd') chars.add(ch);
        }
      }
    }
  };
  for (const d of ['engine', 'shell', 'circuit', 'logic', 'colorcode', 'dividers', 'stardelta', 'ipcode', 'app'])
    if (fs.existsSync(path.join(sourceDir, d))) walk(path.join(sourceDir, d));
  return [...chars].join('');
}

async function main() {
  fs.mkdirSync(path.join(siteDir, 'fonts'), { recursive: true });
  for (const f of fs.readdirSync(staticDir)) {
    if (f === 'sw.js') continue;
    fs.copyFileSync(path.join(staticDir, f), path.join(siteDir, f));
  }
  // The program's own icon, as on the desktop.
  fs.copyFileSync(path.join(sourceDir, 'assets', 'pictures', 'eetoolbox.svg'), path.join(siteDir, 'icon.svg'));
  const text = characters();
  for (const name of ['DejaVuSans', 'DejaVuSans-Bold']) {
    const ttf = fs.readFileSync(path.join(fontDir, name + '.ttf'));
    const woff2 = await subsetFont(ttf, text, { targetFormat: 'woff2' });
    fs.writeFileSync(path.join(siteDir, 'fonts', name + '.woff2'), woff2);
  }
  // The files the page loads, for the offline copy; the version changes with any of them.
  const files = [];
  const walk = (dir, rel) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
      const r = rel ? rel + '/' + e.name : e.name;
      if (e.isDirectory()) walk(path.join(dir, e.name), r);
      else if (r !== 'sw.js') files.push(r);
    }
  };
  walk(siteDir, '');
  const hash = crypto.createHash('sha256');
  for (const f of files) hash.update(f).update(fs.readFileSync(path.join(siteDir, f)));
  const version = 'eetoolbox-' + hash.digest('hex').slice(0, 16);
  const sw = fs
    .readFileSync(path.join(staticDir, 'sw.js'), 'utf8')
    .replace('@VERSION@', version)
    .replace('@FILES@', JSON.stringify(['./', ...files]));
  fs.writeFileSync(path.join(siteDir, 'sw.js'), sw);
}

main().catch((e) => {
  console.error('make-site: ' + e.stack);
  process.exit(1);
});
