// The game module's side of the page: the key buffer, the waits, the game folder kept in the
// browser. Built into the module before its own code (so FS is in reach); the page (page.js)
// sets Module.page, Module.persistent and Module.pendingFolder before loading it.
//
// The folder lives in memory while the game runs. Every file the game replaces or removes is
// written to (or removed from) an IndexedDB store at once, and the game waits until the
// browser has stored it; at the next start the store fills the folder again.
Module.vorthane = (function () {
  const kCapacity = 15; // the PC's keyboard buffer: further keys are dropped
  const kFolder = "/game";
  const kData = "/data";
  const kDatabase = "vorthane-game-folder";
  const kStore = "files";
  const page = Module.page;
  const keys = [];
  let waiter = null;
  let frozen = false;
  let database = null;
  let stored = []; // the files read from the store at the start
  let saving = Promise.resolve();
  let unicodeToCp437 = new Map();

  function wake() {
    if (waiter === null) return;
    const w = waiter;
    waiter = null;
    if (w.timer !== null) clearTimeout(w.timer);
    w.resolve();
  }

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(kDatabase, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(kStore);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function readStore() {
    return new Promise((resolve, reject) => {
      const files = [];
      const request = database.transaction(kStore, "readonly").objectStore(kStore).openCursor();
      request.onsuccess = () => {
        const cursor = request.result;
        if (cursor === null) return resolve(files);
        files.push({ name: String(cursor.key), bytes: new Uint8Array(cursor.value) });
        cursor.continue();
      };
      request.onerror = () => reject(request.error);
    });
  }

  // One transaction: `change(store)` queues its requests; resolves once the browser has
  // committed them.
  function writeStore(change) {
    return new Promise((resolve, reject) => {
      const transaction = database.transaction(kStore, "readwrite");
      change(transaction.objectStore(kStore));
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error || new Error("the browser refused to store the file"));
    });
  }

  function plainFiles(folder) {
    return FS.readdir(folder).filter((name) => {
      if (name === "." || name === "..") return false;
      return FS.isFile(FS.stat(folder + "/" + name).mode);
    });
  }

  function dataNames() {
    return new Set(plainFiles(kData));
  }

  function writeFiles(files, data) {
    for (const file of files) {
      if (!data.has(file.name)) FS.writeFile(kFolder + "/" + file.name, file.bytes);
    }
  }

  function fileBytes(path) {
    try {
      return FS.readFile(path);
    } catch (e) {
      return null; // removed
    }
  }

  const self = {
    sodium: null,

    // A key from the page: `unicode` a character typed, or a code with a PC scan code (0 and
    // the scan code for keys with no character; Enter 13, Backspace 8, Tab 9, Esc 27).
    pushKey(code, scan, unicode) {
      if (unicode) {
        code = unicodeToCp437.get(unicode) || 0;
        if (code < 32) return false;
      }
      if (keys.length >= kCapacity) return false;
      keys.push(code + 256 * scan);
      wake();
      return true;
    },
    nextKey() {
      return keys.length ? keys.shift() : -1;
    },
    hasKey() {
      return keys.length > 0;
    },
    discardKeys() {
      keys.length = 0;
    },
    // Nothing runs while waiting: a timer for the time asked (none for a key wait) and the
    // key handler are the only ways on.
    wait(milliseconds, wakeOnKey) {
      return new Promise((resolve) => {
        if (frozen) return; // the folder is being replaced: the page reloads
        if (wakeOnKey && keys.length) return resolve();
        const timer =
          milliseconds >= 0
            ? setTimeout(() => {
                waiter = null;
                resolve();
              }, milliseconds)
            : null;
        waiter = wakeOnKey ? { resolve, timer } : null;
        if (!wakeOnKey && timer === null) resolve();
      });
    },
    tone(hertz, seconds) {
      page.tone(hertz, seconds);
    },
    present(pixels, text) {
      page.present(pixels, text);
    },
    setCodePage(table) {
      unicodeToCp437 = new Map();
      for (let code = 255; code >= 1; --code) unicodeToCp437.set(table[code], code);
    },
    // Called by the game as it starts, with the page's data files in place: the stored
    // files, then the data files (always the page's own), then a folder loaded before a
    // restart in a browser that keeps nothing.
    prepareFolder() {
      const data = dataNames();
      writeFiles(stored, data);
      stored = [];
      for (const name of data) FS.writeFile(kFolder + "/" + name, FS.readFile(kData + "/" + name));
      if (Module.pendingFolder) writeFiles(Module.pendingFolder, data);
    },
    // Stores a file the game has just replaced or removed; one at a time, in order.
    saveFile(name) {
      // While a loaded folder replaces this one the game stops at its next write, as at its
      // next wait: nothing of the old folder is stored after the new one.
      if (frozen) return new Promise(() => {});
      if (database === null) return Promise.resolve();
      const bytes = fileBytes(kFolder + "/" + name);
      saving = saving
        .then(() => writeStore((store) => (bytes === null ? store.delete(name) : store.put(bytes, name))))
        .catch((error) => page.notice("The game folder could not be saved in this browser: " + error));
      return saving;
    },
    gameOver(status, message) {
      page.gameOver(status, message);
    },
    // The files of the game folder, for the download.
    folderFiles() {
      return plainFiles(kFolder)
        .filter((name) => !/\.tmp[0-9A-Z]{0,6}$/.test(name)) // a write under way
        .map((name) => ({ name, bytes: FS.readFile(kFolder + "/" + name) }));
    },
    // Replaces the roster and saved game with a loaded folder's and stores them; the game
    // stops, and the page starts again on the new folder.
    async replaceFolder(files) {
      frozen = true;
      await saving;
      const data = dataNames();
      for (const name of plainFiles(kFolder)) {
        if (!data.has(name)) FS.unlink(kFolder + "/" + name);
      }
      writeFiles(files, data);
      if (database !== null) {
        await writeStore((store) => {
          store.clear();
          for (const file of files) if (!data.has(file.name)) store.put(file.bytes, file.name);
        });
      }
    },
  };

  // The stored folder is read before the game starts.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(kFolder);
    if (!Module.persistent) return;
    addRunDependency("game-folder");
    openDatabase()
      .then((opened) => {
        database = opened;
        return readStore();
      })
      .then((files) => {
        stored = files;
      })
      .catch((error) => {
        database = null;
        page.notice("The game folder could not be read from this browser: " + error + ". Nothing will be kept.");
      })
      .finally(() => removeRunDependency("game-folder"));
  });
  return self;
})();
