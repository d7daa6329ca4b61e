// The page in headless Chromium: the title and main menu, a character that survives a
// reload, a step in the dungeon, the game folder's download and load, a browser that keeps
// nothing; and the figures of key-to-screen time and idle CPU, printed (not judged).
// Usage: node test/browser_test.mjs SITE_FOLDER [PROGRAM]   (CHROMIUM overrides
// /usr/bin/chromium; CI=true shortens the CPU measurements to 5 s). With the desktop PROGRAM
// given, a folder downloaded from the page is also played there.
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { execFile } from "node:child_process";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import { promisify } from "node:util";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, describe, test } from "node:test";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");
const zip = require("../zip.js");

const site = path.resolve(process.argv[2] || "../build-web/site");
const desktopProgram = process.argv[3] ? path.resolve(process.argv[3]) : null;
const measureSeconds = process.env.CI ? 5 : 20;
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css" };

let server;
let origin;
let browser;

function serve() {
  return new Promise((resolve) => {
    server = createServer(async (request, response) => {
      const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
      const file = path.join(site, name === "/" ? "index.html" : name);
      if (!file.startsWith(site)) return response.writeHead(403).end();
      try {
        const body = await readFile(file);
        response.writeHead(200, { "content-type": TYPES[path.extname(file)] || "application/octet-stream" });
        response.end(body);
      } catch (e) {
        response.writeHead(404).end();
      }
    });
    server.listen(0, "127.0.0.1", () => resolve(`http://127.0.0.1:${server.address().port}/`));
  });
}

const screenText = (page) => page.evaluate(() => window.vorthaneDebug.text());

async function waitForText(page, words, timeout = 15000) {
  try {
    await page.waitForFunction((w) => window.vorthaneDebug && window.vorthaneDebug.text().includes(w), words, {
      timeout,
    });
  } catch (e) {
    assert.fail(`the screen never showed ${JSON.stringify(words)}; it shows:\n${await screenText(page)}`);
  }
}

// Waits until the game asks the question: the lowest line with text ends with it.
async function waitForPrompt(page, prompt, timeout = 15000) {
  try {
    await page.waitForFunction(
      (p) => {
        const lines = window.vorthaneDebug.text().split("\n").map((line) => line.trimEnd()).filter(Boolean);
        return lines.length > 0 && lines[lines.length - 1].endsWith(p);
      },
      prompt,
      { timeout },
    );
  } catch (e) {
    assert.fail(`the game never asked ${JSON.stringify(prompt)}; it shows:\n${await screenText(page)}`);
  }
}

// Answers the game's questions in turn, as a player does: [prompt, keys] pairs.
async function answer(page, pairs) {
  for (const [prompt, keys] of pairs) {
    await waitForPrompt(page, prompt);
    await typeKeys(page, keys);
  }
}

// Creates a character of the first class from the main menu (the name and password as typed
// keys) and waits for the main menu again.
async function createCharacter(page, nameKeys, passwordKeys) {
  await typeKeys(page, "1");
  await answer(page, [
    ["ENTER CHARACTERS NAME ?", nameKeys],
    ["ENTER PASSWORD ?", passwordKeys],
    ["ENTER CLASS ?", "1"],
    ["ENTER SEX (M/F)", "m"],
    ["ENTER RACE ?", "1"],
  ]);
  await waitForText(page, "(3) AUXILARY MENU");
}

// Keys one at a time, as a player types them: "{Enter}" names a key.
async function typeKeys(page, keys) {
  for (const part of keys.split(/(\{[A-Za-z0-9]+\})/).filter(Boolean)) {
    if (part.startsWith("{")) await page.keyboard.press(part.slice(1, -1));
    else for (const ch of part) await page.keyboard.press(ch);
  }
}

async function openGame(context) {
  const page = await context.newPage();
  page.on("pageerror", (error) => console.error("page error:", error.message));
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") console.error("page says:", message.text());
  });
  await page.goto(origin);
  await waitForText(page, "(1) CREATE CHARACTERS");
  return page;
}

