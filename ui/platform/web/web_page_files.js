// Finished files as downloads (web_page.js): a file the program closes in the outbox folder
// goes to the user under its own name and leaves the page's memory; the page lists its last
// few files, to download again.
mergeInto(LibraryManager.library, {
  $KWFiles__deps: ['$FS'],
  $KWFiles: {
    kept: 5,  // files listed to download again

    watchOutbox: function(folder) {
      FS.mkdirTree(folder);
      var close = FS.close;
      FS.close = function(stream) {
        var path = stream.path, writing = (stream.flags & 3) !== 0;
        var result = close.apply(this, arguments);
        if (writing && path && path.startsWith(folder + '/')) KWFiles.offer(path);
        return result;
      };
      // Leaving the page while a file is being written (a report) loses it: ask first.
      window.addEventListener('beforeunload', function(event) {
        var open = FS.streams.some(function(s) {
          return s && (s.flags & 3) !== 0 && s.path && s.path.startsWith(folder + '/');
        });
        if (open) event.preventDefault();
      });
    },
    offer: function(path, keep) {
      var bytes = FS.readFile(path);
      if (!keep) FS.unlink(path);
      var url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
      var link = document.createElement('a');
      link.href = url;
      link.download = path.slice(path.lastIndexOf('/') + 1);
      document.body.appendChild(link);
      link.click();
      link.remove();
      // The list lets a download the browser blocked or the user lost be had again; older
      // ones give their memory back.
      var list = document.getElementById('file-list');
      if (!list) {
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
        return;
      }
      var item = document.createElement('li');
      var again = document.createElement('a');
      again.href = url;
      again.download = link.download;
      again.textContent = link.download + ' (' + Math.max(1, Math.round(bytes.length / 1024)) + ' kB)';
      item.appendChild(again);
      list.prepend(item);
      while (list.children.length > KWFiles.kept) {
        URL.revokeObjectURL(list.lastChild.firstChild.href);
        list.lastChild.remove();
      }
      list.closest('section').hidden = false;
    },
  },

  kw_offerFile__deps: ['$KW', '$KWFiles'],
  kw_offerFile: function(path, length, remove) {
    KWFiles.offer(KW.latin1(path, length), !remove);
  },
});
