// The windows fitted to the browser's screen (web_page.js): scaled down to a phone's width,
// or up (to 1.5 times) where there is room, the graph window beside the main window on a
// screen wide enough for both; and each top-level window dragged by its caption, with a mouse
// or a finger. The windows' pictures are drawn at the fitted size (kw_pixelRatio), so that a
// canvas holds the screen's pixels it covers and an enlarged page is as sharp as a plain one.
mergeInto(LibraryManager.library, {
  $KWLayout__deps: ['$KW', '$KWWindows'],
  $KWLayout: {
    scale: 1,
    redraw: 0,  // the timer of a drawing anew at a changed scale
    wide: false,
    watching: false,
    narrow: 520,  // the program's screen: the main window and its shadow
    broad: 970,  // the main window and the graph window beside it
    high: 530,
    side: 296,  // the text beside the windows, with its margins
    most: 1.5,

    // Scales the screen area to the browser's width (and, scaling up, its height); the page's
    // text goes beside it where both fit, else under it.
    fit: function() {
      var screen = KW.screen();
      if (screen === document.body) return;
      if (!KWLayout.watching) {
        KWLayout.watching = true;
        addEventListener('resize', KWLayout.fit);
      }
      var width = document.documentElement.clientWidth, height = innerHeight, margin = 16;
      // The user's zoom (CSS zoom on the screen) is kept: the fit only shrinks it to the width.
      var zoom = parseFloat(screen.style.zoom) || 1;
      var wide = width - margin - KWLayout.side >= KWLayout.broad * zoom;
      var content = wide ? KWLayout.broad : KWLayout.narrow;
      var room = width - margin;
      if (room - KWLayout.side >= content * zoom) room -= KWLayout.side;
      var scale = Math.min(zoom > 1 ? 1 : KWLayout.most, room / (content * zoom));
      if (scale > 1) scale = Math.max(1, Math.min(scale, (height - margin) / KWLayout.high));
      scale = Math.max(0.25, scale);
      if (scale !== KWLayout.scale && !KWLayout.redraw) {
        // The pictures are drawn anew at the new scale once this layout is done (a window
        // shown asks for the fit in the middle of the program's own work).
        KWLayout.redraw = setTimeout(function() {
          KWLayout.redraw = 0;
          _kestravin_pixelRatioChanged();
        }, 0);
      }
      KWLayout.scale = scale;
      screen.style.width = content + 'px';
      screen.style.transformOrigin = '0 0';
      screen.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
      // The float takes the room the scaled screen shows, not its unscaled box.
      screen.style.marginRight = (content * (scale - 1) + 8) + 'px';
      screen.style.marginBottom = (KWLayout.high * (scale - 1) + 8) + 'px';
      KWLayout.wide = wide;
      var graph = screen.querySelector('.window[data-class=GRAPHCLASS]');
      if (graph && graph.kwHome && graph.kwWide !== wide) {
        graph.kwWide = wide;
        if (!graph.dataset.moved) {
          graph.style.left = wide ? KWLayout.narrow + 'px' : graph.kwHome[0];
          graph.style.top = wide ? '0px' : graph.kwHome[1];
        }
      }
    },
    // A window follows its caption dragged, in the screen's pixels, its caption kept in reach.
    adopt: function(root, caption) {
      root.kwHome = [root.style.left, root.style.top];
      caption.addEventListener('pointerdown', function(event) {
        if (event.button !== 0 || !event.isPrimary || event.target.closest('button')) return;
        event.preventDefault();
        root.style.zIndex = ++KWWindows.top;
        var from = [event.clientX, event.clientY], at = [root.offsetLeft, root.offsetTop];
        caption.setPointerCapture(event.pointerId);
        var move = function(e) {
          var scale = KWLayout.scale, box = KW.screen().getBoundingClientRect();
          var right = (document.documentElement.clientWidth - box.left) / scale - 48;
          var bottom = (innerHeight - box.top) / scale - 21;
          var x = at[0] + (e.clientX - from[0]) / scale, y = at[1] + (e.clientY - from[1]) / scale;
          root.style.left = Math.round(Math.max(48 - root.offsetWidth, Math.min(right, x))) + 'px';
          root.style.top = Math.round(Math.max(0, Math.min(bottom, y))) + 'px';
          root.dataset.moved = 'yes';
        };
        var end = function() {
          caption.removeEventListener('pointermove', move);
          caption.removeEventListener('pointerup', end);
          caption.removeEventListener('pointercancel', end);
        };
        caption.addEventListener('pointermove', move);
        caption.addEventListener('pointerup', end);
        caption.addEventListener('pointercancel', end);
      });
    },
  },
});
