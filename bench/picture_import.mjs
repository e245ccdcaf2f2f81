// Importing a 12-megapixel photo (4000 × 3000 JPEG) in the real program, with the page's longest
// gap between frames meanwhile: through the program's own picture worker (decode, scale, WebP
// encode at quality 0.86, all off the main thread; started afresh, and already started as the
// program keeps its workers), and, for comparison, the decode and scale
// alone done on the page's main thread as the import did before (its WebP encode then came on
// top, on the main thread too); then N photos at once, each in a worker of its own.
//
//   VESPERLINE_PROGRAM=… node bench/picture_import.mjs      (PHOTOS=N, default 4)
import { readdir } from "node:fs/promises";
import { join } from "node:path";
import { REPO, startApp } from "../tests/e2e/support/app.mjs";

const assets = await readdir(join(REPO, "web/dist/assets"));
const appWorker = assets.find((name) => /^pictureWorker-.*\.js$/.test(name));
if (!appWorker) throw new Error("no picture worker in web/dist/assets: build the web document first");

const PHOTOS = Number(process.env.PHOTOS ?? 4);
// The same decode and scale in a plain worker, to show the engine's part of the worker's time.
const WORKER = `self.onmessage = async (event) => {
  try {
    const bitmap = await createImageBitmap(event.data.file);
    const canvas = new OffscreenCanvas(1600, 1200);
    const g = canvas.getContext("2d");
    g.imageSmoothingQuality = "high";
    g.drawImage(bitmap, 0, 0, 1600, 1200);
    bitmap.close();
    const pixels = g.getImageData(0, 0, 1600, 1200);
    self.postMessage({ url: "pixels:" + pixels.data.length });
  } catch (error) {
    self.postMessage({ error: String(error) });
  }
};`;

const app = await startApp();
try {
  await app.waitForPage();
  await app.driver.manage().setTimeouts({ script: 240_000 });
  const result = await app.driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const photos = arguments[1];
     const plainUrl = URL.createObjectURL(new Blob([arguments[0]], { type: "text/javascript" }));
     const appUrl = arguments[2];
     (async () => {
       // A noisy 4000 × 3000 photo as a JPEG (noise keeps the decoder and encoder honest).
       const canvas = new OffscreenCanvas(4000, 3000);
       const context = canvas.getContext("2d");
       const tile = context.createImageData(500, 500);
       for (let i = 0; i < tile.data.length; i += 1) tile.data[i] = (i * 2654435761 >>> 24) & 255;
       for (let x = 0; x < 4000; x += 500) for (let y = 0; y < 3000; y += 500) context.putImageData(tile, x, y);
       context.fillStyle = "rgba(200,120,40,0.4)";
       context.fillRect(300, 300, 3000, 2000);
       const jpeg = await canvas.convertToBlob({ type: "image/jpeg", quality: 0.9 });

       // The longest gap between frames while "work" runs.
       async function watched(work) {
         let last = performance.now(), longest = 0, running = true;
         const tick = (now) => { longest = Math.max(longest, now - last); last = now; if (running) requestAnimationFrame(tick); };
         requestAnimationFrame(tick);
         await new Promise((r) => setTimeout(r, 100));
         last = performance.now(); longest = 0;
         const start = performance.now();
         const value = await work();
         const took = performance.now() - start;
         running = false;
         return { took, longest: Math.max(longest, performance.now() - last), value };
       }
       const workers = [];
       const viaWorker = (file, url = appUrl) => new Promise((resolve, reject) => {
         const worker = url === appUrl ? new Worker(url, { type: "module" }) : new Worker(url);
         workers.push(worker);
         worker.onmessage = (event) => ("url" in event.data ? resolve(event.data.url) : reject(new Error(event.data.error)));
         worker.onerror = (event) => reject(new Error(event.message || "worker failed"));
         worker.postMessage({ id: 1, file });
       });
       const onMain = async (file) => {
         const bitmap = await createImageBitmap(file);
         const c = document.createElement("canvas");
         c.width = 1600; c.height = 1200;
         const g = c.getContext("2d");
         g.imageSmoothingQuality = "high";
         g.drawImage(bitmap, 0, 0, 1600, 1200);
         bitmap.close();
         g.getImageData(0, 0, 1600, 1200);
         return "done";
       };
       const one = await watched(() => viaWorker(jpeg));
       // The program keeps its workers: a second photo in a worker already started.
       const kept = new Worker(appUrl, { type: "module" });
       workers.push(kept);
       const viaKept = (file, id) => new Promise((resolve, reject) => {
         kept.onmessage = (event) => ("url" in event.data ? resolve(event.data.url) : reject(new Error(event.data.error)));
         kept.postMessage({ id, file });
       });
       await viaKept(jpeg, 1);
       const warm = await watched(() => viaKept(jpeg, 2));
       const plain = await watched(() => viaWorker(jpeg, plainUrl));
       const many = await watched(() => Promise.all(Array.from({ length: photos }, () => viaWorker(jpeg))));
       // Last: what the main-thread run leaves for the collector is no part of the imports' figures.
       const main = await watched(() => onMain(jpeg));
       for (const w of workers) w.terminate();
       done({
         jpegBytes: jpeg.size, cores: navigator.hardwareConcurrency,
         worker: { took: one.took, longest: one.longest, head: one.value.slice(0, 23), length: one.value.length },
         warm: { took: warm.took, longest: warm.longest },
         main: { took: main.took, longest: main.longest },
         plain: { took: plain.took, longest: plain.longest },
         many: { took: many.took, longest: many.longest },
       });
     })().catch((error) => done({ error: String(error) }));`,
    WORKER,
    PHOTOS,
    `/assets/${appWorker}`,
  );
  if (result.error) throw new Error(result.error);
  const ms = (v) => `${v.toFixed(0)} ms`;
  console.log(`photo: 4000×3000 JPEG, ${(result.jpegBytes / 1e6).toFixed(1)} MB; cores ${result.cores}`);
  console.log(`program's worker, whole import: ${ms(result.worker.took)}, longest frame gap ${ms(result.worker.longest)} (${result.worker.head}…, ${result.worker.length} chars)`);
  console.log(`the same in a worker already started: ${ms(result.warm.took)}, longest frame gap ${ms(result.warm.longest)}`);
  console.log(`plain worker decode+draw: ${ms(result.plain.took)}, longest frame gap ${ms(result.plain.longest)}`);
  console.log(`main-thread decode+draw: ${ms(result.main.took)}, longest frame gap ${ms(result.main.longest)}`);
  console.log(`${PHOTOS} photos through workers: ${ms(result.many.took)} (${(result.many.took / result.worker.took).toFixed(2)}× one), longest frame gap ${ms(result.many.longest)}`);
} finally {
  await app.quit();
}
