import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";

vi.mock("./pictureCodec", () => ({
  decodePicture: vi.fn(),
  drawPicture: vi.fn(),
  encodeCanvas: vi.fn(),
}));

import { hugePng, pngHeader } from "../../test/support/pictureHeaders";
import { decodePicture, drawPicture, encodeCanvas, type DecodedPicture } from "./pictureCodec";
import { pictureSizeOf } from "./pictureHeader";
import { imageFilesOf, importPicture, importPictures } from "./importPictures";

// A file named "w×h" is a PNG of that size (its header; the decoding is a double), any other text
// a file that is no picture.
function pictureFile(text: string): Blob {
  const size = /^(\d+)×(\d+)$/.exec(text);
  return new Blob([size ? pngHeader(Number(size[1]), Number(size[2])) : text], { type: "image/png" });
}

/** "w×h" for a file whose header gives that size, else null. */
async function sizeText(file: Blob): Promise<string | null> {
  const size = pictureSizeOf(new Uint8Array(await file.arrayBuffer()));
  return size ? `${size.width}×${size.height}` : null;
}

let closed: string[];
beforeEach(() => {
  closed = [];
  vi.mocked(decodePicture).mockImplementation(async (file: Blob): Promise<DecodedPicture> => {
    const text = (await sizeText(file)) ?? "";
    const size = /^(\d+)×(\d+)$/.exec(text);
    if (!size) throw new Error("not a picture");
    return {
      width: Number(size[1]),
      height: Number(size[2]),
      source: {} as CanvasImageSource,
      close: () => closed.push(text),
    };
  });
  vi.mocked(drawPicture).mockImplementation(
    (_picture, width, height) => ({ width, height }) as HTMLCanvasElement,
  );
  vi.mocked(encodeCanvas).mockImplementation(
    async (canvas) => `data:image/webp;base64,${canvas.width}x${canvas.height}`,
  );
});

afterEach(() => {
  vi.clearAllMocks();
});

describe("importPicture", () => {
  test.each([
    ["4000×3000", "1600x1200"],
    ["3000×4000", "1200x1600"],
    ["1600×900", "1600x900"],
    ["2001×1000", "1600x800"],
  ])("draws %s at its stored size, re-encodes it and releases the decoded picture", async (text, drawn) => {
    await expect(importPicture(pictureFile(text))).resolves.toBe(`data:image/webp;base64,${drawn}`);
    expect(encodeCanvas).toHaveBeenCalledTimes(1);
    expect(closed).toEqual([text]);
  });

  test("fails for a file that does not decode", async () => {
    vi.mocked(decodePicture).mockRejectedValueOnce(new Error("not a picture"));
    await expect(importPicture(pictureFile("20×10"))).rejects.toThrow("not a picture");
    expect(encodeCanvas).not.toHaveBeenCalled();
  });

  test.each([
    ["a 16,000 × 16,000 PNG (one gigabyte decoded)", () => new Blob([hugePng()], { type: "image/png" })],
    ["a picture one row over 50 megapixels", () => pictureFile("10000×5001")],
    ["a file whose size cannot be read", () => pictureFile("a letter")],
  ])("refuses %s before decoding anything", async (_, file) => {
    await expect(importPicture(file())).rejects.toThrow("no size within the pixel budget");
    expect(decodePicture).not.toHaveBeenCalled();
  });
});

describe("importPictures", () => {
  test("keeps the pictures that worked, in file order", async () => {
    const urls = await importPictures([pictureFile("10×20"), new Blob([hugePng()]), pictureFile("notes.txt"), pictureFile("30×40")]);
    expect(urls).toEqual(["data:image/webp;base64,10x20", "data:image/webp;base64,30x40"]);
  });

  test.each([
    ["every file fails", ["x", "y"]],
    ["every file works", ["1×1"]],
    ["no files", []],
  ])("when %s, the pictures read come back", async (_, texts) => {
    const urls = await importPictures(texts.map(pictureFile));
    expect(urls).toHaveLength(texts.filter((t) => t.includes("×")).length);
  });
});

test("imageFilesOf keeps the files whose type is a picture", () => {
  const photo = new File(["a"], "a.jpg", { type: "image/jpeg" });
  const text = new File(["b"], "b.txt", { type: "text/plain" });
  const drawing = new File(["c"], "c.webp", { type: "image/webp" });
  expect(imageFilesOf([photo, text, drawing])).toEqual([photo, drawing]);
  expect(imageFilesOf(null)).toEqual([]);
});

describe("with picture workers", () => {
  afterEach(() => vi.doUnmock("./workerPool"));

  test("uses the worker's data URL, and imports on the page when the worker fails", async () => {
    vi.resetModules();
    const inWorker = vi.fn(async (file: Blob) => {
      if ((await sizeText(file)) === "4×3") return "data:image/webp;base64,worker";
      throw new Error("the picture worker stopped");
    });
    vi.doMock("./workerPool", () => ({ workersAvailable: () => true, importInWorker: inWorker }));
    const fresh = await import("./importPictures");
    await expect(fresh.importPicture(pictureFile("4×3"))).resolves.toBe("data:image/webp;base64,worker");
    await expect(fresh.importPicture(pictureFile("8×6"))).resolves.toBe("data:image/webp;base64,8x6");
    expect(inWorker).toHaveBeenCalledTimes(2);
    await expect(fresh.importPicture(new Blob([hugePng()]))).rejects.toThrow("no size within the pixel budget");
    expect(inWorker).toHaveBeenCalledTimes(2);
  });
});
