// The interface's layering: the host is reached through ipc/ (and the book controller's command
// wrappers), and the book model stays free of the bridge.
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
