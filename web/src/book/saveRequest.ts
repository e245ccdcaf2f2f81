// What a save sends: the pictures to add and remove and the top-level parts that changed.
import type { BookDocument, BookState } from "./document";
import { isRecord, listOf } from "./stored";

/** The picture ids the document references: cast, then places, then mood pictures, each once. */
export function referencedImageIds(doc: BookDocument): string[] {
  const ids = new Set<string>();
  for (const list of [doc.cast, doc.world, doc.mood]) {
    for (const item of listOf(list)) {
      if (isRecord(item) && typeof item.image === "string") ids.add(item.image);
    }
  }
  return [...ids];
}

/** The JSON text of each top-level part of a state. */
export function partTexts(state: BookState): Map<string, string> {
  return new Map(Object.entries(state).map(([key, value]) => [key, JSON.stringify(value) ?? "null"]));
}

/**
 * The top-level keys of the new state whose JSON text differs from the last saved one, in the
 * state's key order (a key new to the state counts as changed); "everything" when nothing was saved.
 */
export function changedKeys(saved: Map<string, string> | null, next: Map<string, string>): string[] {
  if (saved === null) return ["everything"];
  return [...next].filter(([key, text]) => saved.get(key) !== text).map(([key]) => key);
}
