// The data folder's copy in the browser's store (IndexedDB), shared by every tab of the site.
// A turn pulls what other tabs pushed, lets the game run its commits on the pulled files, and
// pushes, all under one lock of the browser's, so two tabs never interleave; then it tells the
// other tabs. Each file's store timestamp as this tab last synced it tells who changed what.
mergeInto(LibraryManager.library, {
  $LkStore__deps: ['$FS', '$IDBFS'],
  $LkStore: {
    mount: null,
    lockName: '',
    channel: null,
    // path -> the store's timestamp (ms) of the entry when this tab last pulled or pushed it.
    known: {},

    text: function(value) {
      var s = value ? String(value) : '';
      var bytes = lengthBytesUTF8(s) + 1;
      var ptr = _malloc(bytes);
      stringToUTF8(s, ptr, bytes);
      return ptr;
    },
    call: function(fn, ok, detail) {
      var ptr = LkStore.text(detail);
      var result = fn(ok ? 1 : 0, ptr);
      _free(ptr);
      return result;
    },

    // Runs body(done) while this tab holds the store's lock; without the browser's locks, at once.
    locked: function(body) {
      if (!navigator.locks) {
        body(function() {});
        return;
      }
      var started = false;
      navigator.locks.request(LkStore.lockName, function() {
        started = true;
        return new Promise(function(resolve) { body(resolve); });
      }).catch(function(e) {
        // A turn must end: without the lock it goes on as a browser without locks would.
        err('Data: the store\'s lock failed (' + e + ')');
        if (!started) body(function() {});
      });
    },

    // Brings in the entries other tabs changed or added, and drops those they removed if this tab
    // left them as they were. A file changed here too since the last sync (a failed push, a
    // write outside a commit) is copied beside first: a store merges its own changes into the
    // pulled file, and nothing else is lost. done(error, paths of files brought in).
    pull: function(done) {
      var mount = LkStore.mount, known = LkStore.known;
      IDBFS.getLocalSet(mount, function(e1, local) {
        if (e1) return done(e1);
        IDBFS.getRemoteSet(mount, function(e2, remote) {
          if (e2) return done(e2);
          var wanted = Object.keys(remote.entries).filter(function(p) {
            return known[p] !== remote.entries[p].timestamp.getTime();
          }).sort();
          var gone = Object.keys(known).filter(function(p) { return !remote.entries[p]; });
          var changed = [];
          gone.forEach(function(p) {
            var here = local.entries[p];
            if (here && here.timestamp.getTime() === known[p]) {
              try { FS.isDir(FS.stat(p).mode) ? FS.rmdir(p) : FS.unlink(p); } catch (e) { /* kept: not empty */ }
            }
            delete known[p];
          });
          if (!wanted.length) return done(null, changed);
          var entries = {};
          var tx;
          try {
            tx = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
          } catch (e) {
            return done(e);
          }
          var store = tx.objectStore(IDBFS.DB_STORE_NAME);
          wanted.forEach(function(p) {
            IDBFS.loadRemoteEntry(store, p, function(e, entry) { if (!e && entry) entries[p] = entry; });
          });
          tx.onerror = function(e) { e.preventDefault(); };
          tx.onabort = function() { done(tx.error || 'the read was aborted'); };
          tx.oncomplete = function() {
            var failure = null;
            wanted.forEach(function(p) {
              var entry = entries[p];
              if (!entry || failure) return;
              var here = local.entries[p];
              var isFile = FS.isFile(entry.mode);
              try {
                if (isFile && here && here.timestamp.getTime() !== known[p]) {
                  var beside = p + '.unsynced-' + Date.now();
                  FS.writeFile(beside, FS.readFile(p));
                  err('Data: ' + p + ' changed in this tab and in another; this tab\'s copy is kept as ' + beside);
                }
                IDBFS.storeLocalEntry(p, entry, function(e) { if (e) failure = e; });
              } catch (e) {
                failure = e;
              }
              if (failure) return;
              known[p] = entry.timestamp.getTime();
              if (isFile) changed.push(p);
            });
            done(failure, changed);
          };
        });
      });
    },

    // Stores the entries changed here since the last sync and removes those deleted here.
    // done(error, whether anything was stored).
    push: function(done) {
      var mount = LkStore.mount, known = LkStore.known;
      IDBFS.getLocalSet(mount, function(e1, local) {
        if (e1) return done(e1);
        var put = Object.keys(local.entries).filter(function(p) {
          return known[p] !== local.entries[p].timestamp.getTime();
        }).sort();
        var removed = Object.keys(known).filter(function(p) { return !local.entries[p]; });
        if (!put.length && !removed.length) return done(null, false);
        IDBFS.getDB(mount.mountpoint, function(e2, db) {
          if (e2) return done(e2);
          var tx, stored = {}, failure = null;
          try {
            tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
            var store = tx.objectStore(IDBFS.DB_STORE_NAME);
            put.forEach(function(p) {
              IDBFS.loadLocalEntry(p, function(e, entry) {
                if (e) return failure = failure || e;
                stored[p] = entry.timestamp.getTime();
                store.put(entry, p);
              });
            });
            removed.forEach(function(p) { store.delete(p); });
          } catch (e) {
            if (tx) tx.abort();
            return done(e);
          }
          tx.onerror = function(e) { e.preventDefault(); };
          tx.onabort = function() { done(failure || tx.error || 'the write was aborted'); };
          tx.oncomplete = function() {
            Object.keys(stored).forEach(function(p) { known[p] = stored[p]; });
            removed.forEach(function(p) { delete known[p]; });
            done(failure, true);
          };
        });
      });
    }
  },

  lk_store_open__deps: ['$LkStore'],
  lk_store_open: function(dirPtr) {
    var dir = UTF8ToString(dirPtr);
    var at = '';
    dir.split('/').filter(function(p) { return p.length > 0; }).forEach(function(p) {
      at += '/' + p;
      try { FS.mkdir(at); } catch (e) { /* already there */ }
    });
    var loaded = function(error) { LkStore.call(_lk_web_storage_loaded, !error, error); };
    try {
      LkStore.mount = FS.mount(IDBFS, {}, dir).mount;
    } catch (e) {
      return loaded(e);
    }
    LkStore.known = {};
    LkStore.lockName = 'lanekeeper-store:' + dir;
    if (!navigator.locks)
      err('Data: this browser has no locks between tabs; with the game open in two tabs, one can overwrite what the other stored');
    if (typeof BroadcastChannel === 'function') {
      LkStore.channel = new BroadcastChannel(LkStore.lockName);
      LkStore.channel.onmessage = function() { _lk_web_storage_pushed_elsewhere(); };
    }
    LkStore.locked(function(release) {
      LkStore.pull(function(error) {
        release();
        loaded(error);
      });
    });
    // Ask the browser not to evict the stored files under storage pressure.
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist()
        .then(function(granted) { out('Data: persistent storage ' + (granted ? 'granted' : 'not granted')); })
        .catch(function() {});
    }
  },

  // One turn: pull, the game's commits (lk_web_storage_pulled), push, then tell the other tabs.
  lk_store_turn__deps: ['$LkStore'],
  lk_store_turn: function() {
    Module.lkSyncing = true;
    LkStore.locked(function(release) {
      var finish = function(error) {
        release();
        Module.lkSyncing = false;
        LkStore.call(_lk_web_storage_synced, !error, error);
      };
      LkStore.pull(function(error, changed) {
        if (error) return finish(error);
        changed.forEach(function(p) {
          var ptr = LkStore.text(p);
          _lk_web_storage_changed(ptr);
          _free(ptr);
        });
        _lk_web_storage_pulled();
        LkStore.push(function(error, wrote) {
          if (!error && wrote && LkStore.channel) LkStore.channel.postMessage('pushed');
          finish(error);
        });
      });
    });
  }
});
