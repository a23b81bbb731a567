// What the WebAssembly core imports from the page: drawing on the canvas, text metrics, the dialog state, the
// browser, and the wait for the next animation frame that lets a modal dialog block the frame that asked.
mergeInto(LibraryManager.library, {
  ee_js_zoom: function (z, x, y) { Module.eeView.zoom(z, x, y); },
  ee_js_begin: function (vx, vy) { Module.eeView.begin(vx, vy); },
  ee_js_sprite: function (name, x, y, alpha, angle, xs, ys, tint) {
    Module.eeView.op({ t: 0, name: UTF8ToString(name), x: x, y: y, alpha: alpha, angle: angle, xs: xs, ys: ys, c: tint });
  },
  ee_js_text: function (text, x, y, font, align, colour) {
    Module.eeView.op({ t: 1, text: UTF8ToString(text), x: x, y: y, font: font, align: align, c: colour });
  },
  ee_js_line: function (x1, y1, x2, y2, width, colour) {
    Module.eeView.op({ t: 2, x: x1, y: y1, x2: x2, y2: y2, w: width, c: colour });
  },
  ee_js_point: function (x, y, colour) { Module.eeView.op({ t: 3, x: x, y: y, c: colour }); },
  ee_js_rect: function (x, y, w, h, radius, colour, alpha) {
    Module.eeView.op({ t: 4, x: x, y: y, w: w, h: h, r: radius, c: colour, alpha: alpha });
  },
  ee_js_end: function () { Module.eeView.end(); },
  ee_js_text_width: function (text, font) { return Module.eeView.textWidth(UTF8ToString(text), font); },
  ee_js_line_height: function (font) { return Module.eeView.lineHeight(font); },
  ee_js_modal: function (open, number) { Module.eeView.dialog(open !== 0, number !== 0); },
  ee_js_open_url: function (url) { return Module.eeView.openUrl(UTF8ToString(url)) ? 1 : 0; },
  ee_js_offer_link: function (id, link) { Module.eeView.offerLink(id, UTF8ToString(link)); },
  ee_js_wait_frame: function () {
    return Asyncify.handleSleep(function (wakeUp) { Module.eeView.waitFrame(wakeUp); });
  },
});
