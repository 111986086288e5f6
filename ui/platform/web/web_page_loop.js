// The page's main loop (web_page.js): each pass of the program's loop runs as a task of its
// own, the windows' pixels are shown at animation frames, and the page's state says which is
// due. A message box up holds the passes back (web_page_dialogs.js).
mergeInto(LibraryManager.library, {
  $KWLoop: {
    passPosted: false,
    passWanted: false,  // a pass was asked for while a message box was up
    framePosted: false,
    modal: false,  // a message box is up
    state: '',

    // The state tests and the page can wait on: busy while a pass or a frame is due.
    setState: function() {
      var state = KWLoop.modal ? 'message' : KWLoop.passPosted || KWLoop.framePosted ? 'busy' : 'idle';
      if (state !== KWLoop.state) {
        KWLoop.state = state;
        document.documentElement.dataset.state = state;
      }
    },
    // A task of its own, after the input and rendering already waiting.
    post: function(task) {
      if (globalThis.scheduler && scheduler.postTask) {
        scheduler.postTask(task, {priority: 'user-visible'});
        return;
      }
      if (!KWLoop.channel) {
        KWLoop.channel = new MessageChannel();
        KWLoop.tasks = [];
        KWLoop.channel.port1.onmessage = function() { KWLoop.tasks.shift()(); };
      }
      KWLoop.tasks.push(task);
      KWLoop.channel.port2.postMessage(0);
    },
    requestPass: function() {
      if (KWLoop.passPosted) return;
      if (KWLoop.modal) {
        KWLoop.passWanted = true;
        return;
      }
      KWLoop.passPosted = true;
      KWLoop.setState();
      KWLoop.post(KWLoop.runPass);
    },
    runPass: function() {
      KWLoop.passPosted = false;
      if (KWLoop.modal) {
        KWLoop.passWanted = true;
      } else if (_kestravin_pass()) {
        KWLoop.requestPass();
      }
      KWLoop.setState();
    },
    // The last message box has gone: a pass asked for meanwhile runs now.
    resume: function() {
      KWLoop.modal = false;
      if (KWLoop.passWanted) {
        KWLoop.passWanted = false;
        KWLoop.requestPass();
      }
    },
    requestFrame: function() {
      if (KWLoop.framePosted) return;
      KWLoop.framePosted = true;
      KWLoop.setState();
      requestAnimationFrame(function() {
        KWLoop.framePosted = false;
        _kestravin_flush();
        KWLoop.setState();
      });
    },
  },

  kw_requestPass__deps: ['$KWLoop'],
  kw_requestPass: function() {
    KWLoop.requestPass();
  },
  kw_requestFrame__deps: ['$KWLoop'],
  kw_requestFrame: function() {
    KWLoop.requestFrame();
  },
});
