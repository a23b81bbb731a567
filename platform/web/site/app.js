// The page around the WebAssembly core: the canvas it draws on (letterboxed at the device's pixel ratio),
// pictures rastered per pixel size from the same SVG files, text in the same fonts, and the pointer, wheel, keys,
// browser Back and full screen fed to the core. window.eetoolbox offers the driver for tests.
'use strict';

(function () {
  const SCREEN_W = 1280, SCREEN_H = 768;
  const BARS = '#20262c', PAPER = '#f4f6f8';
  // engine::Font in its order: fnt_input, resistor_font, label, title; the same faces and sizes as on the desktop
  // (engine::font_px in engine/house.h).
  const FACES = [
    { weight: 400, size: 18 },
    { weight: 700, size: 32 },
    { weight: 400, size: 18 },
    { weight: 700, size: 34 },
  ];
  const LABEL = 2; // engine::Font::label, the font of the labels under the pictures
  const FAMILY = 'EE DejaVu Sans';
  // DejaVu Sans: ascender 1901 and line height 2384 in 2048 units, as the desktop's font library rounds them.
  const ASCENT = 1901 / 2048, LINE = 2384 / 2048;
  // A broken picture's placeholder, as the desktop draws it: engine::paper outlined in engine::ink, and the size
  // the catalogue gives a picture whose file has none (engine::PictureCatalog::placeholder_size).
  const PLACEHOLDER = { w: 128, h: 128, paper: '#ffffff', ink: 0x22303c, outline: 2 };

  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  const typing = document.getElementById('typing');
  const fullButton = document.getElementById('fullscreen');

  let core = null;
  let scale = 1, ox = 0, oy = 0, dpr = 1;
  // The magnified view (host/zoom.h): z times, the screen point (zx, zy) at the letterbox's top-left; ds is the
  // scale things are drawn at.
  let zoom = { z: 1, x: 0, y: 0 }, ds = 1;
  let zoomMovedAt = -1e9, zoomSettle = 0;
  const standIns = new Map(); // name|tint -> the last raster made, drawn scaled while the zoom moves
  let layers = [], building = null;
  let dialogOpen = false;
  let lastPointerType = 'mouse';
  let usingKeys = false; // the last input was a key: the mirror's focus follows the screen's
  let frameWaiters = [];
  // Since the page's navigation began: the first frame drawn, and the first with every picture in it.
  const timing = { firstFrameMs: null, completeMs: null };

  const hex = (c) => '#' + (c & 0xffffff).toString(16).padStart(6, '0');
  const fontOf = (f, px) => `${FACES[f].weight} ${px}px "${FAMILY}"`;
  const fontPx = (f, at = ds) => Math.max(6, Math.round(FACES[f].size * at));

  // ---- pictures: the SVG text from the core's file system, decoded once, rastered per pixel size and tint
  const pictures = new Map(); // name -> { w, h, img, ready, failed }
  const rasters = new Map(); // name|w|h|tint -> canvas
  let pending = 0;

  function picture(name) {
    let p = pictures.get(name);
    if (p) return p;
    p = { w: 0, h: 0, img: null, ready: false, failed: false };
    pictures.set(name, p);
    try {
      const svg = core.FS.readFile('/pictures/' + name + '.svg', { encoding: 'utf8' });
      const tag = /<svg\b[^>]*>/.exec(svg);
      const num = (attr) => {
        const m = tag && new RegExp('\\s' + attr + '\\s*=\\s*["\']([0-9.]+)').exec(tag[0]);
        return m ? parseFloat(m[1]) : 0;
      };
      p.w = num('width');
      p.h = num('height');
      if (!(p.w > 0 && p.h > 0)) {
        // The desktop's catalogue takes such a picture for broken as well.
        broken(p);
        console.error('picture without width and height ' + name);
        return p;
      }
      pending++;
      decode(p, name, svg);
    } catch (e) {
      broken(p);
      console.error('missing picture ' + name);
    }
    return p;
  }

  // Decodes a picture's SVG text; pending counts it until it is ready or has failed.
  function decode(p, name, svg) {
    p.img = new Image();
    p.img.onload = () => {
      p.ready = true;
      pending--;
      paintSoon();
    };
    p.img.onerror = () => {
      p.failed = true;
      pending--;
      console.error('cannot decode picture ' + name);
      paintSoon(); // its placeholder
    };
    p.img.src = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
  }

  // Pictures that arrive together are painted once, at the next animation frame.
  let paintQueued = false;
  function paintSoon() {
    if (paintQueued) return;
    paintQueued = true;
    requestAnimationFrame(() => {
      paintQueued = false;
      paint();
    });
  }

  function broken(p) {
    p.failed = true;
    p.w = PLACEHOLDER.w;
    p.h = PLACEHOLDER.h;
  }

  function raster(name, w, h, tint) {
    const key = name + '|' + w + '|' + h + '|' + tint;
    let r = rasters.get(key);
    if (r) return r;
    const p = picture(name);
    if (!p.ready) return null;
    // While the view is pinched or wheeled, the last raster of the picture is drawn scaled; sharp ones follow once
    // it rests.
    const standIn = standIns.get(name + '|' + tint);
    if (standIn && performance.now() - zoomMovedAt < 150) return standIn;
    r = document.createElement('canvas');
    r.width = w;
    r.height = h;
    const c = r.getContext('2d');
    c.drawImage(p.img, 0, 0, w, h);
    if ((tint & 0xffffff) !== 0xffffff) {
      // The desktop multiplies each pixel's colour by the tint and keeps its alpha.
      c.globalCompositeOperation = 'multiply';
      c.fillStyle = hex(tint);
      c.fillRect(0, 0, w, h);
      c.globalCompositeOperation = 'destination-in';
      c.drawImage(p.img, 0, 0, w, h);
    }
    rasters.set(key, r);
    standIns.set(name + '|' + tint, r);
    return r;
  }

  // Strings to and from the core. Not through ccall: while a modal dialog waits, ccall would hand back a promise.
  function withText(text, f) {
    const n = core.lengthBytesUTF8(text) + 1;
    const p = core._malloc(n);
    core.stringToUTF8(text, p, n);
    try {
      return f(p);
    } finally {
      core._free(p);
    }
  }
  const textOf = (ptr) => core.UTF8ToString(ptr);

  // ---- the canvas
  function resize() {
    dpr = window.devicePixelRatio || 1;
    const cssW = window.innerWidth, cssH = window.innerHeight;
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    canvas.width = Math.max(1, Math.round(cssW * dpr));
    canvas.height = Math.max(1, Math.round(cssH * dpr));
    const s = Math.min(canvas.width / SCREEN_W, canvas.height / SCREEN_H);
    // No picture is rastered larger than at six device pixels a logical one (the desktop's largest window).
    if (core) core._ee_limit_zoom(6 / s);
    if (s !== scale) rasters.clear(); // rastered for the old size
    scale = s;
    ds = scale * zoom.z;
    ox = (canvas.width - SCREEN_W * scale) / 2;
    oy = (canvas.height - SCREEN_H * scale) / 2;
    // magnified, the view spreads over the bars (host/zoom.h)
    if (core) core._ee_display_margins(ox / scale, oy / scale);
    paint();
    if (core) core._ee_redraw();
    if (core) mirrorSoon();
  }

  const px = (x) => ox + (x - zoom.x) * ds;
  const py = (y) => oy + (y - zoom.y) * ds;

  function drawSprite(op, vx, vy) {
    const p = picture(op.name);
    const lw = p.w * Math.abs(op.xs), lh = p.h * Math.abs(op.ys);
    const w = Math.max(1, Math.round(lw * ds)), h = Math.max(1, Math.round(lh * ds));
    const cx = px(op.x - vx), cy = py(op.y - vy);
    if (cx + w < 0 || cy + h < 0 || cx - w > canvas.width || cy - h > canvas.height) return;
    if (p.failed) {
      drawPlaceholder(op, vx, vy, lw, lh);
      return;
    }
    const r = raster(op.name, w, h, op.c);
    if (!r) return;
    ctx.save();
    ctx.globalAlpha = Math.min(1, Math.max(0, op.alpha));
    ctx.translate(cx, cy);
    if (op.angle) ctx.rotate((-op.angle * Math.PI) / 180); // the engine counts counter-clockwise
    ctx.scale(op.xs < 0 ? -1 : 1, op.ys < 0 ? -1 : 1);
    ctx.drawImage(r, (-lw * ds) / 2, (-lh * ds) / 2, lw * ds, lh * ds);
    ctx.restore();
  }

  // Where a broken picture would stand: its box, outlined, with its name, so that the learner sees what is missing
  // and the screen stays usable. Not turned, mirrored or faded, as on the desktop.
  function drawPlaceholder(op, vx, vy, lw, lh) {
    if (op.alpha <= 0) return;
    const t = PLACEHOLDER.outline;
    const x = op.x - lw / 2, y = op.y - lh / 2;
    // On whole device pixels, so that the outline is as sharp as the desktop's.
    const x0 = Math.round(px(x - vx)), y0 = Math.round(py(y - vy));
    const x1 = Math.round(px(x + lw - vx)), y1 = Math.round(py(y + lh - vy));
    const s = Math.max(1, Math.round(t * ds));
    ctx.fillStyle = PLACEHOLDER.paper;
    ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
    ctx.fillStyle = hex(PLACEHOLDER.ink);
    ctx.fillRect(x0, y0, x1 - x0, s);
    ctx.fillRect(x0, y1 - s, x1 - x0, s);
    ctx.fillRect(x0, y0, s, y1 - y0);
    ctx.fillRect(x1 - s, y0, s, y1 - y0);
    // The name, broken after its underscores where the box is too narrow for it.
    let lines = '', line = '';
    for (const piece of op.name.match(/[^_]*_|[^_]+$/g) || []) {
      if (line && view.textWidth(line + piece, LABEL) > lw - 2 * t - 4) {
        lines += line + '\n';
        line = '';
      }
      line += piece;
    }
    lines += line;
    // At the top of the box: the labels elements draw over their pictures mostly stand lower.
    drawText({ x: op.x, y: y + t + 4, text: lines, font: LABEL, align: 1, c: PLACEHOLDER.ink }, vx, vy);
  }

  function drawText(op, vx, vy) {
    const size = fontPx(op.font);
    ctx.font = fontOf(op.font, size);
    ctx.fillStyle = hex(op.c);
    ctx.textAlign = 'left';
    ctx.textBaseline = 'alphabetic';
    const ascent = Math.ceil(ASCENT * size), skip = Math.ceil(LINE * size);
    let y = op.y - vy;
    for (const line of op.text.split('\n')) {
      if (line) {
        const w = ctx.measureText(line).width;
        let x = px(op.x - vx);
        if (op.align === 1) x -= w / 2;
        if (op.align === 2) x -= w;
        ctx.fillText(line, Math.round(x), Math.round(py(y)) + ascent);
      }
      y += skip / ds;
    }
  }

  function paint() {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = BARS;
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    // Magnified, the screen fills the whole display (the core keeps the view on the screen); at 1x it is
    // letterboxed.
    const whole = zoom.z > 1 ? [0, 0, canvas.width, canvas.height] : [ox, oy, SCREEN_W * scale, SCREEN_H * scale];
    ctx.fillStyle = PAPER;
    ctx.fillRect(...whole);
    ctx.save();
    ctx.beginPath();
    ctx.rect(...whole);
    ctx.clip(); // nothing drawn past the screen's edge shows on the bars
    for (const layer of layers) {
      const ops = layer.ops, vx = layer.vx, vy = layer.vy;
      for (let i = 0; i < ops.length; i++) {
        const op = ops[i];
        switch (op.t) {
          case 0:
            drawSprite(op, vx, vy);
            break;
          case 1:
            drawText(op, vx, vy);
            break;
          case 2: {
            // Runs of lines of one colour and width go in one path.
            ctx.beginPath();
            let j = i;
            for (; j < ops.length && ops[j].t === 2 && ops[j].c === op.c && ops[j].w === op.w; j++) {
              ctx.moveTo(px(ops[j].x - vx), py(ops[j].y - vy));
              ctx.lineTo(px(ops[j].x2 - vx), py(ops[j].y2 - vy));
            }
            ctx.lineWidth = Math.max(1, op.w * ds);
            ctx.lineCap = 'butt';
            ctx.strokeStyle = hex(op.c);
            ctx.stroke();
            i = j - 1;
            break;
          }
          case 3: {
            ctx.beginPath();
            const s = Math.max(1, ds);
            let j = i;
            for (; j < ops.length && ops[j].t === 3 && ops[j].c === op.c; j++)
              ctx.rect(px(ops[j].x - vx), py(ops[j].y - vy), s, s);
            ctx.fillStyle = hex(op.c);
            ctx.fill();
            i = j - 1;
            break;
          }
          case 4:
            ctx.globalAlpha = Math.min(1, Math.max(0, op.alpha));
            ctx.fillStyle = hex(op.c);
            ctx.beginPath();
            ctx.roundRect(px(op.x), py(op.y), op.w * ds, op.h * ds, op.r * ds);
            ctx.fill();
            ctx.globalAlpha = 1;
            break;
        }
      }
    }
    ctx.restore();
    if (layers.length && timing.firstFrameMs === null) {
      timing.firstFrameMs = performance.now();
      const first = document.getElementById('first'); // the page's words of the first screen stood in until now
      if (first) first.remove();
    }
    if (layers.length && pending === 0 && timing.completeMs === null) {
      timing.completeMs = performance.now();
      mirrorSoon();
    }
  }

  // ---- what the core calls (library.js)
  const view = {
    zoom(z, x, y) {
      if (z === zoom.z && x === zoom.x && y === zoom.y) return;
      zoom = { z, x, y };
      ds = scale * z;
      mirrorSoon(); // its buttons stand where the elements now show
      zoomMovedAt = performance.now();
      clearTimeout(zoomSettle);
      zoomSettle = setTimeout(() => {
        rasters.clear(); // rastered for sizes passed on the way
        paint();
      }, 160);
    },
    begin(vx, vy) {
      if (!building) building = [];
      building.push({ vx, vy, ops: [] });
    },
    op(o) {
      building[building.length - 1].ops.push(o);
    },
    end() {
      layers = building || [];
      building = null;
      paint();
      mirrorSoon();
    },
    textWidth(text, font) {
      ctx.font = fontOf(font, FACES[font].size);
      return ctx.measureText(text).width;
    },
    lineHeight(font) {
      return Math.ceil(LINE * fontPx(font, scale)) / scale; // the panels' layout, at the whole screen's scale
    },
    dialog(open, number) {
      dialogOpen = open;
      mirrorSoon();
      if (open && lastPointerType !== 'mouse') {
        // A phone or tablet may bring up its own keyboard as well; the panel's keys work either way.
        typing.inputMode = number ? 'decimal' : 'text';
        typing.focus({ preventScroll: true });
      } else if (!open) {
        typing.blur();
      }
    },
    openUrl(url) {
      if (!/^https?:\/\//i.test(url)) return false;
      const w = window.open(url, '_blank');
      if (w) w.opener = null;
      return !!w;
    },
    waitFrame(wake) {
      frameWaiters.push(wake);
    },
    // A link to share is this page with the content in its fragment: nothing leaves the device until the learner
    // sends it. The share sheet where there is one, else the clipboard; the core hears what became of it once the
    // browser knows (0 not handed over, 1 on the clipboard, 2 shared, 3 the learner closed the share sheet). A sheet
    // the browser will not open (not allowed here, say) falls back to the clipboard.
    offerLink(id, link) {
      const url = location.href.split('#')[0] + '#' + link;
      const copy = () => {
        if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
        return navigator.clipboard.writeText(url).then(() => 1, (e) => {
          console.warn('link not copied: ' + e);
          return 0;
        });
      };
      const outcome = navigator.share
        ? navigator.share({ title: 'EE Toolbox', url }).then(() => 2, (e) => (e && e.name === 'AbortError' ? 3 : copy()))
        : Promise.resolve(copy());
      outcome.then((o) => core._ee_link_offered(id, o));
    },
  };

  // ---- input
  function logical(e) {
    const r = canvas.getBoundingClientRect();
    const rx = e.clientX - r.left, ry = e.clientY - r.top;
    // magnified, the bars show the screen too
    const mx = zoom.z > 1 ? ox / scale : 0, my = zoom.z > 1 ? oy / scale : 0;
    const x = Math.min(SCREEN_W + mx, Math.max(-mx, (rx * dpr - ox) / scale));
    const y = Math.min(SCREEN_H + my, Math.max(-my, (ry * dpr - oy) / scale));
    return [x, y, rx, ry];
  }

  // Every finger goes to the core, which pinches with two; a mouse or pen is the one pointer.
  const finger = (e) => e.pointerType === 'touch';
  canvas.addEventListener('pointerdown', (e) => {
    if (!finger(e) && (!e.isPrimary || (e.pointerType === 'mouse' && e.button !== 0))) return;
    e.preventDefault();
    lastPointerType = e.pointerType;
    usingKeys = false;
    canvas.setPointerCapture(e.pointerId);
    if (finger(e)) core._ee_touch_down(e.pointerId, ...logical(e));
    else core._ee_pointer_down(...logical(e));
  });
  canvas.addEventListener('pointermove', (e) => {
    if (finger(e)) core._ee_touch_move(e.pointerId, ...logical(e));
    else if (e.isPrimary) core._ee_pointer_move(...logical(e));
  });
  const up = (e) => {
    if (finger(e)) core._ee_touch_up(e.pointerId, ...logical(e));
    else if (e.isPrimary) core._ee_pointer_up(...logical(e));
  };
  canvas.addEventListener('pointerup', up);
  canvas.addEventListener('pointercancel', up);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('selectstart', (e) => e.preventDefault());
  // Safari's own pinch, which touch-action does not stop there.
  canvas.addEventListener('gesturestart', (e) => e.preventDefault());
  // A touchmove the browser has already begun to scroll with cannot be cancelled, and saying so is an error there.
  document.addEventListener('touchmove', (e) => e.cancelable && e.preventDefault(), { passive: false });

  let wheelRest = 0;
  canvas.addEventListener(
    'wheel',
    (e) => {
      e.preventDefault();
      const unit = e.deltaMode === 1 ? 40 : e.deltaMode === 2 ? 800 : 1;
      wheelRest += e.deltaY * unit;
      // One step per 100 px, counted from the nearest whole step, so that a mouse notch (53 px in Chromium on
      // Linux) is a step and a touchpad's small deltas add up; the remainder, always in [-50, 50), is kept.
      const steps = Math.floor((wheelRest + 50) / 100);
      wheelRest -= steps * 100;
      // With Ctrl (a touchpad's pinch comes so too) it magnifies around the pointer.
      if (steps) core._ee_wheel(-steps, modsOf(e));
    },
    { passive: false },
  );

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  }
  if (!document.fullscreenEnabled) fullButton.hidden = true;
  // Enter and Space on a page button of its own are that button's, not the screen's.
  const ownKeys = (e) => (e.key === 'Enter' || e.key === ' ') && e.stopPropagation();
  fullButton.addEventListener('keydown', ownKeys);
  fullButton.addEventListener('click', toggleFullscreen);
  fullButton.addEventListener('pointerdown', (e) => e.stopPropagation());

  // The browser's key names as the core names them (host/keys.h); the core's key table says what each does.
  const KEY_NAMES = {
    Enter: 'enter', Escape: 'escape', Backspace: 'backspace', BrowserBack: 'browser-back', GoBack: 'browser-back',
    Tab: 'tab', ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down', ' ': 'space',
    Delete: 'delete', '+': 'plus', '=': 'plus', '-': 'minus', 0: '0', q: 'q', v: 'v', y: 'y', z: 'z',
  };
  // host::Mod: shift 1, ctrl 2 (the Command key counts as Ctrl), alt 4.
  const modsOf = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey || e.metaKey ? 2 : 0) | (e.altKey ? 4 : 0);
  const sendKey = (name, mods, repeat) => withText(name, (p) => core._ee_key(p, mods, repeat ? 1 : 0)) !== 0;
  document.addEventListener('keydown', (e) => {
    if (!core) return;
    usingKeys = true;
    if (e.key === 'F11') {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    const name = KEY_NAMES[e.key.length === 1 ? e.key.toLowerCase() : e.key];
    // A key the core does not use stays with the browser, or is typed into an open panel.
    if (name && sendKey(name, modsOf(e), e.repeat)) {
      e.preventDefault();
      return;
    }
    if (dialogOpen && !e.ctrlKey && !e.metaKey && !e.altKey && [...e.key].length === 1) {
      // typed into the mirror's answer field, it lands there as well, so that a screen reader echoes it; its
      // input event hands it on
      if (e.target === mirror.answer) return;
      e.preventDefault();
      withText(e.key, core._ee_text);
    }
  });
  // An on-screen keyboard types into the hidden field; its text goes to the panel.
  typing.addEventListener('input', (e) => {
    if (e.inputType === 'deleteContentBackward') sendKey('backspace', 0, false);
    else if (e.data) withText(e.data, core._ee_text);
    typing.value = '';
  });

  // The browser's own Back acts as the Back key; on the main menu it leaves the page.
  history.replaceState({ eetoolbox: 'base' }, '');
  history.pushState({ eetoolbox: 'app' }, '');
  window.addEventListener('popstate', (e) => {
    if (!e.state) return; // a new fragment (a shared link), not Back: hashchange opens it
    if (textOf(core._ee_screen()) === 'menu' && !dialogOpen) {
      history.back();
      return;
    }
    sendKey('browser-back', 0, false);
    history.pushState({ eetoolbox: 'app' }, '');
  });

  // ---- the screen in words, for screen readers: the core describes the screen (shell/describe.h) and the page
  // mirrors it as elements over the canvas, in the order of the keyboard focus, following that focus; results and
  // messages are announced politely; the panel is a dialog.
  const mirror = {
    title: document.getElementById('mirror-title'),
    items: document.getElementById('mirror-items'),
    announce: document.getElementById('announce'),
    dialog: document.getElementById('dialog'),
    caption: document.getElementById('dialog-caption'),
    answer: document.getElementById('dialog-answer'),
    last: null, // the description last mirrored
    queued: false,
    at: -Infinity, // when it was
  };

  // At most ten times a second: while the screen moves, a screen reader needs no more.
  function mirrorSoon() {
    if (mirror.queued || !core) return;
    if (timing.completeMs === null) return; // the first screen comes first; paint() asks again once it is complete
    mirror.queued = true;
    setTimeout(() => {
      mirror.queued = false;
      mirror.at = performance.now();
      updateMirror();
    }, Math.max(0, 100 - (performance.now() - mirror.at)));
  }

  // A bilingual text ({en, de}, or "English/Deutsch") as two spans, each in its own language.
  function inLanguages(el, words) {
    const b = typeof words === 'string' ? halves(words) : words;
    const en = document.createElement('span');
    en.lang = 'en';
    en.textContent = b.en;
    if (b.de === b.en) {
      el.replaceChildren(en);
      return;
    }
    const de = document.createElement('span');
    de.lang = 'de';
    de.textContent = b.de;
    el.replaceChildren(en, document.createTextNode('/'), de);
  }
  // As the core splits them (shell::halves): a tail after a colon belongs to both.
  function halves(text) {
    const slash = text.indexOf('/');
    if (slash <= 0 || slash === text.length - 1) return { en: text, de: text };
    let en = text.slice(0, slash);
    const de = text.slice(slash + 1);
    const colon = de.indexOf(': ');
    if (colon >= 0 && en.indexOf(': ') < 0) en += de.slice(colon);
    return { en, de };
  }

  function say(words) {
    if (!words || (typeof words !== 'string' && !words.en)) return;
    // Cleared first, so that the same words said twice are announced twice.
    mirror.announce.replaceChildren();
    setTimeout(() => inLanguages(mirror.announce, words), 30);
  }

  // A button of the mirror acts as a tap at the middle of its element; the core takes the point in the letterbox,
  // as a pointer gives it, and turns it through the zoom.
  // A part whose long press changes it (a value, a switch) is held as long as the keyboard's Space holds it.
  function tapAt(box, longPress) {
    if (dialogOpen) return;
    const sx = box[0] + box[2] / 2, sy = box[1] + box[3] / 2;
    const x = (sx - zoom.x) * zoom.z, y = (sy - zoom.y) * zoom.z;
    const rx = px(sx) / dpr, ry = py(sy) / dpr;
    core._ee_pointer_down(x, y, rx, ry);
    if (longPress) {
      const until = core._ee_frames() + 40;
      const hold = () => (core._ee_frames() >= until || dialogOpen ? core._ee_pointer_up(x, y, rx, ry) : requestAnimationFrame(hold));
      requestAnimationFrame(hold);
      return;
    }
    requestAnimationFrame(() => requestAnimationFrame(() => core._ee_pointer_up(x, y, rx, ry)));
  }

  // Where the element shows now, magnified or not.
  function placeOver(el, box) {
    el.style.left = px(box[0]) / dpr + 'px';
    el.style.top = py(box[1]) / dpr + 'px';
    el.style.width = Math.max(1, (box[2] * ds) / dpr) + 'px';
    el.style.height = Math.max(1, (box[3] * ds) / dpr) + 'px';
  }

  // A table the screen draws (a truth table) as a table: its names over the columns, a row a line.
  function tableOf(t) {
    const table = document.createElement('table');
    const caption = document.createElement('caption');
    inLanguages(caption, t.text);
    const head = document.createElement('tr');
    for (const h of t.headers) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = h;
      head.append(th);
    }
    const thead = document.createElement('thead');
    thead.append(head);
    const body = document.createElement('tbody');
    for (const r of t.rows) {
      const tr = document.createElement('tr');
      for (const c of r) {
        const td = document.createElement('td');
        td.textContent = c;
        tr.append(td);
      }
      body.append(tr);
    }
    table.append(caption, thead, body);
    return table;
  }

  function updateMirror() {
    const d = JSON.parse(textOf(core._ee_describe()));
    const last = mirror.last;
    const sameScreen = last && last.screen === d.screen;
    inLanguages(mirror.title, d.title);
    document.title = d.screen === 'menu' ? 'EE Toolbox' : 'EE Toolbox: ' + d.title;

    // One button per focus stop, in focus order, then the screen's texts; rebuilt only when they change.
    const shape = JSON.stringify([d.elements.map((e) => [e.kind, e.label, e.value, e.pressed, e.disabled]), d.texts]);
    if (!last || shape !== mirror.shape) {
      mirror.shape = shape;
      const nodes = [];
      d.elements.forEach((e, i) => {
        const b = document.createElement('button');
        b.type = 'button';
        b.tabIndex = -1;
        inLanguages(b, e.label && e.label.en ? e.label : e.name);
        if (e.pressed !== null && e.pressed !== undefined) b.setAttribute('aria-pressed', e.pressed ? 'true' : 'false');
        if (e.disabled) b.setAttribute('aria-disabled', 'true');
        // a part says its value in its name; a button's value describes it
        if (e.value && !e.part) {
          const v = document.createElement('span');
          v.id = 'mirror-value-' + i;
          v.textContent = e.value;
          b.setAttribute('aria-describedby', v.id);
          nodes.push(b, v);
        } else {
          nodes.push(b);
        }
        b.dataset.box = JSON.stringify(e.box);
        b.addEventListener('click', () => tapAt(e.box, e.longPress && e.part));
      });
      for (const t of d.texts) {
        if (t.kind === 'heading' && t.text === d.title) continue;
        if (t.kind === 'table') {
          nodes.push(tableOf(t));
          continue;
        }
        const p = document.createElement(t.kind === 'heading' ? 'h2' : 'p');
        inLanguages(p, t.text);
        nodes.push(p);
      }
      mirror.items.replaceChildren(...nodes);
    }
    mirror.items.querySelectorAll('button').forEach((b) => placeOver(b, JSON.parse(b.dataset.box)));

    // What changed is said once, as the core tells it; a change still under way is said once it has settled.
    const said = JSON.parse(textOf(core._ee_narrate()));
    say(said);
    if (said.pending) setTimeout(mirrorSoon, 120);

    // The panel as a dialog with its caption as its name.
    const dialogWas = last && last.dialog;
    if (d.dialog) {
      mirror.dialog.hidden = false;
      mirror.caption.textContent = d.dialog.caption;
      if (mirror.answer.value !== d.dialog.answer) mirror.answer.value = d.dialog.answer;
      mirror.answer.hidden = d.dialog.message;
      document.getElementById('dialog-cancel').hidden = d.dialog.message;
      if (!dialogWas) {
        if (d.dialog.message) say(d.dialog.caption);
        if (usingKeys) {
          const field = d.dialog.message ? document.getElementById('dialog-ok') : mirror.answer;
          field.focus({ preventScroll: true });
          if (!d.dialog.message) mirror.answer.select(); // typing replaces the offered value, as on the panel
        }
      }
    } else {
      mirror.dialog.hidden = true;
    }

    // The document's focus follows the screen's while keys are in use.
    const at = d.elements.findIndex((e) => e.focused);
    if (usingKeys && !d.dialog && at >= 0) {
      const b = mirror.items.querySelectorAll('button')[at];
      if (b && document.activeElement !== b) b.focus({ preventScroll: true });
    }
    mirror.last = d;
  }

  const panelKey = (name) => (e) => {
    e.preventDefault();
    if (core) sendKey(name, 0, false);
  };
  document.getElementById('dialog-ok').addEventListener('click', panelKey('enter'));
  document.getElementById('dialog-cancel').addEventListener('click', panelKey('escape'));
  // What is typed into the answer field goes to the panel, which then holds the same text.
  mirror.answer.addEventListener('input', (e) => {
    if (e.data) withText(e.data, core._ee_text);
    mirrorSoon();
  });
  document.getElementById('dialog-ok').addEventListener('keydown', ownKeys);
  document.getElementById('dialog-cancel').addEventListener('keydown', ownKeys);

  // ---- frames: counted at 60 a second by the core; nothing is spent while the tab is hidden, since the browser
  // gives hidden tabs no animation frames.
  function loop(t) {
    const waiters = frameWaiters;
    frameWaiters = [];
    if (waiters.length) waiters.forEach((w) => w());
    else if (!dialogOpenModal()) core._ee_tick(t);
    requestAnimationFrame(loop);
  }
  const dialogOpenModal = () => core._ee_modal_open() !== 0;

  async function loadFonts() {
    const faces = [
      new FontFace(FAMILY, 'url(fonts/DejaVuSans.woff2)', { weight: '400' }),
      new FontFace(FAMILY, 'url(fonts/DejaVuSans-Bold.woff2)', { weight: '700' }),
    ];
    for (const f of faces) document.fonts.add(await f.load());
  }

  // ---- the driver, for tests: the same commands and the same dump as eetoolbox-driver
  async function script(text) {
    await ready;
    // A dialog open in the page is cancelled first; its frame then finishes.
    while (frameWaiters.length || dialogOpenModal()) {
      core._ee_cancel_modal();
      await new Promise((r) => requestAnimationFrame(r));
    }
    return withText(text, (p) => textOf(core._ee_script(p)));
  }

  let readyResolve;
  const ready = new Promise((r) => (readyResolve = r));
  const place = (text) => (text ? text.split(' ').map(Number) : null);
  window.eetoolbox = {
    ready,
    // Runs eetoolbox-driver commands on a fresh world shown by the page; resolves to what the driver prints.
    script,
    scriptErrors: () => textOf(core._ee_script_errors()),
    // For tests: what the page shows, read without changing it.
    screen: () => textOf(core._ee_screen()),
    frames: () => core._ee_frames(),
    locate: (kind) => place(withText(kind, (p) => textOf(core._ee_locate(p)))),
    panelKey: (label) => place(withText(label, (p) => textOf(core._ee_panel_key(p)))),
    dialogOpen: () => dialogOpen,
    texts: () => layers.flatMap((l) => l.ops.filter((o) => o.t === 1).map((o) => o.text)),
    // The magnified view as the core holds it: [z, x, y].
    zoom: () => textOf(core._ee_zoom()).split(' ').map(Number),
    // The core's file system, where the pictures are read from (/pictures/NAME.svg).
    files: () => core.FS,
    // Resolves once every picture asked for so far is decoded and painted.
    settled: () =>
      new Promise((resolve) => {
        const check = () => (pending === 0 ? requestAnimationFrame(() => resolve()) : setTimeout(check, 10));
        check();
      }),
    timing,
    // For the benchmark page.
    benchScene: (name) => withText(name, core._ee_bench_scene),
    bench: (what, n) => core._ee_bench(what, n),
    repaint: () => paint(),
    // The screen in words, as the core gives it to the mirror.
    describe: () => JSON.parse(textOf(core._ee_describe())),
    // True while the mirror is behind what the page shows.
    mirrorBehind: () => timing.completeMs === null || mirror.queued,
  };

  const fonts = loadFonts();
  // The core compiled while the page loaded (index.html), or compiled now where that could not start.
  function instantiateWasm(imports, done) {
    (window.eeCompiling || Promise.reject(new Error('no streaming compile')))
      .catch(() => fetch('eetoolbox.wasm', { credentials: 'same-origin' }).then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)))
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => done(instance, module)))
      .catch((e) => console.error('cannot load the program: ' + e));
    return {};
  }

  // The start-up goes in steps, each a task of its own, so that the browser may paint and answer between them: the
  // fonts, the core's start, its first frame drawn.
  const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

  createToolbox({ eeView: view, locateFile: (f) => f, instantiateWasm }).then(async (m) => {
    core = m;
    await fonts;
    await nextTask();
    resize();
    window.addEventListener('resize', resize);
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', resize);
    // index.html?screen=NAME opens on that screen, as the desktop's --screen NAME does.
    const start = new URLSearchParams(location.search).get('screen') || '';
    if (!/^[a-z_0-9]*$/i.test(start)) console.warn('no screen named ' + start);
    withText(/^[a-z_0-9]*$/i.test(start) ? start : '', core._ee_start);
    core._ee_limit_zoom(6 / scale);
    core._ee_display_margins(ox / scale, oy / scale);
    // A phone opens magnified until the buttons are a finger's size; the learner pans to the rest.
    if (matchMedia('(pointer: coarse)').matches && Math.min(innerWidth, innerHeight) < 600)
      core._ee_open_zoom(scale / dpr);
    // index.html#LINK opens a shared link, on load and whenever the fragment changes
    const openFragment = () => location.hash.length > 1 && withText(location.hash.slice(1), core._ee_open);
    openFragment();
    window.addEventListener('hashchange', openFragment);
    // Ctrl+V is left to the browser, which pastes the clipboard's text here
    document.addEventListener('paste', (e) => {
      const text = e.clipboardData && e.clipboardData.getData('text');
      if (text && !dialogOpen) {
        e.preventDefault();
        withText(text, core._ee_paste);
      }
    });
    await nextTask();
    core._ee_tick(performance.now());
    requestAnimationFrame(loop);
    readyResolve();
  });

  // The offline copy is fetched once the first screen is complete, so that it does not compete with it. The worker
  // is registered under the build's version, read from the published sw.js past every cache: a new build is a new
  // address, fetched whole, whatever the dates of its files (a copy kept with older times gets 304 for the same
  // address). Offline the registration there is stays.
  async function registerWorker() {
    if (!navigator.onLine) return; // the copy kept serves
    let version = null;
    try {
      const r = await fetch('sw.js', { cache: 'no-store' });
      if (r.ok) version = ((await r.text()).match(/const VERSION = '([^']+)'/) || [])[1] || null;
    } catch (e) {
      return; // offline: the copy kept serves
    }
    await navigator.serviceWorker.register(version ? 'sw.js?v=' + encodeURIComponent(version) : 'sw.js');
  }
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    ready.then(() => window.eetoolbox.settled()).then(registerWorker)
      .catch((e) => console.warn('offline copy unavailable: ' + e));
})();
