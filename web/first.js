// What the page asks the browser for before anything else, as they take it longest to answer (it is
// written at the top of index.html): the lock that lets one tab at a time keep the records, and the
// records as stored, read while the tutor's script loads and compiles. page.js and the host
// (host_pre.js) take them from TallywhirlFirst.
(function () {
  'use strict';

  // One tab at a time: two would each save their own copy of the records over the other's. The tutor
  // loads while the tab asks (on a reload the lock comes only once the page before has let go of it)
  // and starts only once this tab holds it. Resolves true or false.
  function askToStart() {
    return new Promise((resolve) => {
      if (!navigator.locks || !navigator.locks.request) {
        resolve(true);
        return;
      }
      navigator.locks.request('tallywhirl-records', { ifAvailable: true }, (lock) => {
        resolve(Boolean(lock));
        return lock ? new Promise(() => {}) : undefined;  // held until the page goes away
      }).catch(() => resolve(true));  // locks refused (an opaque origin): start, as without them
    });
  }

  // The files of the records directory as the host keeps them (host_pre.js, which checks that this is
  // its database): {database, version, store, keys, values}, or {error}. A first visit makes the
  // database's store as the host's file routines would.
  function readStoredRecords() {
    const name = '/tallywhirl';
    const version = 21;
    const store = 'FILE_DATA';
    return new Promise((resolve) => {
      const failed = (e) => resolve({ error: String(e && e.message || e || 'the browser refused its storage') });
      let request = null;
      try {
        request = indexedDB.open(name, version);
      } catch (e) {
        failed(e);
        return;
      }
      request.onupgradeneeded = () => {
        const database = request.result;
        const files = database.objectStoreNames.contains(store) ? request.transaction.objectStore(store)
          : database.createObjectStore(store);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onerror = () => failed(request.error);
      request.onsuccess = () => {
        const database = request.result;
        try {
          const transaction = database.transaction([store], 'readonly');
          const files = transaction.objectStore(store);
          const keys = files.getAllKeys();
          const values = files.getAll();
          transaction.oncomplete = () => resolve({ database, version, store, keys: keys.result, values: values.result });
          transaction.onabort = () => failed(transaction.error || 'reading was aborted');
        } catch (e) {
          failed(e);
        }
      };
    });
  }

  window.TallywhirlFirst = { mayStart: askToStart(), stored: readStoredRecords() };
})();
