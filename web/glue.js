// The game module's side of the page: the key buffer, the waits, the game folder in the
// browser's storage. Built into the module before its own code (so FS and IDBFS are in
// reach); the page (page.js) sets Module.page and Module.persistent before loading it.
Module.vorthane = (function () {
  const kCapacity = 15; // the PC's keyboard buffer: further keys are dropped
  const kFolder = "/game";
  const kData = "/data";
  const page = Module.page;
  const keys = [];
  let waiter = null;
  let frozen = false;
  let saving = Promise.resolve();
  let unicodeToCp437 = new Map();

  function wake() {
    if (waiter === null) return;
    const w = waiter;
    waiter = null;
    if (w.timer !== null) clearTimeout(w.timer);
    w.resolve();
  }

  function syncFolder(populate) {
    return new Promise((resolve) => {
      FS.syncfs(populate, (error) => resolve(error || null));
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

  // The read-only data files come from the page, fresh each start; the roster and the saved
  // game are never touched.
  function installData() {
    for (const name of plainFiles(kData)) {
      FS.writeFile(kFolder + "/" + name, FS.readFile(kData + "/" + name));
    }
  }

  const self = {
    sodium: null,

    // A key from the page: `unicode` a character typed, or 0 with a PC scan code, or one of
    // the control codes (Enter 13, Backspace 8, Tab 9, Esc 27) with scan 0.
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
        const timer = milliseconds >= 0 ? setTimeout(() => {
          waiter = null;
          resolve();
        }, milliseconds) : null;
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
    // Stores the folder in the browser; one save at a time, each after the one before.
    saveFolder() {
      if (!Module.persistent) return Promise.resolve();
      saving = saving.then(() => syncFolder(false)).then((error) => {
        if (error) page.notice("The game folder could not be saved in this browser: " + error);
      });
      return saving;
    },
    gameOver(status, message) {
      page.gameOver(status, message);
    },
    // The files of the game folder, for the download.
    folderFiles() {
      return plainFiles(kFolder)
        .filter((name) => !name.endsWith(".tmp"))
        .map((name) => ({ name, bytes: FS.readFile(kFolder + "/" + name) }));
    },
    isDataFile(name) {
      return dataNames().has(name);
    },
    // Replaces the roster and saved game with a loaded folder's, stores it, and stops the
    // game so that the page can start again on it.
    async replaceFolder(files) {
      frozen = true;
      await saving;
      const data = dataNames();
      for (const name of plainFiles(kFolder)) {
        if (!data.has(name)) FS.unlink(kFolder + "/" + name);
      }
      for (const file of files) {
        if (!data.has(file.name)) FS.writeFile(kFolder + "/" + file.name, file.bytes);
      }
      if (Module.persistent) {
        const error = await syncFolder(false);
        if (error) throw new Error("the folder could not be stored: " + error);
      }
    },
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(kFolder);
    const finish = () => {
      installData();
      if (Module.pendingFolder) {
        const data = dataNames();
        for (const file of Module.pendingFolder) {
          if (!data.has(file.name)) FS.writeFile(kFolder + "/" + file.name, file.bytes);
        }
      }
    };
    if (!Module.persistent) return finish();
    FS.mount(IDBFS, {}, kFolder);
    addRunDependency("game-folder");
    syncFolder(true).then((error) => {
      if (error) page.notice("The game folder could not be read from this browser: " + error);
      finish();
      removeRunDependency("game-folder");
    });
  });
  return self;
})();
