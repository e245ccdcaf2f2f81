// A picture's size in pixels read from its file's header, without decoding it, and the pixel
// budget within which the interface decodes pictures at all. A picture is decoded whole (four
// bytes a pixel, and more while it is scaled), so a small, highly compressed file can ask for
// gigabytes: the import and the display read the size first and leave alone what is over the
// budget or cannot be sized. Pure functions over the file's bytes, used by the picture import and
// the display URLs.

import type { PictureSize } from "./pictureSize";

/** The most pixels a picture may have to be decoded (50 megapixels: 200 MB once decoded). */
export const PICTURE_PIXEL_BUDGET = 50_000_000;

const ascii = (bytes: Uint8Array, at: number, text: string) =>
  at + text.length <= bytes.length && [...text].every((c, i) => bytes[at + i] === c.charCodeAt(0));

const u16be = (b: Uint8Array, at: number) => (b[at]! << 8) | b[at + 1]!;
const u16le = (b: Uint8Array, at: number) => b[at]! | (b[at + 1]! << 8);
const u24le = (b: Uint8Array, at: number) => b[at]! | (b[at + 1]! << 8) | (b[at + 2]! << 16);
const u32be = (b: Uint8Array, at: number) => ((b[at]! << 24) >>> 0) + (b[at + 1]! << 16) + (b[at + 2]! << 8) + b[at + 3]!;
const u32le = (b: Uint8Array, at: number) => (b[at]! | (b[at + 1]! << 8) | (b[at + 2]! << 16) | (b[at + 3]! << 24)) >>> 0;

function png(b: Uint8Array): PictureSize | null {
  if (b.length < 24 || !ascii(b, 12, "IHDR")) return null;
  return { width: u32be(b, 16), height: u32be(b, 20) };
}

function gif(b: Uint8Array): PictureSize | null {
  return b.length < 10 ? null : { width: u16le(b, 6), height: u16le(b, 8) };
}

function bmp(b: Uint8Array): PictureSize | null {
  if (b.length < 26) return null;
  if (u32le(b, 14) === 12) return { width: u16le(b, 18), height: u16le(b, 20) };
  const height = u32le(b, 22) | 0;
  return { width: Math.abs(u32le(b, 18) | 0), height: Math.abs(height) };
}

function webp(b: Uint8Array): PictureSize | null {
  if (ascii(b, 12, "VP8X") && b.length >= 30) return { width: u24le(b, 24) + 1, height: u24le(b, 27) + 1 };
  if (ascii(b, 12, "VP8 ") && b.length >= 30) return { width: u16le(b, 26) & 0x3fff, height: u16le(b, 28) & 0x3fff };
  if (ascii(b, 12, "VP8L") && b.length >= 25 && b[20] === 0x2f) {
    const bits = u32le(b, 21);
    return { width: (bits & 0x3fff) + 1, height: ((bits >>> 14) & 0x3fff) + 1 };
  }
  return null;
}

/** The frame size of a JPEG: the first start-of-frame segment's. */
function jpeg(b: Uint8Array): PictureSize | null {
  let at = 2;
  while (at + 4 <= b.length) {
    if (b[at] !== 0xff) return null;
    const marker = b[at + 1]!;
    if (marker === 0xff) {
      at += 1; // fill byte
      continue;
    }
    if (marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
      at += 2;
      continue;
    }
    const length = u16be(b, at + 2);
    if (length < 2) return null;
    const isFrame = marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
    if (isFrame) return at + 9 <= b.length ? { width: u16be(b, at + 7), height: u16be(b, at + 5) } : null;
    if (marker === 0xd9 || marker === 0xda) return null; // image data before any frame header
    at += 2 + length;
  }
  return null;
}

/** The boxes of an ISO media file (AVIF, HEIF) between `start` and `end`: [type, body start, end]. */
function* boxes(b: Uint8Array, start: number, end: number): Generator<[string, number, number]> {
  let at = start;
  while (at + 8 <= end) {
    let size = u32be(b, at);
    let body = at + 8;
    if (size === 1) {
      if (at + 16 > end || u32be(b, at + 8) !== 0) return; // beyond 4 GiB: not a picture here
      size = u32be(b, at + 12);
      body = at + 16;
    } else if (size === 0) {
      size = end - at;
    }
    if (size < body - at || at + size > end) return;
    yield [String.fromCharCode(...b.subarray(at + 4, at + 8)), body, at + size];
    at += size;
  }
}

/** The largest image spatial extent ("ispe") among the item properties of an AVIF or HEIF file. */
function isoMedia(b: Uint8Array): PictureSize | null {
  const find = (type: string, start: number, end: number) => {
    for (const box of boxes(b, start, end)) if (box[0] === type) return box;
    return null;
  };
  const meta = find("meta", 0, b.length);
  const iprp = meta && find("iprp", meta[1] + 4, meta[2]);
  const ipco = iprp && find("ipco", iprp[1], iprp[2]);
  if (!ipco) return null;
  let largest: PictureSize | null = null;
  for (const [type, body, end] of boxes(b, ipco[1], ipco[2])) {
    if (type !== "ispe" || body + 12 > end) continue;
    const size = { width: u32be(b, body + 4), height: u32be(b, body + 8) };
    if (!largest || size.width * size.height > largest.width * largest.height) largest = size;
  }
  return largest;
}

/**
 * The width and height in pixels that the file's header gives, for the kinds the interface takes
 * (PNG, JPEG, WebP, GIF, BMP, AVIF and HEIF); null for any other kind or a header cut short.
 */
export function pictureSizeOf(bytes: Uint8Array): PictureSize | null {
  const b = bytes;
  let size: PictureSize | null = null;
  if (b[0] === 0x89 && ascii(b, 1, "PNG\r\n\u001a\n")) size = png(b);
  else if (b[0] === 0xff && b[1] === 0xd8) size = jpeg(b);
  else if (ascii(b, 0, "RIFF") && ascii(b, 8, "WEBP")) size = webp(b);
  else if (ascii(b, 0, "GIF87a") || ascii(b, 0, "GIF89a")) size = gif(b);
  else if (ascii(b, 0, "BM")) size = bmp(b);
  else if (ascii(b, 4, "ftyp")) size = isoMedia(b);
  return size && size.width > 0 && size.height > 0 ? size : null;
}

/** True when the file's header gives a size within the pixel budget. */
export function withinPixelBudget(bytes: Uint8Array, budget = PICTURE_PIXEL_BUDGET): boolean {
  const size = pictureSizeOf(bytes);
  return size !== null && size.width * size.height <= budget;
}
