import { afterEach, expect, test, vi } from "vitest";
import type { WorkerReply, WorkerRequest } from "./workerMessages";

// A stand-in for the picture worker: answers each request once the test says so, with a data URL
// made from the file's text, or an error when the text is "broken".
class FakeWorker {
  static started: FakeWorker[] = [];
  onmessage: ((event: MessageEvent<WorkerReply>) => void) | null = null;
  onerror: ((event: Event) => void) | null = null;
  held: WorkerRequest[] = [];
  terminated = false;
  constructor() {
    FakeWorker.started.push(this);
  }
  postMessage(request: WorkerRequest) {
    this.held.push(request);
  }
  terminate() {
    this.terminated = true;
  }
  async answerAll() {
    for (const { id, file } of this.held.splice(0)) {
      const text = await file.text();
      const reply: WorkerReply = text === "broken" ? { id, error: "not a picture" } : { id, url: `data:image/webp;base64,${text}` };
      this.onmessage?.({ data: reply } as MessageEvent<WorkerReply>);
    }
  }
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.resetModules();
  FakeWorker.started = [];
});

async function freshPool(cores: number) {
  vi.stubGlobal("Worker", FakeWorker);
  vi.stubGlobal("OffscreenCanvas", class {});
  vi.stubGlobal("createImageBitmap", () => undefined);
  vi.stubGlobal("navigator", { hardwareConcurrency: cores });
  return import("./workerPool");
}

test("spreads imports over up to one worker per core and answers each in its own promise", async () => {
  const pool = await freshPool(3);
  expect(pool.workersAvailable()).toBe(true);
  const files = ["a", "b", "c", "d", "broken"].map((text) => new Blob([text]));
  const imports = files.map((file) => pool.importInWorker(file).catch((e: Error) => `failed: ${e.message}`));
  expect(FakeWorker.started).toHaveLength(3);
  expect(FakeWorker.started.map((w) => w.held.length)).toEqual([2, 2, 1]);
  for (const worker of FakeWorker.started) await worker.answerAll();
  expect(await Promise.all(imports)).toEqual([
    "data:image/webp;base64,a",
    "data:image/webp;base64,b",
    "data:image/webp;base64,c",
    "data:image/webp;base64,d",
    "failed: not a picture",
  ]);
});

test("a worker that stops fails what it holds and is replaced by the next import", async () => {
  const pool = await freshPool(1);
  const held = pool.importInWorker(new Blob(["a"]));
  const first = FakeWorker.started[0]!;
  first.onerror?.(new Event("error"));
  await expect(held).rejects.toThrow("the picture worker stopped");
  expect(first.terminated).toBe(true);
  const next = pool.importInWorker(new Blob(["b"]));
  expect(FakeWorker.started).toHaveLength(2);
  await FakeWorker.started[1]!.answerAll();
  await expect(next).resolves.toBe("data:image/webp;base64,b");
});
