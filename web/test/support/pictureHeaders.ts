// The first bytes of picture files of a given size, for tests of code that reads a picture's
// size from its header (the pixels after the header are left out), and a whole huge picture.
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const bytes = (...parts: (number[] | string)[]) =>
  Uint8Array.from(parts.flatMap((part) => (typeof part === "string" ? [...part].map((c) => c.charCodeAt(0)) : part)));
const be32 = (n: number) => [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
const be16 = (n: number) => [(n >>> 8) & 255, n & 255];
const le16 = (n: number) => [n & 255, (n >>> 8) & 255];
const le24 = (n: number) => [n & 255, (n >>> 8) & 255, (n >>> 16) & 255];
const le32 = (n: number) => [...le16(n & 0xffff), ...le16(n >>> 16)];

/** A PNG signature and IHDR chunk. */
export const pngHeader = (width: number, height: number) =>
  bytes([0x89], "PNG\r\n\u001a\n", be32(13), "IHDR", be32(width), be32(height), [8, 6, 0, 0, 0], [0, 0, 0, 0]);

/** A JPEG start with an APP0 segment before its baseline frame header. */
export const jpegHeader = (width: number, height: number) =>
  bytes([0xff, 0xd8, 0xff, 0xe0], be16(16), "JFIF\0", [1, 1, 0, 0, 1, 0, 1, 0, 0], [0xff, 0xc0], be16(17), [8], be16(height), be16(width), [3]);

/** WebP headers of the three kinds: lossy ("VP8 "), lossless ("VP8L") and extended ("VP8X"). */
export const webpHeader = (kind: "VP8 " | "VP8L" | "VP8X", width: number, height: number) => {
  const riff = (chunk: number[]) => bytes("RIFF", le32(4 + 8 + chunk.length), "WEBP", kind, le32(chunk.length), chunk);
  if (kind === "VP8 ") return riff([0, 0, 0, 0x9d, 0x01, 0x2a, ...le16(width), ...le16(height)]);
  if (kind === "VP8L") {
    const bits = (width - 1) | ((height - 1) << 14);
    return riff([0x2f, ...le32(bits >>> 0), 0]);
  }
  return riff([0x10, 0, 0, 0, ...le24(width - 1), ...le24(height - 1)]);
};

/** A GIF signature and logical screen. */
export const gifHeader = (width: number, height: number) => bytes("GIF89a", le16(width), le16(height), [0, 0, 0]);

/** A BMP file header and a BITMAPINFOHEADER (top-down when `topDown`). */
export const bmpHeader = (width: number, height: number, topDown = false) =>
  bytes("BM", le32(0), le32(0), le32(54), le32(40), le32(width), le32(topDown ? -height >>> 0 : height), le16(1), le16(32));

/** An AVIF file's type box and the meta box whose item properties give the picture's extent. */
export const avifHeader = (width: number, height: number) => {
  const box = (type: string, body: number[]) => [...be32(8 + body.length), ...[...type].map((c) => c.charCodeAt(0)), ...body];
  const ispe = box("ispe", [0, 0, 0, 0, ...be32(width), ...be32(height)]);
  const thumbnail = box("ispe", [0, 0, 0, 0, ...be32(64), ...be32(64)]);
  const meta = box("meta", [0, 0, 0, 0, ...box("hdlr", [0, 0, 0, 0, 0, 0, 0, 0]), ...box("iprp", box("ipco", [...thumbnail, ...ispe]))]);
  return Uint8Array.from([...box("ftyp", [..."avif"].map((c) => c.charCodeAt(0)).concat([0, 0, 0, 0])), ...meta]);
};

/** A base64 data URL of the bytes. */
export const dataUrl = (mime: string, data: Uint8Array) => `data:${mime};base64,${btoa(String.fromCharCode(...data))}`;

/** A whole 16,000 × 16,000 PNG of 31 KB (one bit a pixel, all black): one gigabyte once decoded. */
export function hugePng(): Uint8Array<ArrayBuffer> {
  return new Uint8Array(readFileSync(join(dirname(fileURLToPath(import.meta.url)), "../fixtures/huge-16000x16000.png")));
}
