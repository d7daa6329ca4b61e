// A small zip writer and reader for moving the game folder in and out of the page. The
// writer stores files as they are; the reader takes stored and deflated entries (what the
// desktop's zip tools make). Loaded as a plain script and as a module by the tests.
(function (root) {
  "use strict";

  const CRC_TABLE = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();

  function crc32(bytes) {
    let crc = 0xffffffff;
    for (let i = 0; i < bytes.length; ++i) crc = CRC_TABLE[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  // DOS date and time of a Date, as zip entries hold them.
  function dosTime(date) {
    const time = (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1);
    const day = ((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate();
    return { time, day };
  }

  // files: [{name, bytes: Uint8Array}] -> Uint8Array of a zip archive.
  function makeZip(files, date = new Date()) {
    const encoder = new TextEncoder();
    const { time, day } = dosTime(date);
    const locals = [];
    const centrals = [];
    let offset = 0;
    for (const file of files) {
      const name = encoder.encode(file.name);
      const crc = crc32(file.bytes);
      const size = file.bytes.length;
      const header = (fixed, signature, at) => {
        // The fields both headers share, in the same order from `at`: version needed, (flags,
        // method), time, date, CRC, both sizes, the name's length; the name after the fixed part.
        const view = new DataView(new ArrayBuffer(fixed + name.length));
        view.setUint32(0, signature, true);
        view.setUint16(at, 20, true);
        view.setUint16(at + 6, time, true);
        view.setUint16(at + 8, day, true);
        view.setUint32(at + 10, crc, true);
        view.setUint32(at + 14, size, true);
        view.setUint32(at + 18, size, true);
        view.setUint16(at + 22, name.length, true);
        new Uint8Array(view.buffer).set(name, fixed);
        return view;
      };
      const local = header(30, 0x04034b50, 4);
      const central = header(46, 0x02014b50, 6);
      central.setUint16(4, 0x0314, true); // made on a Unix system, version 2.0
      central.setUint32(38, (0o100644 << 16) >>> 0, true); // a plain file, rw-r--r--
      central.setUint32(42, offset, true);
      locals.push(new Uint8Array(local.buffer), file.bytes);
      centrals.push(new Uint8Array(central.buffer));
      offset += local.byteLength + size;
    }
    const centralSize = centrals.reduce((sum, part) => sum + part.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    const parts = [...locals, ...centrals, new Uint8Array(end.buffer)];
    const out = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of parts) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  }

  class ZipError extends Error {}

  async function inflateRaw(bytes) {
    if (typeof DecompressionStream === "undefined") {
      throw new ZipError("this browser cannot unpack compressed zip entries");
    }
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // Uint8Array of a zip archive -> [{name, bytes}] (folders left out); ZipError when the
  // bytes are not a zip archive or an entry is damaged.
  async function readZip(data) {
    const view = new DataView(data.buffer, data.byteOffset, data.byteLength);
    let end = -1;
    for (let at = data.length - 22; at >= Math.max(0, data.length - 22 - 65535); --at) {
      if (view.getUint32(at, true) === 0x06054b50) {
        end = at;
        break;
      }
    }
    if (end < 0) throw new ZipError("this is not a zip file");
    const count = view.getUint16(end + 10, true);
    let at = view.getUint32(end + 16, true);
    const decoder = new TextDecoder();
    const files = [];
    for (let i = 0; i < count; ++i) {
      if (at + 46 > data.length || view.getUint32(at, true) !== 0x02014b50) {
        throw new ZipError("the zip file is damaged");
      }
      const method = view.getUint16(at + 10, true);
      const crc = view.getUint32(at + 16, true);
      const packed = view.getUint32(at + 20, true);
      const size = view.getUint32(at + 24, true);
      const nameLength = view.getUint16(at + 28, true);
      const extraLength = view.getUint16(at + 30, true);
      const commentLength = view.getUint16(at + 32, true);
      const local = view.getUint32(at + 42, true);
      const name = decoder.decode(data.subarray(at + 46, at + 46 + nameLength));
      at += 46 + nameLength + extraLength + commentLength;
      if (name.endsWith("/")) continue;
      if (local + 30 > data.length || view.getUint32(local, true) !== 0x04034b50) {
        throw new ZipError("the zip file is damaged");
      }
      const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      if (start + packed > data.length) throw new ZipError("the zip file is damaged");
      const stored = data.subarray(start, start + packed);
      let bytes;
      if (method === 0) bytes = stored.slice();
      else if (method === 8) bytes = await inflateRaw(stored).catch(() => {
        throw new ZipError("the zip file is damaged");
      });
      else throw new ZipError("the zip file packs " + name + " in a way this page cannot unpack");
      if (bytes.length !== size || crc32(bytes) !== crc) throw new ZipError("the zip file is damaged");
      files.push({ name, bytes });
    }
    return files;
  }

  const api = { crc32, makeZip, readZip, ZipError };
  if (typeof module === "object" && module.exports) module.exports = api;
  else root.VorthaneZip = api;
})(typeof self !== "undefined" ? self : this);
