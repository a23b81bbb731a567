// The benchmark page: the whole site's gzipped size, the time until the page is ready to touch, and the cost of
// a frame on the busiest screens (the core's logic, then handing the drawing to the canvas and painting it).
// Results land in the table and in window.benchResults.
'use strict';

(function () {
  // The site's files as the service worker lists them, without the benchmark page itself.
  async function siteFiles() {
    const sw = await (await fetch('sw.js', { cache: 'no-store' })).text();
    const files = JSON.parse(/const FILES = (\[.*\]);/.exec(sw)[1]);
    return ['sw.js', ...files.filter((f) => f !== './' && !f.startsWith('bench.'))];
  }
  const table = document.getElementById('results');
  const frame = document.getElementById('app');

  function row(name, value, unit, goal) {
    const tr = table.insertRow();
    const pass = goal === undefined || value <= goal;
    tr.innerHTML = `<td>${name}</td><td class="n">${value.toFixed(unit === 'KB' ? 1 : 3)} ${unit}</td>` +
      `<td class="n">${goal === undefined ? '' : '&le; ' + goal + ' ' + unit}</td>` +
      `<td class="${pass ? 'ok' : 'over'}">${goal === undefined ? '' : pass ? 'met' : 'missed'}</td>`;
    window.benchResults.push({ name, value, unit, goal, pass });
  }

  async function gzipped(url) {
    const body = (await fetch(url, { cache: 'no-store' })).body.pipeThrough(new CompressionStream('gzip'));
    return (await new Response(body).arrayBuffer()).byteLength;
  }

  function load() {
    return new Promise((resolve) => {
      frame.onload = async () => {
        const t = frame.contentWindow.eetoolbox;
        await t.ready;
        await t.settled();
        resolve(t);
      };
      frame.src = 'index.html?bench=' + Math.random();
    });
  }

  const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

  async function run() {
    window.benchResults = [];
    while (table.rows.length > 1) table.deleteRow(1);
    let total = 0;
    for (const f of await siteFiles()) total += await gzipped(f);
    row('whole site, gzipped, with its fonts', total / 1024, 'KB', 350);

    const ready = [];
    let app;
    for (let i = 0; i < 5; i++) {
      app = await load();
      ready.push(app.timing.completeMs);
    }
    row('ready to touch (median of 5 loads): every picture of the menu drawn', median(ready), 'ms', 500);

    for (const scene of ['logic', 'circuit', 'widgets', 'menu']) {
      app.benchScene(scene);
      const n = 300;
      app.bench(0, 30); // warm
      const logic = app.bench(0, n) / n;
      app.bench(1, 5);
      const draw = app.bench(1, n / 3) / (n / 3);
      const goal = scene === 'logic' ? 3 : undefined;
      row(`${scene}: a frame's logic`, logic, 'ms');
      row(`${scene}: handing the drawing over and painting it`, draw, 'ms');
      row(`${scene}: the whole frame`, logic + draw, 'ms', goal);
    }
    document.title = 'EE Toolbox: benchmarks done';
    window.benchDone = true;
  }

  // run-bench.cjs adds the first visits it measured in fresh browser profiles, which a page cannot do itself.
  window.benchRow = row;
  document.getElementById('run').addEventListener('click', run);
  run();
})();
