// Renders the monster pictures of data/pictures from the game-icons.net set, once.
//
// The normal build never runs this script: its output, one 1-bit PBM per monster, is
// committed, and tools/monsters encodes those files into the game's picture files.
//
//   cd tools/pictures && npm ci && node render.mjs            # every icon of icons.txt
//   node render.mjs rat bat                                    # only the icons named
//   node render.mjs --out /tmp/p --sheet /tmp/sheet.png       # elsewhere, with a preview
//
// Needs Debian's rsvg-convert (librsvg2-bin); the pictures in the repo were made with
// rsvg-convert 2.54.7 and @iconify-json/game-icons 1.2.4 using the parameters below.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

// ---- The exact parameters of the committed pictures -------------------------------------
const WIDTH = 232;          // the monster picture: 29 bytes of 8 pixels per row
const HEIGHT = 126;
const ASPECT = 12 / 5;      // a 640 x 200 pixel is 5/12 as wide as tall: widen by 12/5
const MARGIN_X = 3;         // blank columns kept at the left and at the right
const MARGIN_Y = 2;         // blank rows kept at the top and at the bottom
const PROBE = 512;          // size at which the icon is rendered to find its ink
const THRESHOLD = 128;      // a pixel is ink when its rendered grey is at least this (50 %)
// The outline is drawn one pixel thick and then widened by one pixel to the right, so
// vertical strokes come out two pixels wide and look as heavy as the one-pixel horizontal
// strokes on the 5/12 aspect screen.
const WIDEN = 1;

// ---- Minimal PNG reading and writing (rsvg-convert writes 8-bit RGBA) --------------------
function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8;
  let width = 0, height = 0, colourType = 0, depth = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      depth = data[8];
      colourType = data[9];
      if (data[12] !== 0) throw new Error('interlaced PNG');
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colourType];
  if (depth !== 8 || !channels) throw new Error(`unsupported PNG ${depth}/${colourType}`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[y * stride + i - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? out[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + i] = v & 255;
    }
  }
  // Grey value of each pixel (the icon is drawn white on black, so red is enough).
  const grey = new Uint8Array(width * height);
  for (let i = 0; i < width * height; i++) grey[i] = out[i * channels];
  return { width, height, grey };
}

function encodeGreyPng(width, height, grey) {
  const raw = Buffer.alloc((width + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width + 1)] = 0;
    for (let x = 0; x < width; x++) raw[y * (width + 1) + 1 + x] = grey[y * width + x];
  }
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 0;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// ---- Rendering ---------------------------------------------------------------------------
function renderSvg(svg, width, height) {
  const png = execFileSync('rsvg-convert', ['-w', String(width), '-h', String(height)], {
    input: svg,
    maxBuffer: 1 << 26,
  });
  return decodePng(png);
}

function svgOf(body, width, height, transform) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" ` +
    `viewBox="0 0 ${width} ${height}"><rect width="${width}" height="${height}" fill="#000"/>` +
    `<g transform="${transform}" color="#fff" fill="#fff">${body}</g></svg>`;
}

// The ink's bounding box in icon units (the icons are drawn in a 512 x 512 box).
function inkBox(body, size) {
  const { grey } = renderSvg(svgOf(body, PROBE, PROBE, `scale(${PROBE / size})`), PROBE, PROBE);
  let x0 = PROBE, y0 = PROBE, x1 = -1, y1 = -1;
  for (let y = 0; y < PROBE; y++) {
    for (let x = 0; x < PROBE; x++) {
      if (grey[y * PROBE + x] < THRESHOLD) continue;
      x0 = Math.min(x0, x); y0 = Math.min(y0, y);
      x1 = Math.max(x1, x); y1 = Math.max(y1, y);
    }
  }
  if (x1 < 0) throw new Error('icon has no ink');
  const unit = size / PROBE;
  return { x: x0 * unit, y: y0 * unit, w: (x1 + 1 - x0) * unit, h: (y1 + 1 - y0) * unit };
}

// Scales the ink to fill the picture (widened for the screen's aspect), centred.
function silhouette(body, size) {
  const box = inkBox(body, size);
  const roomW = WIDTH - 2 * MARGIN_X - WIDEN;
  const roomH = HEIGHT - 2 * MARGIN_Y;
  const sy = Math.min(roomH / box.h, roomW / (box.w * ASPECT));
  const sx = sy * ASPECT;
  const tx = MARGIN_X + (roomW - box.w * sx) / 2 - box.x * sx;
  const ty = MARGIN_Y + (roomH - box.h * sy) / 2 - box.y * sy;
  const transform = `translate(${tx.toFixed(4)} ${ty.toFixed(4)}) scale(${sx.toFixed(6)} ${sy.toFixed(6)})`;
  const { grey } = renderSvg(svgOf(body, WIDTH, HEIGHT, transform), WIDTH, HEIGHT);
  return Uint8Array.from(grey, (g) => (g >= THRESHOLD ? 1 : 0));
}

