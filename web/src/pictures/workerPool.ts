// A small pool of picture workers, one per core at most, started on first use. Each import goes
// to the worker with the fewest pending; a worker that cannot start or breaks fails its imports,
// and the caller then imports on the main thread instead.
import type { WorkerReply } from "./workerMessages";

interface PoolWorker {
  worker: Worker;
  pending: Map<number, { resolve(url: string): void; reject(error: Error): void }>;
}

let workers: PoolWorker[] | null = null;
let nextId = 1;

/** Whether this engine can run the import in a worker at all. */
export function workersAvailable(): boolean {
  return typeof Worker === "function" && typeof OffscreenCanvas === "function" && typeof createImageBitmap === "function";
}

function poolSize(): number {
  const cores = typeof navigator !== "undefined" ? navigator.hardwareConcurrency : 0;
  return Math.max(1, Math.min(cores || 2, 8));
}

function startWorker(): PoolWorker {
  const worker = new Worker(new URL("./pictureWorker.ts", import.meta.url), { type: "module" });
  const entry: PoolWorker = { worker, pending: new Map() };
  worker.onmessage = (event: MessageEvent<WorkerReply>) => {
    const reply = event.data;
    const waiting = entry.pending.get(reply.id);
    if (!waiting) return;
    entry.pending.delete(reply.id);
    if ("url" in reply) waiting.resolve(reply.url);
    else waiting.reject(new Error(reply.error));
  };
  // A worker that fails to load or crashes fails everything it holds and is replaced next time.
  worker.onerror = () => {
    for (const waiting of entry.pending.values()) waiting.reject(new Error("the picture worker stopped"));
    entry.pending.clear();
    worker.terminate();
    if (workers) workers = workers.filter((w) => w !== entry);
  };
  return entry;
}

/** Imports one file in a worker: resolves with its data URL, rejects when the worker could not. */
export function importInWorker(file: Blob): Promise<string> {
  workers ??= [];
  let target = workers.reduce<PoolWorker | null>((least, w) => (least === null || w.pending.size < least.pending.size ? w : least), null);
  if (target === null || (target.pending.size > 0 && workers.length < poolSize())) {
    target = startWorker();
    workers.push(target);
  }
  const id = nextId++;
  const chosen = target;
  return new Promise<string>((resolve, reject) => {
    chosen.pending.set(id, { resolve, reject });
    chosen.worker.postMessage({ id, file });
  });
}
