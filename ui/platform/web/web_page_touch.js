// Context menus on touch screens (web_page.js): a long press (half a second) on a window
// opens its menu as a right-click does, and each window with a menu shows a menu button in
// its caption where the screen is touched.
mergeInto(LibraryManager.library, {
  $KWTouch: {
    delay: 500,
    slop: 10,  // pixels a finger may stray before the press counts as a drag or a scroll

    adopt: function(root, caption, handle) {
      if (!KWTouch.watching) {
        KWTouch.watching = true;
        var touched = function() { document.documentElement.classList.add('touch'); };
        if (navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches) touched();
        addEventListener('touchstart', touched, {once: true, passive: true});
      }
      var button = document.createElement('button');
      button.type = 'button';
      button.className = 'menu-button';
      button.textContent = '\u2630';
      button.setAttribute('aria-label', 'Menu');
      button.setAttribute('aria-haspopup', 'menu');
      button.addEventListener('click', function() {
        var box = button.getBoundingClientRect();
        _kestravin_menu(handle, Math.round(box.left + scrollX), Math.round(box.bottom + scrollY));
      });
      caption.appendChild(button);

      var timer = 0, from = null, opened = false;
      var cancel = function() {
        clearTimeout(timer);
        timer = 0;
      };
      root.addEventListener('pointerdown', function(event) {
        cancel();
        opened = false;
        // A mouse has its right button; a field keeps its own long press (select, paste).
        if (event.pointerType === 'mouse' || !event.isPrimary || event.target.closest('input, .menu-button')) return;
        from = [event.clientX, event.clientY];
        var x = Math.round(event.pageX), y = Math.round(event.pageY);
        timer = setTimeout(function() {
          timer = 0;
          opened = true;
          _kestravin_menu(handle, x, y);
        }, KWTouch.delay);
      });
      root.addEventListener('pointermove', function(event) {
        if (timer && Math.hypot(event.clientX - from[0], event.clientY - from[1]) > KWTouch.slop) cancel();
      });
      root.addEventListener('pointerup', cancel);
      root.addEventListener('pointercancel', cancel);
      // The finger lifted after a long press neither clicks what it was on nor opens the
      // browser's own menu.
      root.addEventListener('touchend', function(event) {
        if (opened) event.preventDefault();
      }, {passive: false});
      root.addEventListener('click', function(event) {
        if (!opened) return;
        opened = false;
        event.preventDefault();
        event.stopPropagation();
      }, true);
      root.addEventListener('contextmenu', function(event) {
        if (!opened && !timer) return;
        cancel();  // the browser's long press: the menu is the program's, opened once
        if (opened) {
          event.preventDefault();
          event.stopPropagation();
        }
      }, true);
    },
  },
});