// Main-thread CPU of the page over the given time, as a share of one core.
async function mainThreadCpu(page, seconds) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const sample = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  const first = await sample();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const last = await sample();
  await cdp.detach();
  return (last.TaskDuration - first.TaskDuration) / (last.Timestamp - first.Timestamp);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

const figures = {};

before(async () => {
  origin = await serve();
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--autoplay-policy=user-gesture-required"],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  for (const [name, value] of Object.entries(figures)) console.log(`# figure: ${name}: ${value}`);
});

describe("the page", { concurrency: false }, () => {
  let context;
  let page;

  before(async () => {
    context = await browser.newContext({ acceptDownloads: true });
  });
  after(async () => {
    await context.close();
  });

  test("shows the title picture first, then the main menu", async () => {
    page = await openGame(context);
    const first = await page.evaluate(() => window.vorthaneDebug.first());
    assert.equal(first.text.trim(), "", "the title picture has no text");
    assert.ok(first.lit > 1000, "the title picture lights the screen");
    const text = await screenText(page);
    for (const line of ["VORTHANE", "(1) CREATE CHARACTERS", "(2) ORGANIZE GROUP", "(3) AUXILARY MENU"]) {
      assert.ok(text.includes(line), line);
    }
    assert.equal(await page.evaluate(() => window.vorthaneDebug.persistent()), true);
  });

  test("measures idle CPU at a key wait", async () => {
    figures["main-thread CPU at a key wait"] = `${(100 * (await mainThreadCpu(page, measureSeconds))).toFixed(2)} % over ${measureSeconds} s`;
  });

  test("keeps a created character across a reload", async () => {
    await page.evaluate(() => window.vorthaneDebug.clearLatencies());
    // A slip at the name is mended with Backspace, as at the desktop.
    await createCharacter(page, "ALICX{Backspace}E{Enter}", "pw{Enter}");
    const drawn = await page.evaluate(() => window.vorthaneDebug.latencies());
    const framed = await page.evaluate(() => window.vorthaneDebug.frameLatencies());
    figures["key to canvas (median of the typed keys)"] = `${median(drawn).toFixed(2)} ms over ${drawn.length} keys`;
    figures["key to the frame that shows it (median)"] = `${median(framed).toFixed(2)} ms`;
    await page.reload();
    await waitForText(page, "(1) CREATE CHARACTERS");
    await typeKeys(page, "2");
    await waitForText(page, "( 1 )ALICE");
    assert.ok(!(await screenText(page)).includes("ALICX"));
  });

  test("downloads a folder the desktop game plays, password and all", { skip: !desktopProgram }, async () => {
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
    const files = await zip.readZip(new Uint8Array(await readFile(await download.path())));
    const folder = await mkdtemp(path.join(os.tmpdir(), "vorthane-web-"));
    try {
      for (const file of files) await writeFile(path.join(folder, file.name), file.bytes);
      const run = async (keys) => {
        await writeFile(path.join(folder, "keys.txt"), keys);
        await promisify(execFile)(desktopProgram, ["--headless", "--keys", "keys.txt", "--dump", "screen"], { cwd: folder });
        return readFile(path.join(folder, "screen.txt"), "utf8");
      };
      // The password typed in the page lets ALICE into the group at the desktop; another does not.
      assert.match(await run("21{ENTER}px{ENTER}"), /INVALID PASSWORD/);
      assert.match(await run("21{ENTER}pw{ENTER}99{ENTER}"), /\(1\) ENTER THE DUNGEON/);
    } finally {
      await rm(folder, { recursive: true, force: true });
    }
  });

  test("walks into the dungeon and takes a step", async () => {
    await answer(page, [
      ["ENTER CHARACTER'S # ?", "1{Enter}"],
      ["ENTER PASSWORD ?", "pw{Enter}"],
      ["ENTER CHARACTER'S # ?", "99{Enter}"],
      ["ENTER OPTION ?", "1"],
    ]);
    await waitForText(page, "(F)oward (R)ight (L)eft (K)ick (S)pecial");
    await waitForText(page, "ALICE");
    figures["main-thread CPU in the dungeon loop"] = `${(100 * (await mainThreadCpu(page, measureSeconds))).toFixed(2)} % over ${measureSeconds} s`;
    const before = await page.evaluate(() => window.vorthaneDebug.pictureSum());
    await page.evaluate(() => window.vorthaneDebug.clearLatencies());
    await typeKeys(page, "F");
    await page.waitForFunction((sum) => window.vorthaneDebug.pictureSum() !== sum, before, { timeout: 5000 });
    const latencies = await page.evaluate(() => window.vorthaneDebug.latencies());
    figures["key to canvas (the step in the dungeon)"] = `${latencies[0].toFixed(2)} ms`;
  });

  test("downloads the game folder and loads it back", async () => {
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
    const bytes = new Uint8Array(await readFile(await download.path()));
    const files = await zip.readZip(bytes);
    const names = files.map((file) => file.name);
    for (const name of ["CHAR.TXT", "STAT.TXT", "PICTURE.EXE", "MAZE01.DAT"]) assert.ok(names.includes(name), name);
    const roster = files.find((file) => file.name === "CHAR.TXT").bytes;
    // One byte a character, so that positions in the text are positions in the file.
    const rosterText = new TextDecoder("latin1").decode(roster);
    assert.ok(rosterText.includes("ALICE"));

    // A folder with another roster: ALICE renamed BOBBY, byte for byte otherwise.
    const renamed = roster.slice();
    renamed.set(new TextEncoder().encode("BOBBY"), rosterText.indexOf("ALICE"));
    const folder = zip.makeZip([
      { name: "game/CHAR.TXT", bytes: renamed },
      { name: "game/STAT.TXT", bytes: files.find((file) => file.name === "STAT.TXT").bytes },
    ]);
    page.once("dialog", (dialog) => dialog.accept());
    await Promise.all([
      page.waitForEvent("load"),
      page.setInputFiles("#chooser", { name: "folder.zip", mimeType: "application/zip", buffer: Buffer.from(folder) }),
    ]);
    await waitForText(page, "(1) CREATE CHARACTERS");
    await typeKeys(page, "2");
    await waitForText(page, "( 1 )BOBBY");
  });

  test("plays in one tab at a time", async () => {
    const second = await context.newPage();
    await second.goto(origin);
    await second.waitForFunction(() => document.getElementById("notice").textContent.includes("already open"));
    assert.equal(await second.evaluate(() => window.vorthaneDebug.presents()), 0);
    await second.close();
  });

  test("refuses a zip that is not a game folder, and one that is not a zip", async () => {
    const cases = [
      { buffer: zip.makeZip([{ name: "notes.txt", bytes: new Uint8Array([65]) }]), says: "not a game folder" },
      { buffer: zip.makeZip([{ name: "a/CHAR.TXT", bytes: new Uint8Array(1) }, { name: "b/STAT.TXT", bytes: new Uint8Array(1) }]), says: "not a game folder" },
      { buffer: new TextEncoder().encode("plain text"), says: "not a zip file" },
    ];
    for (const { buffer, says } of cases) {
      await page.setInputFiles("#chooser", { name: "x.zip", mimeType: "application/zip", buffer: Buffer.from(buffer) });
      await page.waitForFunction((w) => document.getElementById("notice").textContent.includes(w), says, { timeout: 5000 });
      await page.evaluate(() => {
        document.getElementById("notice").textContent = "";
      });
    }
    await typeKeys(page, "{Escape}");
    assert.ok((await screenText(page)).includes("( 1 )BOBBY"), "the game goes on as it was");
  });
});

