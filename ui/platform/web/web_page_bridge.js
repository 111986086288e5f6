// The page around the windows (web_page.js): its own elements' actions (a click on one with
// a data-action, a file picked in a file input with one) reported to kestravin_pageAction,
// the texts and links the program sets, the clipboard, and the page's address.
mergeInto(LibraryManager.library, {
  $KWPage__deps: ['$FS', '$KW'],
  $KWPage: {
    uploads: 0,  // files picked so far, each copied into the page's files under its number
    copied: '',  // the text last put on the clipboard

    // A file too large for the input's data-max-bytes is not read: the action gets its name
    // alone.
    watchActions: function() {
      document.addEventListener('click', function(event) {
        var element = event.target.closest('[data-action]');
        if (!element || element.type === 'file') return;
        event.preventDefault();
        KWPage.action(element.dataset.action, element.dataset.argument || '', '');
      });
      // A page button made of a label (Open constants file...) answers Enter and Space.
      document.addEventListener('keydown', function(event) {
        var label = event.target;
        if ((event.key !== 'Enter' && event.key !== ' ') || label.tagName !== 'LABEL') return;
        var input = label.querySelector('input[type=file]');
        if (!input) return;
        event.preventDefault();
        input.click();
      });
      document.addEventListener('change', function(event) {
        var input = event.target;
        if (input.type !== 'file' || !input.dataset.action || !input.files.length) return;
        var file = input.files[0];
        input.value = '';
        var limit = Number(input.dataset.maxBytes || Infinity);
        if (file.size > limit) {
          KWPage.action(input.dataset.action, '', file.name);
          return;
        }
        file.arrayBuffer().then(function(data) {
          FS.mkdirTree('/uploads');
          var path = '/uploads/' + (++KWPage.uploads);
          FS.writeFile(path, new Uint8Array(data));
          KWPage.action(input.dataset.action, path, file.name);
        });
      });
    },
    action: function(name, argument, file) {
      var ptr = _kestravin_scratch(name.length + argument.length + file.length);
      KW.writeLatin1(name + argument + file, ptr);
      _kestravin_pageAction(name.length, argument.length, file.length);
    },
  },

  kw_pageStart__deps: ['$KW', '$KWFiles', '$KWPage'],
  kw_pageStart: function(folder, length) {
    KWFiles.watchOutbox(KW.latin1(folder, length));
    KWPage.watchActions();
  },
  kw_pageText__deps: ['$KW'],
  kw_pageText: function(id, idLength, text, textLength) {
    var element = document.getElementById(KW.latin1(id, idLength));
    if (element) element.textContent = KW.latin1(text, textLength);
  },
  kw_pageLink__deps: ['$KW'],
  kw_pageLink: function(id, idLength, address, addressLength) {
    var element = document.getElementById(KW.latin1(id, idLength));
    if (element) element.href = KW.latin1(address, addressLength);
  },
  kw_copyText__deps: ['$KW', '$KWPage'],
  kw_copyText: function(text, length) {
    var value = KW.latin1(text, length);
    KWPage.copied = value;
    if (navigator.clipboard) navigator.clipboard.writeText(value).catch(function() {});
  },
  kw_queryLength: function() {
    return location.search.slice(1).length;
  },
  kw_queryRead__deps: ['$KW'],
  kw_queryRead: function(text, length) {
    KW.writeLatin1(location.search.slice(1, 1 + length), text);
  },
  kw_pageBaseLength: function() {
    return (location.origin + location.pathname).length;
  },
  kw_pageBaseRead__deps: ['$KW'],
  kw_pageBaseRead: function(text, length) {
    KW.writeLatin1((location.origin + location.pathname).slice(0, length), text);
  },
});
