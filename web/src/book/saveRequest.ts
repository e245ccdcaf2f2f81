// What a save sends: the pictures to add and remove and the top-level parts that changed.
import { stripImages, type BookDocument, type BookState } from "./document";
import { isFrozenDeep } from "./immutable";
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

/**
 * The JSON text of a value, and whether the value was immutable when the text was written (then
 * the text stays its text for good; see `immutable`).
 */
export interface ValueText {
  value: unknown;
  text: string;
  fixed: boolean;
}

/**
 * The JSON text of a top-level part of a state, as written from `value`: a list in pieces, one per
 * element (each after the first with its comma before it), between "[" and "]"; any other value
 * in one piece.
 */
export interface PartText {
  value: unknown;
  fixed: boolean;
  list: boolean;
  pieces: ValueText[];
}

export type PartTexts = Map<string, PartText>;

/** Whether `earlier` was written from `value` when it could no longer change. */
function stillHolds(earlier: { value: unknown; fixed: boolean } | undefined, value: unknown): boolean {
  return earlier !== undefined && earlier.fixed && Object.is(earlier.value, value);
}

/**
 * The JSON text of each top-level part of a state. A part, or an element of a list, that is the
 * very value an earlier text was written from while it was immutable keeps that text without
 * being written again; any other is written anew, so a value changed in place is never sent with
 * its old text. An edit of one note of a document the controller took writes that note's text alone.
 */
export function partTexts(state: BookState, earlier: PartTexts | null = null): PartTexts {
  const parts: PartTexts = new Map();
  const write = (value: unknown, text: string): ValueText => ({ value, text, fixed: isFrozenDeep(value) });
  for (const [key, value] of Object.entries(state)) {
    const known = earlier?.get(key);
    if (stillHolds(known, value)) {
      parts.set(key, known!);
    } else if (Array.isArray(value)) {
      const fixed = isFrozenDeep(value);
      const before = known?.list ? known.pieces : [];
      // Array.from visits holes too: JSON writes them as null.
      const pieces = Array.from(value as unknown[], (element, i) =>
        stillHolds(before[i], element) ? before[i]! : write(element, (i > 0 ? "," : "") + (JSON.stringify(element) ?? "null")),
      );
      parts.set(key, { value, fixed, list: true, pieces });
    } else {
      const piece = write(value, JSON.stringify(value) ?? "null");
      parts.set(key, { value, fixed: piece.fixed, list: false, pieces: [piece] });
    }
  }
  return parts;
}

/**
 * The JSON text of the state the parts were written from (what JSON.stringify gives), in pieces
 * for the host to put together, each [key, text]: unchanged parts and elements come as the same
 * texts under the same keys, so the bridge sends them only once. Members JSON leaves out
 * (undefined) are left out here too.
 */
export function statePieces(parts: PartTexts): [string, string][] {
  const pieces: [string, string][] = [["{", "{"]];
  let first = true;
  for (const [key, part] of parts) {
    const { value } = part;
    if (value === undefined || typeof value === "function" || typeof value === "symbol") continue;
    const name = JSON.stringify(key);
    pieces.push([name, `${first ? "" : ","}${name}:${part.list ? "[" : ""}`]);
    part.pieces.forEach(({ text }, i) => pieces.push([`${name}#${i}`, text]));
    if (part.list) pieces.push([`${name}]`, "]"]);
    first = false;
  }
  pieces.push(["}", "}"]);
  return pieces;
}

function sameText(a: PartText, b: PartText): boolean {
  return a === b || (a.list === b.list && a.pieces.length === b.pieces.length && a.pieces.every((piece, i) => piece.text === b.pieces[i]!.text));
}

/**
 * The top-level keys of the new state whose JSON text differs from the last saved one, in the
 * state's key order (a key new to the state counts as changed); "everything" when nothing was saved.
 */
export function changedKeys(saved: PartTexts | null, next: PartTexts): string[] {
  if (saved === null) return ["everything"];
  return [...next].filter(([key, part]) => {
    const before = saved.get(key);
    return before === undefined || !sameText(before, part);
  }).map(([key]) => key);
}

/** What one save sends, composed from the newest document and what the file already holds. */
export interface SaveDelta {
  state: BookState;
  /** The state's JSON text in pieces (see `statePieces`). */
  pieces: [string, string][];
  parts: PartTexts;
  changes: string[];
  add: Record<string, string>;
  remove: string[];
}

/**
 * The save of a document against the last saved parts and the picture ids the file holds: every
 * referenced picture new to the file (with a data URL) to add, every stored one no longer
 * referenced to remove, and the changed parts; null when there is nothing to send.
 */
export function composeSave(doc: BookDocument, savedParts: PartTexts | null, storedImages: ReadonlySet<string>): SaveDelta | null {
  const state = stripImages(doc);
  const parts = partTexts(state, savedParts);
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
  return { state, pieces: statePieces(parts), parts, changes, add, remove };
}
