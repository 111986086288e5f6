// Context menus and a window's keys (web_page.js): a menu is one open at a time, closed by a
// choice, Escape, or a click elsewhere; a window's keys work wherever the focus is in it.
// Both report the command chosen to kestravin_menuCommand. A menu is shown at the windows'
// size (the zoom times the fit to the browser) and always whole in the browser's view.
mergeInto(LibraryManager.library, {
  $KWMenus__deps: ['$KW', '$KWLayout'],
  $KWMenus: {
    open: null,  // the menu shown
    focus: null,  // what had the focus before it

    show: function(handle, lines, x, y) {
      KWMenus.close();
      var menu = document.createElement('div');
      menu.className = 'menu';
      menu.setAttribute('role', 'menu');
      lines.split('\n').forEach(function(line) {
        if (!line) return;
        var f = line.split('\t');
        var id = Number(f[0]), flags = Number(f[1]);
        var entry = document.createElement('button');
        entry.type = 'button';
        entry.className = 'entry';
        entry.dataset.id = id;
        entry.disabled = !(flags & 1);
        entry.setAttribute('role', flags & 2 ? 'menuitemcheckbox' : 'menuitem');
        if (flags & 2) entry.setAttribute('aria-checked', flags & 4 ? 'true' : 'false');
        var mark = document.createElement('span');
        mark.className = 'mark';
        mark.textContent = flags & 4 ? '\u2713' : '';
        var text = document.createElement('span');
        text.className = 'text';
        text.textContent = f[2];
        var key = document.createElement('span');
        key.className = 'key';
        key.textContent = f[3] || '';
        entry.append(mark, text, key);
        entry.addEventListener('click', function() {
          KWMenus.close();
          _kestravin_menuCommand(handle, id);
        });
        menu.appendChild(entry);
      });
      menu.addEventListener('keydown', function(event) {
        var entries = Array.from(menu.querySelectorAll('.entry:not(:disabled)'));
        var at = entries.indexOf(document.activeElement);
        if (event.key === 'Escape') {
          KWMenus.close();
        } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
          var step = event.key === 'ArrowDown' ? 1 : entries.length - 1;
          if (entries.length) entries[(at + step) % entries.length].focus();
        } else {
          return;
        }
        event.preventDefault();
      });
      menu.style.left = menu.style.top = '0px';  // measured at its whole width
      document.body.appendChild(menu);
      KWMenus.place(menu, x, y);
      KWMenus.open = menu;
      KWMenus.focus = document.activeElement;
      var first = menu.querySelector('.entry:not(:disabled)');
      if (first) first.focus({preventScroll: true});
      setTimeout(function() {
        if (KWMenus.open === menu) document.addEventListener('mousedown', KWMenus.outside, true);
      }, 0);
    },
    // Scaled as the windows are, by the zoom and by the fit where it enlarges them (on a phone
    // the menu keeps the page's own text size, for fingers), at the page's point (x, y) or left
    // of it and above it where it would leave the view, and smaller should it not fit at all.
    place: function(menu, x, y) {
      var view = document.documentElement, width = view.clientWidth, height = view.clientHeight;
      var scale = (parseFloat(KW.screen().style.zoom) || 1) * Math.max(1, KWLayout.scale);
      scale = Math.min(scale, width / menu.offsetWidth, height / menu.offsetHeight);
      var w = menu.offsetWidth * scale, h = menu.offsetHeight * scale;
      var left = x - scrollX, top = y - scrollY;
      if (left + w > width) left -= w;
      if (top + h > height) top -= h;
      menu.style.left = Math.max(0, Math.min(left, width - w)) + scrollX + 'px';
      menu.style.top = Math.max(0, Math.min(top, height - h)) + scrollY + 'px';
      menu.style.transformOrigin = '0 0';
      menu.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
    },
    outside: function(event) {
      if (KWMenus.open && !KWMenus.open.contains(event.target)) KWMenus.close();
    },
    close: function() {
      if (!KWMenus.open) return;
      KWMenus.open.remove();
      KWMenus.open = null;
      document.removeEventListener('mousedown', KWMenus.outside, true);
      if (KWMenus.focus && KWMenus.focus.focus) KWMenus.focus.focus({preventScroll: true});
    },
    // Cmd stands for Ctrl on a Mac.
    watchKeys: function(handle, keys) {
      KW.nodes[handle].element.addEventListener('keydown', function(event) {
        if (event.altKey || event.repeat) return;
        var ctrl = event.ctrlKey || event.metaKey;
        // F1 is code 1, Enter 13, Escape 27; '=' is the unshifted '+' key; Shift is not looked
        // at for '-' and '+'. Enter on a button (or a menu's entry) is that button's.
        var named = {F1: '\x01', Enter: '\r', Escape: '\x1b', '=': '+'};
        if (event.key === 'Enter' && event.target.closest('button')) return;
        var key = named[event.key] || (event.key.length === 1 ? event.key.toUpperCase() : '');
        var symbol = key === '-' || key === '+';
        for (var i = 0; i < keys.length; i += 4) {
          if (key === String.fromCharCode(keys[i]) && ctrl === !!keys[i + 1] &&
              (symbol || event.shiftKey === !!keys[i + 2])) {
            event.preventDefault();
            _kestravin_menuCommand(handle, keys[i + 3]);
            return;
          }
        }
      });
    },
  },

  kw_showMenu__deps: ['$KW', '$KWMenus'],
  kw_showMenu: function(handle, items, length, x, y) {
    KWMenus.show(handle, KW.latin1(items, length), x, y);
  },
  kw_windowKeys__deps: ['$KW', '$KWMenus'],
  kw_windowKeys: function(handle, keys, count) {
    KWMenus.watchKeys(handle, KW.ints(keys, 4 * count));
  },
});
