// The page's timers: a pass of the main loop asked for at a later time (a paced run's next
// year), and the short notes that tell what a key or menu entry has just changed.
mergeInto(LibraryManager.library, {
  $KWTimers__deps: ['$KW', '$KWLoop'],
  $KWTimers: {
    passTimer: 0,
    note: null,
    noteTimer: 0,

    // Shows a note over the window `window` for a moment; a newer one replaces it.
    showNote: function(window, text) {
      var node = KW.nodes[window];
      if (!node) return;
      if (!KWTimers.note) {
        KWTimers.note = document.createElement('div');
        KWTimers.note.className = 'note';
        KWTimers.note.setAttribute('role', 'status');
      }
      var note = KWTimers.note;
      note.textContent = text;
      note.style.left = (node.element.offsetLeft + 10) + 'px';
      note.style.top = (node.element.offsetTop + 30) + 'px';
      note.hidden = false;
      KW.screen().appendChild(note);
      clearTimeout(KWTimers.noteTimer);
      KWTimers.noteTimer = setTimeout(function() { note.hidden = true; }, 1500);
    },
  },

  kw_requestPassAfter__deps: ['$KWLoop', '$KWTimers'],
  kw_requestPassAfter: function(milliseconds) {
    clearTimeout(KWTimers.passTimer);
    KWTimers.passTimer = setTimeout(function() {
      KWTimers.passTimer = 0;
      KWLoop.requestPass();
    }, milliseconds);
  },

  // An open dialog: a file input of its own, which the page's watch of file inputs reports as
  // the action "open-file" once a file is picked (web_page_bridge.js).
  kw_pickFile__deps: ['$KW'],
  kw_pickFile: function(extension, length) {
    var input = document.getElementById('kestravin-open-file');
    if (!input) {
      input = document.createElement('input');
      input.type = 'file';
      input.id = 'kestravin-open-file';
      input.hidden = true;
      input.dataset.action = 'open-file';
      input.dataset.maxBytes = String(1 << 30);
      document.body.appendChild(input);
    }
    input.accept = KW.latin1(extension, length);
    input.click();
  },

  kw_showNote__deps: ['$KW', '$KWTimers'],
  kw_showNote: function(window, text, length) {
    KWTimers.showNote(window, KW.latin1(text, length));
  },
});
