// Windows (web_page.js): a top-level window as an element over the page's screen area with
// its caption, a child window inside its parent's client area, each client area's pixels on
// a canvas. A right-click (or the menu key) over a window asks for the program's menu. Each
// window is a labelled region with a live region of its own, where assistive technology reads
// what the program announces of it.
mergeInto(LibraryManager.library, {
  $KWWindows: {
    top: 1,  // the z-index of the frontmost window
  },

  kw_windowCreate__deps: ['$KW', '$KWLayout', '$KWTouch'],
  kw_windowCreate: function(handle, parent, kind, className, classLength, title, titleLength,
                            outer, client) {
    var o = KW.ints(outer, 4), c = KW.ints(client, 4);
    var root = document.createElement('div');
    var area = document.createElement('div');
    area.className = 'client';
    var spoken = document.createElement('div');
    spoken.className = 'spoken';
    spoken.setAttribute('aria-live', 'polite');
    var canvas = document.createElement('canvas');
    // The canvas stands at the client area's size on the page; it may hold more pixels
    // (kw_windowCanvas), drawn at the zoom times kw_pixelRatio, the screen's pixels it covers.
    canvas.width = Math.max(c[2], 0);
    canvas.height = Math.max(c[3], 0);
    canvas.style.width = Math.max(c[2], 0) + 'px';
    canvas.style.height = Math.max(c[3], 0) + 'px';
    area.appendChild(canvas);
    if (kind === 2) {
      root.className = 'child';
      KW.place(root, o[0], o[1], o[2], o[3]);
      KW.place(area, c[0] - o[0], c[1] - o[1], c[2], c[3]);
      root.append(area, spoken);
      KW.nodes[parent].area.appendChild(root);
    } else {
      root.className = 'window';
      root.hidden = true;
      root.tabIndex = -1;
      KW.place(root, o[0], o[1], o[2], o[3]);
      var caption = document.createElement('div');
      caption.className = 'caption';
      caption.textContent = KW.latin1(title, titleLength);
      KW.place(area, c[0], c[1], c[2], c[3]);
      root.append(caption, area, spoken);
      root.setAttribute('role', 'region');
      root.setAttribute('aria-label', caption.textContent);
      KW.screen().appendChild(root);
      KWLayout.adopt(root, caption);
      KWTouch.adopt(root, caption, handle);
    }
    root.dataset.class = KW.latin1(className, classLength);
    // Right-click or the menu key: the program's menu, never the browser's, over its windows.
    root.addEventListener('contextmenu', function(event) {
      if (event.target.closest('input')) return;  // a field keeps its own Cut, Copy, Paste
      event.preventDefault();
      event.stopPropagation();
      var x = event.pageX, y = event.pageY;
      if (!event.clientX && !event.clientY) {  // from the keyboard: at the focused element
        var box = (document.activeElement || root).getBoundingClientRect();
        x = box.left + scrollX + 4;
        y = box.top + scrollY + 4;
      }
      _kestravin_menu(handle, Math.round(x), Math.round(y));
    });
    KW.nodes[handle] = {element: root, area: area, canvas: canvas, spoken: spoken,
                        context: canvas.getContext('2d')};
  },
  kw_windowRemove__deps: ['$KW'],
  kw_windowRemove: function(handle) {
    var node = KW.nodes[handle];
    if (node) node.element.remove();
    delete KW.nodes[handle];
  },
  kw_windowShow__deps: ['$KW', '$KWLists', '$KWLayout'],
  kw_windowShow: function(handle, shown) {
    var element = KW.nodes[handle].element;
    element.hidden = !shown;
    element.classList.toggle('has-menu', !!(shown & 2));
    if (shown) KWLayout.fit();
    // A hidden list shows no rows: shown, it lays them out, its selected row in view.
    if (shown) element.querySelectorAll('.list').forEach(function(list) { KWLists.show(list.kwHandle, 1); });
  },
  kw_windowRaise__deps: ['$KW', '$KWWindows'],
  kw_windowRaise: function(handle) {
    var element = KW.nodes[handle].element;
    element.style.zIndex = ++KWWindows.top;
    if (!element.contains(document.activeElement)) element.focus({preventScroll: true});
  },
  kw_windowCanvas__deps: ['$KW'],
  kw_windowCanvas: function(handle, width, height, scale) {
    var node = KW.nodes[handle];
    if (!node) return;
    node.canvas.width = Math.max(width, 0);
    node.canvas.height = Math.max(height, 0);
    // At the size its pixels cover on the screen: the client area's but for the rounding of
    // the pixels drawn, which would otherwise stretch the picture by a row or column.
    node.canvas.style.width = Math.max(width, 0) / scale + 'px';
    node.canvas.style.height = Math.max(height, 0) / scale + 'px';
  },
  kw_pageLook__deps: ['$KW', '$KWWindows', '$KWLayout'],
  kw_pageLook: function(zoom, highContrast) {
    // CSS zoom lays the windows and controls out larger, their text in the larger font.
    KW.screen().style.zoom = zoom === 1 ? '' : String(zoom);
    // The scale the pictures are drawn at (kw_pixelRatio) follows the zoom; the look being
    // applied reads it, so no second drawing is wanted for it.
    KWLayout.fit();
    clearTimeout(KWLayout.redraw);
    KWLayout.redraw = 0;
    document.body.classList.toggle('high-contrast', !!highContrast);
    if (KWWindows.ratioWatched) return;
    // The browser's own zoom or another screen changes the pixel ratio: draw anew.
    KWWindows.ratioWatched = true;
    var watch = function() {
      matchMedia('(resolution: ' + devicePixelRatio + 'dppx)').addEventListener('change', function() {
        _kestravin_pixelRatioChanged();
        watch();
      }, {once: true});
    };
    watch();
  },
  // The screen's pixels to one of the program's at zoom 1: its pixel ratio times the scale
  // the windows are fitted to the browser by.
  kw_pixelRatio__deps: ['$KWLayout'],
  kw_pixelRatio: function() {
    return (window.devicePixelRatio || 1) * KWLayout.scale;
  },
  kw_textMask__deps: ['$KW', '$KWWindows'],
  kw_textMask: function(text, length, cell, mask, maxWidth, maxHeight, heightOut) {
    var canvas = KWWindows.textCanvas || (KWWindows.textCanvas = document.createElement('canvas'));
    if (canvas.width < maxWidth) canvas.width = maxWidth;
    if (canvas.height < maxHeight) canvas.height = maxHeight;
    var g = canvas.getContext('2d', {willReadFrequently: true});
    g.clearRect(0, 0, canvas.width, canvas.height);
    // Arial's em is the cell height over 1.15; its baseline 0.905 of the em below the top.
    var em = Math.max(1, Math.floor(cell / 1.15));
    g.font = em + 'px KestravinSans, Arial, sans-serif';
    g.fontKerning = 'none';
    g.textBaseline = 'alphabetic';
    g.fillStyle = '#fff';
    var s = KW.latin1(text, length);
    g.fillText(s, 0, Math.round(em * 0.905));
    var w = Math.min(maxWidth, Math.ceil(g.measureText(s).width));
    var h = Math.min(maxHeight, cell);
    HEAP32[heightOut >> 2] = w > 0 ? h : 0;
    if (w <= 0) return 0;
    // Without antialiasing, as the program's other text: a pixel is the text's or not.
    var data = g.getImageData(0, 0, w, h).data;
    for (var i = 0; i < w * h; ++i) HEAPU8[mask + i] = data[i * 4 + 3] >= 128 ? 1 : 0;
    return w;
  },
  kw_windowAnnounce__deps: ['$KW'],
  kw_windowAnnounce: function(handle, text, length) {
    var node = KW.nodes[handle];
    var value = KW.latin1(text, length);
    if (node && node.spoken.textContent !== value) node.spoken.textContent = value;
  },
  kw_windowPut__deps: ['$KW'],
  kw_windowPut: function(handle, pixels, width, height, x, y, w, h) {
    var node = KW.nodes[handle];
    if (!node || !width || !height) return;
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                              width, height);
    node.context.putImageData(image, 0, 0, x, y, w, h);
  },
});
