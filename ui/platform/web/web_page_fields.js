// Edit fields (web_page.js): what the user types, pastes or drops is checked by the backend
// (kestravin_keeps), and undone when refused or cut to what fits. A text wider than its field
// ends in an ellipsis once the field is left (text-overflow), and shows whole on hover (its
// title) and in a note when the field gets the focus.
mergeInto(LibraryManager.library, {
  $KWFields__deps: ['$KW', '$KWTimers'],
  $KWFields: {
    measure: null,
    init: function(node, handle, window) {
      var input = node.element;
      node.accepted = '';
      node.caret = [0, 0];
      input.style.textOverflow = 'ellipsis';
      input.addEventListener('mouseenter', function() { KWFields.look(node); });
      input.addEventListener('focus', function() {
        if (KWFields.look(node)) KWTimers.showNote(window, input.value);
      });
      input.addEventListener('beforeinput', function() {
        node.caret = [input.selectionStart, input.selectionEnd];
      });
      input.addEventListener('input', function() {
        var before = node.accepted, after = input.value;
        var start = 0;
        while (start < before.length && start < after.length && before[start] === after[start]) ++start;
        var end = 0;
        while (end < before.length - start && end < after.length - start &&
               before[before.length - 1 - end] === after[after.length - 1 - end]) ++end;
        var inserted = after.slice(start, after.length - end);
        var keep = KWFields.keeps(handle, before, start, before.length - start - end, inserted);
        if (keep < 0) {
          input.value = before;
          input.setSelectionRange(node.caret[0], node.caret[1]);
        } else if (keep < inserted.length) {  // what does not fit is cut off
          input.value = after.slice(0, start) + inserted.slice(0, keep) + after.slice(after.length - end);
          input.setSelectionRange(start + keep, start + keep);
        }
        node.accepted = input.value;
      });
    },
    // Whether the field's text is wider than the field; its title then holds the whole text.
    look: function(node) {
      var input = node.element;
      // An input's scroll width does not tell its text's width: the text is measured.
      var style = getComputedStyle(input);
      if (!KWFields.measure) KWFields.measure = document.createElement('canvas').getContext('2d');
      KWFields.measure.font = style.font;
      var room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      var cut = KWFields.measure.measureText(input.value).width > room;
      input.title = cut ? input.value : '';
      input.classList.toggle('cut', cut);
      return cut;
    },
    // How many of the inserted characters the field keeps; -1 refuses them all. Characters
    // beyond Latin-1 are refused and named in a note: the program's texts are single bytes.
    keeps: function(handle, before, at, removed, inserted) {
      var wide = Array.from(inserted).filter(function(c) { return c.codePointAt(0) > 255; });
      if (wide.length) {
        KWFields.refused(handle, wide);
        return -1;
      }
      var ptr = _kestravin_scratch(before.length + inserted.length);
      KW.writeLatin1(before + inserted, ptr);
      return _kestravin_keeps(handle, before.length, at, removed, inserted.length);
    },
    // Names the refused characters in the page's note beside the field.
    refused: function(handle, characters) {
      var ptr = _kestravin_scratch(4 * characters.length);
      characters.forEach(function(c, k) {  // little-endian, as the program reads them
        var code = c.codePointAt(0);
        for (var b = 0; b < 4; ++b) HEAPU8[ptr + 4 * k + b] = (code >> (8 * b)) & 255;
      });
      _kestravin_refused(handle, characters.length);
    },
  },

  kw_editLength__deps: ['$KW'],
  kw_editLength: function(handle) {
    return KW.nodes[handle].element.value.length;
  },
  kw_editRead__deps: ['$KW'],
  kw_editRead: function(handle, text, length) {
    KW.writeLatin1(KW.nodes[handle].element.value.slice(0, length), text);
  },
  kw_editWrite__deps: ['$KW'],
  kw_editWrite: function(handle, text, length) {
    var node = KW.nodes[handle];
    node.element.value = KW.latin1(text, length);
    node.accepted = node.element.value;
    node.element.scrollLeft = 0;
  },
});
