// The page side of the web backend (web_host.h), shared by its other parts: the records of
// the windows and controls by handle, texts between the program's single bytes and the
// page's strings, and elements placed at the program's pixel rectangles. The other parts,
// each an Emscripten library of its own linked beside this one:
//   web_page_loop.js      the main loop's passes and the frames, and the page's state
//   web_page_dialogs.js   message boxes
//   web_page_menus.js     context menus and a window's keys
//   web_page_windows.js   windows and their canvases
//   web_page_controls.js  buttons and check boxes, and where fields and lists begin
//   web_page_fields.js    edit fields
//   web_page_lists.js     list boxes
//   web_page_files.js     finished files as downloads
//   web_page_bridge.js    the page around the windows: its actions, texts, links and address
//   web_page_timers.js    passes asked for later (a paced run's years) and short notes
//   web_page_layout.js    the windows fitted to the screen, and dragged by their captions
//   web_page_touch.js     long presses and menu buttons for touch screens
// They call back the backend's kestravin_* functions (web_platform.cpp).
mergeInto(LibraryManager.library, {
  $KW: {
    nodes: {},  // handle: the record of a window or control

    // Single-byte texts: each byte is the character of the same code.
    latin1: function(ptr, length) {
      var text = '';
      for (var i = 0; i < length; i += 4096) {
        text += String.fromCharCode.apply(null, HEAPU8.subarray(ptr + i, ptr + Math.min(i + 4096, length)));
      }
      return text;
    },
    // Back to bytes: a character beyond code 255 becomes '?'.
    writeLatin1: function(text, ptr) {
      for (var i = 0; i < text.length; ++i) {
        var c = text.charCodeAt(i);
        HEAPU8[ptr + i] = c < 256 ? c : 63;
      }
    },
    ints: function(ptr, count) {
      return Array.from(HEAP32.subarray(ptr >> 2, (ptr >> 2) + count));
    },
    place: function(element, x, y, w, h) {
      element.style.left = x + 'px';
      element.style.top = y + 'px';
      element.style.width = w + 'px';
      element.style.height = h + 'px';
    },
    screen: function() {
      return document.getElementById('screen') || document.body;
    },
  },
});
