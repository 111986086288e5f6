// Controls in a window's client area (web_page.js): push buttons and check boxes, which
// report their clicks to kestravin_click, and the elements of edit fields and list boxes,
// whose behaviour lives in web_page_fields.js and web_page_lists.js.
mergeInto(LibraryManager.library, {
  kw_controlCreate__deps: ['$KW', '$KWFields', '$KWLists'],
  kw_controlCreate: function(handle, window, kind, text, textLength, rect, flag) {
    var r = KW.ints(rect, 4);
    var label = KW.latin1(text, textLength);
    var node = {};
    var element;
    if (kind === 0) {
      element = document.createElement('button');
      element.type = 'button';
      element.className = 'control button';
      element.textContent = label;
      element.addEventListener('click', function() { _kestravin_click(handle); });
    } else if (kind === 1) {
      element = document.createElement('label');
      element.className = 'control check';
      var box = document.createElement('input');
      box.type = 'checkbox';
      var span = document.createElement('span');
      span.textContent = label;
      element.append(box, span);
      node.box = box;
      box.addEventListener('click', function() { _kestravin_click(handle); });
    } else if (kind === 2) {
      element = document.createElement('input');
      element.type = 'text';
      element.className = 'control edit';
      element.spellcheck = false;
      element.autocomplete = 'off';
      if (flag) element.inputMode = 'numeric';
    } else {
      element = document.createElement('div');
      element.className = 'control list';
    }
    node.element = element;
    KW.place(element, r[0], r[1], r[2], r[3]);
    KW.nodes[handle] = node;
    if (kind === 2) KWFields.init(node, handle, window);
    if (kind === 3) KWLists.init(node, handle, flag);
    // Where Tab takes it comes from kw_controlsOrder once the window has placed it.
    KW.nodes[window].area.appendChild(element);
  },
  // The window's controls in the order Tab takes them (readingOrder): the elements' order.
  kw_controlsOrder__deps: ['$KW'],
  kw_controlsOrder: function(window, handles, count) {
    var area = KW.nodes[window].area;
    for (var k = 0; k < count; ++k) area.appendChild(KW.nodes[HEAP32[(handles >> 2) + k]].element);
  },
  kw_controlName__deps: ['$KW'],
  kw_controlName: function(handle, name, length) {
    var node = KW.nodes[handle];
    (node.box || node.element).setAttribute('aria-label', KW.latin1(name, length));
  },
  kw_controlRemove__deps: ['$KW'],
  kw_controlRemove: function(handle) {
    var node = KW.nodes[handle];
    if (node) node.element.remove();
    delete KW.nodes[handle];
  },
  kw_controlFont__deps: ['$KW'],
  kw_controlFont: function(handle) {
    KW.nodes[handle].element.classList.add('ui-font');
  },
  kw_checkState__deps: ['$KW'],
  kw_checkState: function(handle) {
    return KW.nodes[handle].box.checked ? 1 : 0;
  },
});
