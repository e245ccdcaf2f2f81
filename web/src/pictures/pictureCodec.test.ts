import { afterEach, describe, expect, test, vi } from "vitest";

vi.mock("@jsquash/webp/encode", () => ({ default: vi.fn() }));

import encodeWebp from "@jsquash/webp/encode";
import { encodeCanvas } from "./pictureCodec";

// Enough of a canvas for the encoder: pixels to read and the canvas's own encoding.
function fakeCanvas(canvasType: string) {
  const pixels = { data: new Uint8ClampedArray(4), width: 1, height: 1 } as ImageData;
  return {
    width: 1,
    height: 1,
    getContext: () => ({ getImageData: () => pixels }),
    toBlob: vi.fn((done: (blob: Blob | null) => void) => done(new Blob([new Uint8Array([7, 8])], { type: canvasType }))),
  } as unknown as HTMLCanvasElement & { toBlob: ReturnType<typeof vi.fn> };
}

afterEach(() => {
  vi.mocked(encodeWebp).mockReset();
});

describe("encodeCanvas", () => {
  test("encodes WebP at quality 86 with the WebAssembly encoder", async () => {
    vi.mocked(encodeWebp).mockResolvedValue(new Uint8Array([1, 2, 3]).buffer);
    const canvas = fakeCanvas("image/png");
    await expect(encodeCanvas(canvas)).resolves.toBe("data:image/webp;base64,AQID");
    expect(vi.mocked(encodeWebp).mock.calls[0]?.[1]).toEqual({ quality: 86 });
    expect(canvas.toBlob).not.toHaveBeenCalled();
  });

  test("falls back to the canvas's own encoding and names the type it made", async () => {
    vi.mocked(encodeWebp).mockRejectedValue(new Error("no WebAssembly"));
    const canvas = fakeCanvas("image/png");
    await expect(encodeCanvas(canvas)).resolves.toBe("data:image/png;base64,Bwg=");
    expect(canvas.toBlob).toHaveBeenCalledWith(expect.any(Function), "image/webp", 0.86);
  });
});