test("maps keyboard events to the PC's keys as the desktop window does", async () => {
  const context = await browser.newContext();
  const page = await openGame(context);
  const cases = [
    [{ key: "a", code: "KeyA" }, { unicode: 97 }],
    [{ key: "Q", code: "KeyQ", shiftKey: true }, { unicode: 81 }],
    [{ key: "é", code: "Quote" }, { unicode: 233 }],
    [{ key: " ", code: "Space" }, { unicode: 32 }],
    [{ key: "Enter", code: "Enter" }, { code: 13, scan: 0 }],
    [{ key: "Enter", code: "NumpadEnter" }, { code: 13, scan: 0 }],
    [{ key: "Backspace", code: "Backspace" }, { code: 8, scan: 0 }],
    [{ key: "Tab", code: "Tab" }, { code: 9, scan: 0 }],
    [{ key: "Escape", code: "Escape" }, { code: 27, scan: 0 }],
    // The keypad's digits by position, whatever NumLock says.
    [{ key: "Home", code: "Numpad7" }, { code: 55, scan: 0 }],
    [{ key: "3", code: "Numpad3" }, { code: 51, scan: 0 }],
    [{ key: "ArrowUp", code: "ArrowUp" }, { code: 0, scan: 72 }],
    [{ key: "ArrowDown", code: "ArrowDown" }, { code: 0, scan: 80 }],
    [{ key: "ArrowLeft", code: "ArrowLeft" }, { code: 0, scan: 75 }],
    [{ key: "ArrowRight", code: "ArrowRight" }, { code: 0, scan: 77 }],
    [{ key: "Home", code: "Home" }, { code: 0, scan: 71 }],
    [{ key: "End", code: "End" }, { code: 0, scan: 79 }],
    [{ key: "PageUp", code: "PageUp" }, { code: 0, scan: 73 }],
    [{ key: "PageDown", code: "PageDown" }, { code: 0, scan: 81 }],
    [{ key: "Insert", code: "Insert" }, { code: 0, scan: 82 }],
    [{ key: "Delete", code: "Delete" }, { code: 0, scan: 83 }],
    [{ key: "F1", code: "F1" }, { code: 0, scan: 59 }],
    [{ key: "F10", code: "F10" }, { code: 0, scan: 68 }],
    // The browser's own: shortcuts, keys the game has no use for.
    [{ key: "r", code: "KeyR", ctrlKey: true }, null],
    [{ key: "c", code: "KeyC", metaKey: true }, null],
    [{ key: "F12", code: "F12" }, null],
    [{ key: "Shift", code: "ShiftLeft" }, null],
    [{ key: "Dead", code: "BracketLeft" }, null],
  ];
  for (const [event, expected] of cases) {
    const got = await page.evaluate(
      (e) => window.vorthaneDebug.gameKey({ ctrlKey: false, metaKey: false, altKey: false, ...e, getModifierState: () => false }),
      event,
    );
    assert.deepEqual(got, expected, JSON.stringify(event));
  }
  // A typed character reaches the game as its code page 437 code: é is 130.
  await typeKeys(page, "1");
  await waitForPrompt(page, "ENTER CHARACTERS NAME ?");
  // (A layout with the key is not at hand: the event is made as such a keyboard sends it.)
  await page.evaluate(() => window.dispatchEvent(new KeyboardEvent("keydown", { key: "é", code: "Quote" })));
  await waitForText(page, "ENTER CHARACTERS NAME ? é");
  await context.close();
});

test("plays from a file URL", async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(new URL("file://" + path.join(site, "index.html")).href);
  await waitForText(page, "(1) CREATE CHARACTERS");
  await context.close();
});

test("plays in a browser that keeps nothing, and says so", async () => {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    Object.defineProperty(window, "indexedDB", { value: undefined });
  });
  const page = await openGame(context);
  const notice = await page.textContent("#notice");
  assert.match(notice, /lost when the tab closes/);
  await createCharacter(page, "CARL{Enter}", "{Enter}");
  await typeKeys(page, "2");
  await waitForText(page, "( 1 )CARL");
  await context.close();
});
