// What a record's path says of the change: whether it is of the book's writing, the section of the
// Record of Work it belongs to, and the milestones an edit there reaches.

import { interfaceText } from "../text";
import type { WorkRecordEntry } from "./recordReply";

/** Note id to the note's kind, taken from the open book's notes. */
export type NoteKinds = ReadonlyMap<string, string> | Readonly<Record<string, string>>;

/**
 * Last path segments whose edits and removals are bookkeeping, not writing. The last four, like
 * `open` and `updatedAt`, are fields the host never records in the history (flat_state.cpp), named
 * here so that a history holding them still counts no writing in them.
 */
export const NOT_WRITING_FIELDS: ReadonlySet<string> = new Set([
  "id",
  "createdAt",
  "updatedAt",
  "kind",
  "linkedCardId",
  "image",
  "position",
  "pinnedToCompanion",
  "open",
  "binderStyle",
  "wipNumber",
  "formatVersion",
  "url",
  "storyStep",
  "selectedCastId",
  "selectedPlaceId",
  "vowletScreenSeen",
]);

/** A section of the Record of Work: a key of its sections table. */
export type SectionKey = keyof typeof interfaceText.ui.workRecord.pdf.sections;
/** A milestone after "Record began": a key of its milestones table. */
export type MilestoneKey = keyof typeof interfaceText.ui.workRecord.pdf.milestone;

function lookUpKind(kinds: NoteKinds | undefined, id: string | undefined): string | undefined {
  if (!kinds || id === undefined) return undefined;
  if (kinds instanceof Map) return kinds.get(id);
  const table = kinds as Readonly<Record<string, string>>;
  return Object.prototype.hasOwnProperty.call(table, id) ? table[id] : undefined;
}

/** True when the entry is an edit or removal of the book's writing (not of bookkeeping fields). */
export function isWriting(entry: Pick<WorkRecordEntry, "kind" | "path">): boolean {
  return changesText(entry.kind) && isWritingPath(entry.path);
}

/** True for the kinds of change to a text: an edit and a removal. */
export function changesText(kind: string): boolean {
  return kind === "edit" || kind === "remove";
}

/** True when an edit or removal at the path is of the book's writing. */
function isWritingPath(path: string): boolean {
  const last = path.slice(path.lastIndexOf("/") + 1);
  if (NOT_WRITING_FIELDS.has(last)) return false;
  return !(last === "title" && firstSegment(path) === "notes");
}

/** The path's first segment (all of it when it has no "/"). */
function firstSegment(path: string): string {
  const slash = path.indexOf("/");
  return slash < 0 ? path : path.slice(0, slash);
}

/** The section of a change at the path that is not of a picture. */
function pathSection(path: string, kinds: NoteKinds | undefined): SectionKey | null {
  const first = firstSegment(path);
  // The second segment matters only for a note: its id.
  const second = first === "notes" && first.length < path.length ? firstSegment(path.slice(first.length + 1)) : undefined;
  return sectionKey(first, second, kinds);
}

function sectionKey(first: string | undefined, noteId: string | undefined, kinds: NoteKinds | undefined): SectionKey | null {
  switch (first) {
    case "story":
    case "cast":
    case "world":
    case "vowlet":
      return first;
    case "mood":
    case "playlist":
      return "mood";
    case "workingTitle":
    case "author":
      return "title";
    case "notes":
      switch (lookUpKind(kinds, noteId)) {
        case "synopsis":
          return "synopsis";
        case "outline":
          return "outline";
        case "open_questions":
          return "questions";
        case "thoughts":
        case "entry":
          return "thoughts";
        case "character":
        case "characters":
          return "castNotes";
        case "place":
        case "setting":
          return "worldNotes";
        default:
          return "notes";
      }
    default:
      return null;
  }
}

type PathTest = (segments: string[], kinds: NoteKinds | undefined) => boolean;

const isCardName = (list: string) => (s: string[]) => s.length === 3 && s[0] === list && s[2] === "name";
const isNoteOf =
  (...noteKinds: string[]): PathTest =>
  (s, kinds) =>
    s[0] === "notes" && s.length > 1 && noteKinds.includes(lookUpKind(kinds, s[1]) ?? "");

/**
 * The milestones after "Record began", in the order they are listed when they fall together. A
 * milestone is reached by text the writer wrote there: an edit that is writing (`isWriting`), so
 * that a section note made when the notes page first opens (its id, kind and title) starts no
 * outline or journal. The first mood picture is the one row reached by any field of the picture,
 * its `image` above all.
 */
export const MILESTONE_TESTS: ReadonlyArray<[MilestoneKey, PathTest]> = [
  ["vowlet", (s) => s.length === 1 && s[0] === "vowlet"],
  ["sentence", (s) => s.length === 2 && s[0] === "story" && s[1] === "sentence"],
  ["paragraph", (s) => s.length === 2 && s[0] === "story" && s[1] === "paragraph"],
  ["person", isCardName("cast")],
  ["place", isCardName("world")],
  ["picture", (s) => s[0] === "mood" && s.length > 1], // the path begins with "mood/"
  ["outline", isNoteOf("outline")],
  ["thoughts", isNoteOf("thoughts", "entry")],
];

/** What a change's path says of it, worked out once per path and summary. */
export interface PathFacts {
  writing: boolean;
  section: SectionKey | null;
  /** The milestones an edit adding text at the path reaches. */
  milestones: readonly MilestoneKey[];
}

/** The facts of each path, as asked: a history names the same few paths again and again. */
export function pathFactsOf(kinds: NoteKinds | undefined): (path: string) => PathFacts {
  const known = new Map<string, PathFacts>();
  return (path) => {
    let facts = known.get(path);
    if (facts === undefined) {
      const segments = path.split("/");
      const writing = isWritingPath(path);
      facts = {
        writing,
        section: pathSection(path, kinds),
        milestones: MILESTONE_TESTS.filter(([key, test]) => (writing || key === "picture") && test(segments, kinds)).map(
          ([key]) => key,
        ),
      };
      known.set(path, facts);
    }
    return facts;
  };
}

