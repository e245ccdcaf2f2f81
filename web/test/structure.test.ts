// The interface's layering: folders import one way only (the order below), the host is reached
// through ipc/ (and the book controller's command wrappers), and the book model stays free of
// the bridge.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { expect, test } from "vitest";

const SRC = resolve(dirname(fileURLToPath(import.meta.url)), "../src");

function sources(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sources(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

const IMPORT = /(?:from|import)\s+"(\.{1,2}\/[^"]+)"/g;

/** The source file an import names, when it is one. */
function resolveImport(from: string, spec: string): string | null {
  const base = resolve(dirname(from), spec);
  for (const candidate of [`${base}.ts`, `${base}.tsx`, join(base, "index.ts")]) {
    if (existsSync(candidate)) return candidate;
  }
  return null;
}

/** Every source file a file reaches through its imports, itself included. */
function closure(start: string): Set<string> {
  const seen = new Set<string>();
  const todo = [start];
  while (todo.length > 0) {
    const file = todo.pop()!;
    if (seen.has(file)) continue;
    seen.add(file);
    for (const match of readFileSync(file, "utf8").matchAll(IMPORT)) {
      const next = resolveImport(file, match[1]!);
      if (next) todo.push(next);
    }
  }
  return seen;
}

const rel = (file: string) => relative(SRC, file).split("\\").join("/");

test("the book model reaches nothing of the bridge", () => {
  for (const model of ["book/document.ts", "book/cards.ts"]) {
    const reached = [...closure(join(SRC, model))].map(rel);
    expect(reached.filter((file) => file.startsWith("ipc/")), model).toEqual([]);
  }
});

test("host commands are called only from ipc/ and the book's command wrappers", () => {
  const callers = sources(SRC)
    .filter((file) => /\binvoke\s*[<(]/.test(readFileSync(file, "utf8")))
    .map(rel)
    .filter((file) => !file.startsWith("ipc/"));
  expect(callers).toEqual(["book/bookCommands.ts"]);
});

test("only ipc/ tells the program from a plain browser: its functions do the browser's part themselves", () => {
  const askers = sources(SRC)
    .filter((file) => /\binNativeShell\b/.test(readFileSync(file, "utf8")))
    .map(rel)
    .filter((file) => !file.startsWith("ipc/"));
  expect(askers).toEqual([]);
});

/**
 * The folders of src/ from the bottom up. A file may import its own folder and the folders of
 * lower rows; a folder of the same row or of a higher one is out of bounds. Files at the top of
 * src/ (main.tsx) stand above every row.
 */
const LAYERS: readonly (readonly string[])[] = [
  ["text", "ipc", "assets"],
  ["pictures", "style_sheet"],
  ["book"],
  ["widgets"],
  ["pages", "notes", "workRecord", "start"],
  ["app"],
];

const TOP = LAYERS.length;

function layerOf(folder: string): number {
  const row = LAYERS.findIndex((names) => names.includes(folder));
  return row < 0 ? TOP : row;
}

/** Every relative import of a source text, static or dynamic, with its line. */
const ANY_IMPORT = /(?:\bfrom\s+|\bimport\s*\(\s*|\bimport\s+)["'](\.{1,2}\/[^"']+)["']/g;

/** The imports of every file under src/ (tests included) that go sideways or up the order. */
function wrongWayImports(src: string): string[] {
  const all = (dir: string): string[] =>
    readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) return all(path);
      return /\.tsx?$/.test(entry.name) ? [path] : [];
    });
  const found: string[] = [];
  for (const file of all(src)) {
    const from = relative(src, file).split("\\").join("/");
    const fromFolder = from.includes("/") ? from.split("/")[0]! : null;
    for (const match of readFileSync(file, "utf8").matchAll(ANY_IMPORT)) {
      const target = relative(src, resolve(dirname(file), match[1]!)).split("\\").join("/");
      if (target.startsWith("..")) continue; // outside src/: test support, packages
      const toFolder = target.includes("/") ? target.split("/")[0]! : null;
      if (toFolder === null || toFolder === fromFolder) continue;
      const fromLayer = fromFolder === null ? TOP + 1 : layerOf(fromFolder);
      if (layerOf(toFolder) >= fromLayer) found.push(`${from} imports ${match[1]}`);
    }
  }
  return found;
}

test("every folder named in the order exists, and every folder of src/ is in it", () => {
  const folders = readdirSync(SRC, { withFileTypes: true })
    .filter((entry) => entry.isDirectory())
    .map((entry) => entry.name)
    .sort();
  expect(folders).toEqual(LAYERS.flat().slice().sort());
});

test("src/ imports one way: down the order, never sideways or up", () => {
  expect(wrongWayImports(SRC)).toEqual([]);
});
