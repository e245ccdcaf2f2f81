// What a save sends: the pictures to add and remove and the top-level parts that changed.
import { stripImages, type BookDocument, type BookState } from "./document";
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
 * The state's JSON text (what JSON.stringify gives) put together from its part texts, so the
 * state is not walked a second time. Members JSON leaves out (undefined) are left out here too.
 */
export function stateTextOf(state: BookState, parts: Map<string, string>): string {
  const members: string[] = [];
  for (const [key, value] of Object.entries(state)) {
    if (value === undefined || typeof value === "function" || typeof value === "symbol") continue;
    members.push(`${JSON.stringify(key)}:${parts.get(key) ?? JSON.stringify(value)}`);
  }
  return `{${members.join(",")}}`;
}

/**
 * The top-level keys of the new state whose JSON text differs from the last saved one, in the
 * state's key order (a key new to the state counts as changed); "everything" when nothing was saved.
 */
export function changedKeys(saved: Map<string, string> | null, next: Map<string, string>): string[] {
  if (saved === null) return ["everything"];
  return [...next].filter(([key, text]) => saved.get(key) !== text).map(([key]) => key);
}

/** What one save sends, composed from the newest document and what the file already holds. */
export interface SaveDelta {
  state: BookState;
  /** The state's JSON text. */
  stateText: string;
  parts: Map<string, string>;
  changes: string[];
  add: Record<string, string>;
  remove: string[];
}

/**
 * The save of a document against the last saved parts and the picture ids the file holds: every
 * referenced picture new to the file (with a data URL) to add, every stored one no longer
 * referenced to remove, and the changed parts; null when there is nothing to send.
 */
export function composeSave(doc: BookDocument, savedParts: Map<string, string> | null, storedImages: ReadonlySet<string>): SaveDelta | null {
  const state = stripImages(doc);
  const parts = partTexts(state);
  const referenced = referencedImageIds(doc);
  const images = doc.images ?? {};
  const add: Record<string, string> = {};
  for (const id of referenced) {
    const url = images[id];
    if (!storedImages.has(id) && typeof url === "string") add[id] = url;
  }
  const referencedSet = new Set(referenced);
  const remove = [...storedImages].filter((id) => !referencedSet.has(id));
  const changes = changedKeys(savedParts, parts);
  if (changes.length === 0 && Object.keys(add).length === 0 && remove.length === 0) return null;
  return { state, stateText: stateTextOf(state, parts), parts, changes, add, remove };
}
