// Message boxes (web_page.js): one at a time as a modal dialog, the others queued behind it;
// the main loop waits while one is up (web_page_loop.js).
mergeInto(LibraryManager.library, {
  $KWDialogs__deps: ['$KWLoop'],
  $KWDialogs: {
    queue: [],

    show: function() {
      var box = KWDialogs.queue[0];
      KWLoop.modal = true;
      var dialog = document.createElement('dialog');
      dialog.className = 'message';
      var caption = document.createElement('div');
      caption.className = 'caption';
      caption.textContent = box.caption;
      var text = document.createElement('p');
      text.textContent = box.text;
      var form = document.createElement('form');
      form.method = 'dialog';
      var ok = document.createElement('button');
      ok.textContent = 'OK';
      ok.value = 'ok';
      form.appendChild(ok);
      if (box.question) {
        var cancel = document.createElement('button');
        cancel.textContent = 'Cancel';
        cancel.value = 'cancel';
        form.appendChild(cancel);
      }
      dialog.append(caption, text, form);
      dialog.addEventListener('close', function() {
        dialog.remove();
        KWDialogs.queue.shift();
        if (KWDialogs.queue.length) {
          KWDialogs.show();
        } else {
          KWLoop.resume();
        }
        // The answer comes once the queue has moved on, since it may show a box of its own.
        // Escape closes a question as Cancel does.
        if (box.question) _kestravin_answer(box.question, dialog.returnValue === 'ok' ? 1 : 0);
        KWLoop.setState();
      });
      document.body.appendChild(dialog);
      dialog.showModal();
      ok.focus();
      KWLoop.setState();
    },
  },

  kw_messageBox__deps: ['$KW', '$KWDialogs'],
  kw_messageBox: function(question, caption, captionLength, text, textLength) {
    KWDialogs.queue.push({question: question, caption: KW.latin1(caption, captionLength),
                          text: KW.latin1(text, textLength)});
    if (KWDialogs.queue.length === 1) KWDialogs.show();
  },
});