// The pixels of the silhouette that touch a blank pixel (or the edge) across a side.
function outline(mask) {
  const inside = (x, y) => x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT && mask[y * WIDTH + x];
  const out = new Uint8Array(WIDTH * HEIGHT);
  for (let y = 0; y < HEIGHT; y++) {
    for (let x = 0; x < WIDTH; x++) {
      if (!inside(x, y)) continue;
      if (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)) {
        out[y * WIDTH + x] = 1;
      }
    }
  }
  const wide = Uint8Array.from(out);
  for (let y = 0; y < HEIGHT; y++) {
    for (let x = 0; x < WIDTH; x++) {
      for (let k = 1; k <= WIDEN; k++) {
        if (x - k >= 0 && out[y * WIDTH + x - k]) wide[y * WIDTH + x] = 1;
      }
    }
  }
  return wide;
}

// Binary PBM (P4): rows of 29 bytes, most significant bit leftmost, 1 = ink. The game lights
// the pixels that PBM marks as ink, so a picture file looks in a viewer as it does on screen
// with the colours inverted.
function pbm(bits) {
  const head = Buffer.from(`P4\n# ${WIDTH} x ${HEIGHT}, rendered by tools/pictures/render.mjs\n${WIDTH} ${HEIGHT}\n`, 'latin1');
  const rowBytes = WIDTH / 8;
  const data = Buffer.alloc(rowBytes * HEIGHT);
  for (let y = 0; y < HEIGHT; y++) {
    for (let x = 0; x < WIDTH; x++) {
      if (bits[y * WIDTH + x]) data[y * rowBytes + (x >> 3)] |= 0x80 >> (x & 7);
    }
  }
  return Buffer.concat([head, data]);
}

function writeAtomically(file, bytes) {
  const temp = `${file}.tmp`;
  fs.writeFileSync(temp, bytes);
  fs.renameSync(temp, file);
}

// ---- Command line ------------------------------------------------------------------------
function readIconList(file) {
  const icons = [];
  fs.readFileSync(file, 'utf8').split('\n').forEach((line, i) => {
    const text = line.replace(/#.*/, '').trim();
    if (!text) return;
    const m = text.match(/^([a-z0-9-]+)\s+(\S+)$/);
    if (!m) throw new Error(`${file}:${i + 1}: expected "icon-name author"`);
    icons.push(m[1]);
  });
  return icons;
}

function main() {
  const args = process.argv.slice(2);
  let outDir = path.join(here, '..', '..', 'data', 'pictures');
  let sheet = null;
  const names = [];
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--out') outDir = args[++i];
    else if (args[i] === '--sheet') sheet = args[++i];
    else names.push(args[i]);
  }
  const set = JSON.parse(fs.readFileSync(
    path.join(here, 'node_modules', '@iconify-json', 'game-icons', 'icons.json'), 'utf8'));
  const icons = names.length ? names : readIconList(path.join(here, 'icons.txt'));
  fs.mkdirSync(outDir, { recursive: true });
  const pictures = [];
  for (const name of icons) {
    const icon = set.icons[name];
    if (!icon) throw new Error(`no icon named ${name} in the set`);
    const bits = outline(silhouette(icon.body, icon.width || set.width || 512));
    writeAtomically(path.join(outDir, `${name}.pbm`), pbm(bits));
    pictures.push(bits);
  }
  if (sheet) writeSheet(sheet, pictures);
  console.log(`${icons.length} pictures written to ${outDir}`);
}

// A preview: the pictures in a grid, each pixel column drawn 5 wide and each row 12 high
// scaled down by 4 (so the sheet shows the pictures as the screen's aspect does).
function writeSheet(file, pictures) {
  const cols = 8;
  const cw = Math.round((WIDTH * 5) / 6), ch = HEIGHT * 2;  // pixel 5/6 x 2 on the sheet
  const rows = Math.ceil(pictures.length / cols);
  const w = cols * (cw + 4), h = rows * (ch + 4);
  const grey = new Uint8Array(w * h).fill(90);
  pictures.forEach((bits, n) => {
    const ox = (n % cols) * (cw + 4) + 2, oy = Math.floor(n / cols) * (ch + 4) + 2;
    for (let y = 0; y < ch; y++) {
      for (let x = 0; x < cw; x++) {
        const sx = Math.floor((x * 6) / 5), sy = y >> 1;
        grey[(oy + y) * w + ox + x] = bits[sy * WIDTH + sx] ? 255 : 0;
      }
    }
  });
  fs.writeFileSync(file, encodeGreyPng(w, h, grey));
}

main();
