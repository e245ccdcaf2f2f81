// The page's work for one autosave of a 1 MB book, in the real program's web view, beside its
// floor in the same run: one JSON.stringify of the state. "now" is the page's own save path (the
// text of each part or list element that changed since the last save, the state's text handed to
// the bridge in pieces, of which only the changed ones cross to the host, which puts the request
// together), after an edit of the author's name or of one note; "before" is the first path (the per-part texts,
// JSON.stringify of the state, and the bridge's JSON.stringify of the request). Each is timed
// until the bridge has taken the request. The page's modules are bundled with the web build's own bundler and run
// inside the page through WebDriver.
//
//   VESPERLINE_PROGRAM=… node bench/autosave.mjs          (ROUNDS=N, default 60)
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { REPO, startApp } from "../tests/e2e/support/app.mjs";
import { bookDocument } from "../tests/e2e/support/book_document.mjs";

const ROUNDS = Number(process.env.ROUNDS ?? 60);

// The page's save modules as one script that leaves them on window.__autosave.
async function pageModules() {
  const require = createRequire(join(REPO, "web/package.json"));
  const { rolldown } = await import(pathToFileURL(require.resolve("rolldown")).href);
  const dir = await mkdtemp(join(tmpdir(), "autosave-bench-"));
  const entry = join(dir, "entry.ts");
  await writeFile(
    entry,
    `import * as save from ${JSON.stringify(join(REPO, "web/src/book/saveRequest.ts"))};
     import * as commands from ${JSON.stringify(join(REPO, "web/src/book/bookCommands.ts"))};
     window.__autosave = { ...save, ...commands };`,
  );
  const bundle = await rolldown({ input: entry });
  const { output } = await bundle.generate({ format: "iife" });
  await rm(dir, { recursive: true });
  return output[0].code;
}

// About 1 MB of notes and cards, no pictures.
function largeState() {
  const words = (n, seed) => Array.from({ length: n }, (_, i) => `w"${(seed * 31 + i * 7) % 997}`).join(" ");
  return bookDocument({
    workingTitle: "Large",
    author: "Bench Writer",
    cast: Array.from({ length: 60 }, (_, i) => ({ id: `c${i}`, name: `Person ${i}`, role: words(40, i), image: null, position: i })),
    notes: Array.from({ length: 600 }, (_, i) => ({ id: `n${i}`, title: `Note ${i}`, body: words(250, i) + "\n" })),
  });
}

const app = await startApp();
try {
  await app.waitForPage();
  await app.driver.manage().setTimeouts({ script: 600_000 });
  await app.driver.executeScript(await pageModules());
  const stateText = JSON.stringify(largeState());
  console.log(`state: ${(stateText.length / 1e6).toFixed(2)} MB`);
  const times = await app.driver.executeScript(
    `const [stateText, rounds] = arguments;
     const m = window.__autosave;
     const PATH = "/home/writer/Large.vesperline";
     const rest = { add_images: {}, remove_images: [], changes: ["author"], pasted: 0, at: "2026-03-01T10:00:00.000Z" };
     let state = JSON.parse(stateText);
     let sink = 0;
     // The parts as the last save left them, for the page's own path.
     let saved = m.partTexts(state);
     const ownSave = () => {
       const parts = m.partTexts(state, saved);
       m.bookCommands.save(PATH, { state: m.statePieces(parts), ...rest }).catch(() => undefined);
       saved = parts;
       sink += parts.size;
     };
     // Each path is timed until the bridge has taken the request (what blocks the page); the
     // host's answer (no such notebook) is not waited for. Before each, one edit, as typing makes:
     // the author's name, or one note's text (the largest part).
     const bridge = window.__VESPERLINE__;
     const editAuthor = (round) => { state = { ...state, author: "Writer " + round }; };
     const editNote = (round) => {
       state = { ...state, notes: state.notes.map((note, i) => (i === round % state.notes.length ? { ...note, body: note.body + "x" } : note)) };
     };
     const paths = {
       floor: [editAuthor, () => { sink += JSON.stringify(state).length; }],
       "now, author edited": [editAuthor, ownSave],
       "now, a note edited": [editNote, ownSave],
       before: [editAuthor, () => {
         m.partTexts(state);
         const text = JSON.stringify(state);
         bridge.invoke("book_save", { path: PATH, request: { state: text, ...rest } }).catch(() => undefined);
         sink += text.length;
       }],
     };
     const times = Object.fromEntries(Object.keys(paths).map((name) => [name, []]));
     for (let round = 0; round < rounds + 5; round += 1) {
       for (const [name, [edit, run]] of Object.entries(paths)) {
         edit(round);
         const start = performance.now();
         run();
         if (round >= 5) times[name].push(performance.now() - start);
       }
     }
     return sink > 0 ? times : null;`,
    stateText,
    ROUNDS,
  );
  // The page's clock counts whole milliseconds here, so the ratios are of the means.
  const sorted = (list) => [...list].sort((a, b) => a - b);
  const median = (name) => sorted(times[name])[times[name].length >> 1];
  const mean = (name) => times[name].reduce((sum, t) => sum + t, 0) / times[name].length;
  for (const name of Object.keys(times)) {
    console.log(
      `${name.padEnd(20)} mean ${mean(name).toFixed(2)} ms, median ${median(name).toFixed(1)} ms  ${(mean(name) / mean("floor")).toFixed(2)}× the floor`,
    );
  }
} finally {
  await app.quit();
}
