// The page around the game: the canvas and its sharp 4:3 fitting, the keyboard turned into
// the PC's keys exactly as the desktop window does, the tone, fullscreen, the phosphor, the
// game folder's download and load, and a debug hook for the browser test.
(function () {
  "use strict";

  const kWidth = 640;
  const kHeight = 200;
  const PHOSPHORS = { white: 0xffffff, green: 0x33ff33, amber: 0xffb000 };
  // Keys with no character: code 0 and the PC scan code.
  const SCAN_CODES = {
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
    PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
  };
  const CONTROL_CODES = { Enter: 13, Backspace: 8, Tab: 9, Escape: 27 };
  // Files that make a folder a game folder: the roster.
  const ROSTER_FILES = ["CHAR.TXT", "STAT.TXT"];
  const PENDING_KEY = "vorthane-loaded-folder";

  const canvas = document.getElementById("screen");
  const stage = document.getElementById("stage");
  const context = canvas.getContext("2d", { alpha: false });
  const image = context.createImageData(kWidth, kHeight);
  const image32 = new Uint32Array(image.data.buffer);
  const lastPixels = new Uint8Array(kWidth * kHeight);
  const noticeBox = document.getElementById("notice");
  const phosphorChoice = document.getElementById("phosphor");

  const debug = { text: "", first: null, presents: 0, latencies: [], frameLatencies: [], keyTime: null, ended: null, ready: false };
  let game = null; // Module.vorthane once the game has started
  let lit = PHOSPHORS.white;

  function notice(message, kind = "warning") {
    const line = document.createElement("p");
    line.className = kind;
    line.textContent = message;
    noticeBox.appendChild(line);
  }

  // ---- The picture -------------------------------------------------------------------

  // ImageData is RGBA in memory; on little-endian machines a 32-bit word reads as ABGR.
  function abgr(rgb) {
    return (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff)) >>> 0;
  }

  function draw() {
    const on = abgr(lit);
    const off = abgr(0);
    for (let i = 0; i < lastPixels.length; ++i) image32[i] = lastPixels[i] ? on : off;
    context.putImageData(image, 0, 0);
  }

  function present(pixels, text) {
    lastPixels.set(pixels);
    draw();
    debug.text = text;
    debug.presents += 1;
    if (debug.first === null) debug.first = { text, lit: litCount() };
    if (debug.keyTime !== null) {
      const keyTime = debug.keyTime;
      debug.latencies.push(performance.now() - keyTime);
      debug.keyTime = null;
      // The frame that shows the picture: the browser paints right after this callback.
      requestAnimationFrame(() => debug.frameLatencies.push(performance.now() - keyTime));
    }
  }

  function litCount() {
    let lit = 0;
    for (let i = 0; i < lastPixels.length; ++i) lit += lastPixels[i];
    return lit;
  }

  // A checksum of the picture, so a test can tell that it changed.
  function pictureSum() {
    let sum = 0;
    for (let i = 0; i < lastPixels.length; ++i) sum = (Math.imul(sum, 31) + lastPixels[i] + 1) | 0;
    return sum >>> 0;
  }

  function setPhosphor(name) {
    if (!(name in PHOSPHORS)) name = "white";
    lit = PHOSPHORS[name];
    phosphorChoice.value = name;
    try {
      localStorage.setItem("vorthane-phosphor", name);
    } catch (e) {
      // A browser that keeps nothing keeps no phosphor either.
    }
    draw();
  }

  // The sizes with a whole number of device pixels per picture pixel on at least one axis
  // (640n x 480n, or 800k/3 x 200k), as the desktop window picks them; the largest that fits
  // wins, and a space too small for any gets the largest 4:3 rectangle.
  function sharpSize(width, height) {
    let best = null;
    for (let n = 1; 640 * n <= width && 480 * n <= height; ++n) best = { width: 640 * n, height: 480 * n };
    for (let k = 1; Math.floor((800 * k) / 3) <= width && 200 * k <= height; ++k) {
      if (best === null || 200 * k > best.height) best = { width: Math.floor((800 * k) / 3), height: 200 * k };
    }
    if (best !== null) return best;
    const h = Math.min(height, Math.floor((3 * width) / 4));
    return { width: Math.min(width, Math.floor((4 * h) / 3)), height: h };
  }

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const size = sharpSize(Math.floor(stage.clientWidth * ratio), Math.floor(stage.clientHeight * ratio));
    canvas.style.width = size.width / ratio + "px";
    canvas.style.height = size.height / ratio + "px";
  }

  // ---- The tone ----------------------------------------------------------------------

  let audio = null;
  let toneEnd = 0;
  let quietTimer = null;

  // Browsers allow sound only after a gesture: the first key makes the audio ready.
  function unlockAudio() {
    if (audio === null) {
      const AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) return;
      audio = new AudioContext();
      audio.suspend();
    }
  }

  // An idle page keeps no audio running: the context sleeps once the last tone is over.
  function quietLater() {
    clearTimeout(quietTimer);
    const left = Math.max(0, toneEnd - audio.currentTime);
    quietTimer = setTimeout(() => {
      if (audio.currentTime >= toneEnd) audio.suspend();
    }, left * 1000 + 250);
  }

  // A square wave queued behind any tone still playing; the game goes on at once.
  function tone(hertz, seconds) {
    if (audio === null) return;
    audio.resume();
    const start = Math.max(audio.currentTime + 0.01, toneEnd);
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = Math.min(Math.max(hertz, 20), 20000);
    gain.gain.value = 0.08;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(start + seconds);
    toneEnd = start + seconds;
    quietLater();
  }

  // ---- Keys --------------------------------------------------------------------------

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }

  // The key a keyboard event gives the game, or null: {code, scan} or {unicode}.
  function gameKey(event) {
    const digit = /^Numpad([0-9])$/.exec(event.code);
    if (digit) return { code: 48 + Number(digit[1]), scan: 0 }; // by position, whatever NumLock says
    if (event.code === "NumpadEnter") return { code: 13, scan: 0 };
    if (event.key in CONTROL_CODES) return { code: CONTROL_CODES[event.key], scan: 0 };
    if (event.key in SCAN_CODES) return { code: 0, scan: SCAN_CODES[event.key] };
    const typed = event.ctrlKey && !event.getModifierState("AltGraph") ? false : !event.metaKey;
    if (typed && [...event.key].length === 1) return { unicode: event.key.codePointAt(0) };
    return null;
  }

  function onKeyDown(event) {
    if (event.target instanceof HTMLSelectElement || event.target instanceof HTMLInputElement) return;
    unlockAudio();
    if (event.key === "F11" || (event.key === "Enter" && event.altKey)) {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    const key = gameKey(event);
    if (key === null) return; // browser shortcuts the game has no use for stay the browser's
    event.preventDefault();
    if (game === null || debug.ended !== null) return;
    const now = performance.now();
    if (game.pushKey(key.code || 0, key.scan || 0, key.unicode || 0) && debug.keyTime === null) {
      debug.keyTime = now;
    }
  }

  // ---- The game folder ---------------------------------------------------------------

  // The files of a loaded zip as a game folder (one folder at the top is looked through),
  // or an Error saying why it is not one.
  function gameFolderFiles(entries) {
    let files = entries;
    const tops = new Set(files.map((file) => file.name.split("/")[0]));
    if (files.length && tops.size === 1 && files.every((file) => file.name.includes("/"))) {
      files = files.map((file) => ({ name: file.name.slice(file.name.indexOf("/") + 1), bytes: file.bytes }));
    }
    for (const file of files) {
      if (!/^[^/\\\x00-\x1f\x7f]+$/.test(file.name) || file.name.includes("..")) {
        throw new Error("This zip is not a game folder: it holds " + JSON.stringify(file.name) + ".");
      }
    }
    if (!files.some((file) => ROSTER_FILES.includes(file.name))) {
      throw new Error("This zip is not a game folder: it has no " + ROSTER_FILES.join(" or ") + ".");
    }
    return files;
  }

  function download() {
    if (game === null) return;
    const zip = VorthaneZip.makeZip(game.folderFiles());
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([zip], { type: "application/zip" }));
    link.download = "vorthane-game-folder.zip";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function toBase64(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function fromBase64(text) {
    return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  }

  async function load(file) {
    if (game === null) return;
    let files;
    try {
      files = gameFolderFiles(await VorthaneZip.readZip(new Uint8Array(await file.arrayBuffer())));
    } catch (error) {
      const message = error instanceof VorthaneZip.ZipError ? "This zip cannot be loaded: " + error.message + "." : error.message;
      notice(message, "error");
      return;
    }
    if (!confirm("Replace the roster and the saved game in this browser with the folder's?")) return;
    try {
      if (!Module.persistent) {
        // A browser that keeps nothing still keeps this tab's session across the restart.
        sessionStorage.setItem(PENDING_KEY, toBase64(VorthaneZip.makeZip(files)));
      }
      await game.replaceFolder(files);
    } catch (error) {
      notice("The folder could not be loaded: " + error.message, "error");
      return;
    }
    location.reload();
  }

  async function pendingFolder() {
    try {
      const text = sessionStorage.getItem(PENDING_KEY);
      if (text === null) return null;
      sessionStorage.removeItem(PENDING_KEY);
      return await VorthaneZip.readZip(fromBase64(text));
    } catch (e) {
      return null;
    }
  }

  // IndexedDB can be missing or refuse to open (private windows in some browsers).
  function storageWorks() {
    return new Promise((resolve) => {
      const timer = setTimeout(() => resolve(false), 3000);
      try {
        const request = indexedDB.open("vorthane-storage-check");
        request.onsuccess = () => {
          clearTimeout(timer);
          request.result.close();
          resolve(true);
        };
        request.onerror = () => {
          clearTimeout(timer);
          resolve(false);
        };
      } catch (e) {
        clearTimeout(timer);
        resolve(false);
      }
    });
  }

  function gameOver(status, message) {
    debug.ended = { status, message };
    notice(status === 0 ? "The game has ended. Reload the page to play again." : "The game stopped: " + message,
      status === 0 ? "info" : "error");
  }

  // ---- Start -------------------------------------------------------------------------

  async function start() {
    let saved = "white";
    try {
      saved = localStorage.getItem("vorthane-phosphor") || "white";
    } catch (e) {
      // nothing kept: white
    }
    setPhosphor(saved);
    layout();
    window.addEventListener("resize", layout);
    document.addEventListener("fullscreenchange", layout);
    window.addEventListener("keydown", onKeyDown, true);
    phosphorChoice.addEventListener("change", () => {
      setPhosphor(phosphorChoice.value);
      phosphorChoice.blur();
    });
    document.getElementById("fullscreen").addEventListener("click", (event) => {
      event.currentTarget.blur();
      toggleFullscreen();
    });
    document.getElementById("download").addEventListener("click", (event) => {
      event.currentTarget.blur();
      download();
    });
    const chooser = document.getElementById("chooser");
    document.getElementById("load").addEventListener("click", (event) => {
      event.currentTarget.blur();
      chooser.click();
    });
    chooser.addEventListener("change", () => {
      const file = chooser.files[0];
      chooser.value = "";
      if (file) load(file);
    });

    // One game at a time per browser: two tabs writing one folder would undo each other's
    // saves. The lock is held for as long as the page stays open.
    if (navigator.locks) {
      // A page that is reloading lets go of it a moment after this one asks.
      const held = await new Promise((resolve) => {
        const signal = AbortSignal.timeout ? AbortSignal.timeout(2000) : undefined;
        navigator.locks
          .request("vorthane-game-folder", { signal }, () => {
            resolve(true);
            return new Promise(() => {});
          })
          .catch(() => resolve(false));
      });
      if (!held) {
        notice("VORTHANE is already open in another tab or window of this browser: close it and " +
          "reload this page to play here.", "error");
        return;
      }
    }
    const persistent = await storageWorks();
    if (!persistent) {
      notice("This browser does not let the page keep anything (a private window?): you can play, " +
        "but the roster will be lost when the tab closes. Download the game folder to keep it.");
    }
    await sodium.ready;
    window.Module = {
      page: { present, tone, notice, gameOver },
      persistent,
      pendingFolder: persistent ? null : await pendingFolder(),
      printErr: (text) => console.warn(text),
      onAbort: (what) => notice("The game stopped: " + what, "error"),
      onRuntimeInitialized: () => {
        game = Module.vorthane;
        game.sodium = sodium;
        debug.ready = true;
      },
    };
    const script = document.createElement("script");
    script.src = "vorthane.js";
    script.onerror = () => notice("The game could not be loaded (vorthane.js).", "error");
    document.body.appendChild(script);
  }

  // For the browser test: the text grid as the game last showed it, and the key-to-screen
  // times measured so far.
  window.vorthaneDebug = {
    text: () => debug.text,
    first: () => debug.first,
    pictureSum,
    presents: () => debug.presents,
    latencies: () => debug.latencies.slice(),
    frameLatencies: () => debug.frameLatencies.slice(),
    clearLatencies: () => {
      debug.latencies.length = 0;
      debug.frameLatencies.length = 0;
    },
    ended: () => debug.ended,
    ready: () => debug.ready,
    persistent: () => Boolean(window.Module && Module.persistent),
    gameFolderFiles,
    gameKey,
  };

  start();
})();
