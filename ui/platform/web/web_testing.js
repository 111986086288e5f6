// The user's actions on the page's elements, and the pixels its canvases show, for the tests
// of the web backend (web_testing.cpp).
mergeInto(LibraryManager.library, {
  kwt_click__deps: ['$KW'],
  kwt_click: function(handle) {
    var node = KW.nodes[handle];
    (node.box || node.element).click();
  },
  // Types or pastes a text over the field's selection as the browser would: the text changes,
  // and the field's own handlers then keep or undo it. 1 when the text changed. `where`: 0 at
  // the selection, 1 at the end, 2 over the whole text.
  kwt_insert__deps: ['$KW'],
  kwt_insert: function(handle, text, length, where, paste) {
    var input = KW.nodes[handle].element;
    var before = input.value, c = KW.latin1(text, length);
    if (where === 1) input.setSelectionRange(before.length, before.length);
    if (where === 2) input.setSelectionRange(0, before.length);
    var type = paste ? 'insertFromPaste' : 'insertText';
    var start = input.selectionStart, end = input.selectionEnd;
    input.dispatchEvent(new InputEvent('beforeinput', {inputType: type, data: c,
                                                        bubbles: true, cancelable: true}));
    input.value = before.slice(0, start) + c + before.slice(end);
    input.setSelectionRange(start + c.length, start + c.length);
    input.dispatchEvent(new InputEvent('input', {inputType: type, data: c, bubbles: true}));
    return input.value !== before ? 1 : 0;
  },
  // Types a character of any code point at the end of the field, as kwt_insert types one.
  kwt_typeCode__deps: ['$KW'],
  kwt_typeCode: function(handle, code) {
    var input = KW.nodes[handle].element;
    var before = input.value, c = String.fromCodePoint(code);
    input.focus();
    input.setSelectionRange(before.length, before.length);
    input.dispatchEvent(new InputEvent('beforeinput', {inputType: 'insertText', data: c,
                                                        bubbles: true, cancelable: true}));
    input.value = before + c;
    input.setSelectionRange(input.value.length, input.value.length);
    input.dispatchEvent(new InputEvent('input', {inputType: 'insertText', data: c, bubbles: true}));
  },
  // How a field shows its text: -1 when whole; else the length of the whole text it shows on
  // hover (its title), which kwt_fieldTitle reads, when it also marks the text as cut.
  kwt_fieldLook__deps: ['$KW', '$KWFields'],
  kwt_fieldLook: function(handle) {
    var node = KW.nodes[handle];
    if (!KWFields.look(node)) return -1;
    var marked = getComputedStyle(node.element).textOverflow === 'ellipsis';
    return marked ? node.element.title.length : -1;
  },
  kwt_fieldTitle__deps: ['$KW'],
  kwt_fieldTitle: function(handle, text, length) {
    KW.writeLatin1(KW.nodes[handle].element.title.slice(0, length), text);
  },
  kwt_selectAll__deps: ['$KW'],
  kwt_selectAll: function(handle) {
    var input = KW.nodes[handle].element;
    input.focus();
    input.setSelectionRange(0, input.value.length);
  },
  // A right-click on the window's canvas, then a click on the entry `id` of the menu it
  // opened: 1 when there was such an entry, enabled. The menu is closed either way.
  kwt_chooseMenu__deps: ['$KW', '$KWMenus'],
  kwt_chooseMenu: function(handle, id) {
    var canvas = KW.nodes[handle].canvas, box = canvas.getBoundingClientRect();
    canvas.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true,
      clientX: box.left + 10, clientY: box.top + 10, button: 2}));
    var entry = KWMenus.open && KWMenus.open.querySelector('.entry[data-id="' + id + '"]');
    if (!entry || entry.disabled) {
      KWMenus.close();
      return 0;
    }
    entry.click();
    return 1;
  },
  // A key pressed with the focus on one of the window's controls (or the window itself).
  kwt_pressKey__deps: ['$KW'],
  kwt_pressKey: function(handle, code, ctrl, shift) {
    var root = KW.nodes[handle].element;
    // Enter on a button is the button's own: the key goes to a field, as typed in one.
    var target = root.contains(document.activeElement) ? document.activeElement
               : code === 13 && root.querySelector('.edit') || root.querySelector('.control') || root;
    var named = {1: 'F1', 13: 'Enter', 27: 'Escape'};
    var key = named[code] || String.fromCharCode(code);
    target.dispatchEvent(new KeyboardEvent('keydown', {key: shift || named[code] ? key : key.toLowerCase(),
      ctrlKey: !!ctrl, shiftKey: !!shift, bubbles: true, cancelable: true}));
  },
  // The element of a control that takes the focus: a check box's box.
  kwt_focus__deps: ['$KW'],
  kwt_focus: function(handle) {
    var node = KW.nodes[handle];
    (node.box || node.element).focus();
  },
  kwt_hasFocus__deps: ['$KW'],
  kwt_hasFocus: function(handle) {
    var node = KW.nodes[handle];
    return document.activeElement === (node.box || node.element) ? 1 : 0;
  },
  // Tab as the browser takes it through the window's controls: the next (previous) element
  // that takes the focus, in the order of the elements, round to the first (last).
  kwt_pressTab__deps: ['$KW'],
  kwt_pressTab: function(window, back) {
    var area = KW.nodes[window].area;
    var stops = Array.prototype.filter.call(
        area.querySelectorAll(':scope > .control button, :scope > .control input, :scope > .control, :scope > .control [tabindex]'),
        function(e) { return e.tabIndex >= 0 && !e.disabled && e.getClientRects().length > 0; });
    if (!stops.length) return;
    var at = stops.indexOf(document.activeElement);
    var next = at < 0 ? (back ? stops.length - 1 : 0) : (at + (back ? stops.length - 1 : 1)) % stops.length;
    stops[next].focus();
  },
  kwt_nameLength__deps: ['$KW'],
  kwt_nameLength: function(handle) {
    var node = KW.nodes[handle];
    return ((node.box || node.element).getAttribute('aria-label') || '').length;
  },
  kwt_nameRead__deps: ['$KW'],
  kwt_nameRead: function(handle, text, length) {
    var node = KW.nodes[handle];
    KW.writeLatin1(((node.box || node.element).getAttribute('aria-label') || '').slice(0, length), text);
  },
  // The canvas's pixels over a rectangle, 0xRRGGBB each, black outside the canvas.
  kwt_shownPixels__deps: ['$KW'],
  kwt_shownPixels: function(handle, x, y, w, h, out) {
    var canvas = KW.nodes[handle].canvas;
    var data = KW.nodes[handle].context.getImageData(x, y, w, h).data;
    for (var k = 0; k < w * h; ++k) {
      var px = x + k % w, py = y + Math.floor(k / w);
      var inside = px >= 0 && py >= 0 && px < canvas.width && py < canvas.height;
      HEAP32[(out >> 2) + k] = inside ? (data[4 * k] << 16) | (data[4 * k + 1] << 8) | data[4 * k + 2] : 0;
    }
  },
  kwt_copiedLength__deps: ['$KWPage'],
  kwt_copiedLength: function() {
    return KWPage.copied.length;
  },
  kwt_copiedRead__deps: ['$KW', '$KWPage'],
  kwt_copiedRead: function(text, length) {
    KW.writeLatin1(KWPage.copied.slice(0, length), text);
  },
  // As a click on the row (or with Ctrl on the selected one, for none) reports it.
  kwt_select__deps: ['$KW'],
  kwt_select: function(handle, row) {
    _kestravin_select(handle, row);
  },
  // 1 when the window lies over every other and holds the page's focus.
  kwt_inFront__deps: ['$KW', '$KWWindows'],
  kwt_inFront: function(handle) {
    var element = KW.nodes[handle].element;
    return Number(element.style.zIndex) === KWWindows.top &&
           element.contains(document.activeElement) ? 1 : 0;
  },
  kwt_shownPixel__deps: ['$KW'],
  kwt_shownPixel: function(handle, x, y) {
    var canvas = KW.nodes[handle].canvas;
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return 0;
    var p = KW.nodes[handle].context.getImageData(x, y, 1, 1).data;
    return (p[0] << 16) | (p[1] << 8) | p[2];
  },
});
