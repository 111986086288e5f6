// List boxes (web_page.js): the rows a screenful at a time, asked of the backend
// (kestravin_listLayout, kestravin_rowText) as they come into view; a click or the arrow,
// page and Home/End keys select a row (kestravin_select). To assistive technology a list is
// a list box named by its control's name, its rows options, the selected one the active
// descendant, so that a screen reader says the row the selection moves to.
mergeInto(LibraryManager.library, {
  $KWLists__deps: ['$KW'],
  $KWLists: {
    init: function(node, handle, rowHeight) {
      var view = node.element;
      view.kwHandle = handle;
      view.tabIndex = 0;
      view.setAttribute('role', 'listbox');
      node.spacer = document.createElement('div');
      node.spacer.className = 'spacer';
      node.rows = document.createElement('div');
      node.rows.className = 'rows';
      node.rows.setAttribute('role', 'none');
      view.append(node.spacer, node.rows);
      node.rowHeight = rowHeight;
      node.stops = [];
      node.layout = [0, 0, 0, 0, -1, 0];
      view.addEventListener('scroll', function() { KWLists.render(handle); });
      view.addEventListener('mousedown', function(event) {
        var row = event.target.closest('.row');
        if (!row) return;
        var index = Number(row.dataset.row);
        var selected = node.layout[4];
        if (event.ctrlKey && index === selected) {
          _kestravin_select(handle, -1);
        } else if (index !== selected) {
          _kestravin_select(handle, index);
        }
      });
      view.addEventListener('keydown', function(event) {
        var count = node.layout[5], selected = node.layout[4];
        if (!count) return;
        var page = Math.max(1, Math.floor(view.clientHeight / node.rowHeight) - 1);
        var moves = {ArrowDown: selected + 1, ArrowUp: selected - 1, Home: 0, End: count - 1,
                     PageDown: selected + page, PageUp: selected - page};
        if (!(event.key in moves)) return;
        event.preventDefault();
        var row = selected < 0 ? 0 : Math.max(0, Math.min(count - 1, moves[event.key]));
        if (row !== selected) _kestravin_select(handle, row);
      });
    },
    // Shown again: scrolled as before (`mode` 0), to the selected row (1) or to the top (2).
    show: function(handle, mode) {
      var node = KW.nodes[handle];
      if (!node) return;
      var view = node.element;
      if (mode === 2) {
        view.scrollTop = 0;
      } else if (mode === 1) {
        KWLists.render(handle);  // the scrolled height first, for the reveal to scroll within
        view.scrollTop = _kestravin_listReveal(handle, view.scrollTop, view.clientHeight);
      }
      KWLists.render(handle);
    },
    render: function(handle) {
      var node = KW.nodes[handle];
      if (!node) return;
      var view = node.element;
      var height = view.clientHeight;
      var at = _kestravin_listLayout(handle, view.scrollTop, height) >> 3;
      var layout = Array.from(HEAPF64.subarray(at, at + 6));
      node.layout = layout;
      node.spacer.style.height = layout[3] + 'px';
      node.rows.style.top = (view.scrollTop - layout[2]) + 'px';
      while (node.rows.children.length > layout[1]) node.rows.lastChild.remove();
      for (var i = 0; i < layout[1]; ++i) {
        var row = node.rows.children[i];
        if (!row) {
          row = document.createElement('div');
          row.className = 'row';
          node.rows.appendChild(row);
        }
        var index = layout[0] + i;
        var text = _kestravin_rowText(handle, index);
        var parts = KW.latin1(text, _kestravin_rowLength()).split('\t');
        row.dataset.row = index;
        row.classList.toggle('selected', index === layout[4]);
        // Only a screenful of rows is on the page: each says where it stands in the list.
        row.id = 'kw-row-' + handle + '-' + index;
        row.setAttribute('role', 'option');
        row.setAttribute('aria-selected', index === layout[4] ? 'true' : 'false');
        row.setAttribute('aria-setsize', layout[5]);
        row.setAttribute('aria-posinset', index + 1);
        row.setAttribute('aria-label', parts.join(' ').trim());
        row.replaceChildren();
        for (var k = 0; k < parts.length; ++k) {
          var span = document.createElement('span');
          span.textContent = parts[k];
          // The first part starts at the row's margin, each further one at its tab stop
          // (counted from the list's outer edge), or past the last stop by 64 pixels.
          var stop = k === 0 ? 2 : k - 1 < node.stops.length ? node.stops[k - 1] - 1 : 2 + 64 * k;
          span.style.left = stop + 'px';
          row.appendChild(span);
        }
      }
      var selected = layout[4] - layout[0];
      if (selected >= 0 && selected < layout[1]) {
        view.setAttribute('aria-activedescendant', node.rows.children[selected].id);
      } else {
        view.removeAttribute('aria-activedescendant');
      }
    },
  },

  kw_listTabStops__deps: ['$KW'],
  kw_listTabStops: function(handle, stops, count) {
    KW.nodes[handle].stops = KW.ints(stops, count);
  },
  kw_listRender__deps: ['$KWLists'],
  kw_listRender: function(handle, mode) {
    KWLists.show(handle, mode);
  },
});
