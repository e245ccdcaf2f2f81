// The work-record summary: turns the book's writing history, as `book_work_record` hands it out,
// into the figures of the Record of Work (days, sittings, sessions, words, milestones, calendar).
// Pure functions, no state. Calendar arithmetic is in the computer's local time zone. The module
// also hands on the date, time and word forms that the PDF layout uses (recordFormat) and the
// reading of time texts (timeText): the layout and Show Your Work reach them through this module.

import { interfaceText } from "../text";
import { dayKey, type CalendarMonth } from "./recordFormat";
import { parseTimeText, type Instant } from "./timeText";

export * from "./recordFormat";
export * from "./timeText";

export interface HistoryCheck {
  entries: number;
  intact: boolean;
  broken_at: number | null;
}

export interface WorkRecordEntry {
  at: string;
  kind: string;
  path: string;
  added: number;
  removed: number;
  characters: number;
  reason: string | null;
}

/** The reply of `book_work_record`. */
export interface WorkRecord {
  check: HistoryCheck;
  entries: WorkRecordEntry[];
  head: string | null;
}

/** Note id to the note's kind, taken from the open book's notes. */
export type NoteKinds = ReadonlyMap<string, string> | Readonly<Record<string, string>>;

export interface WorkDay {
  day: Instant;
  first: Instant;
  last: Instant;
  sittings: number;
  saves: number;
  added: number;
  removed: number;
  typed: number;
  pasted: number;
  atOnce: number;
  counted: boolean;
  where: string[];
  level: 1 | 2 | 3 | 4;
}

export interface Milestone {
  label: string;
  at: Instant;
}

export interface WorkSummary {
  started: Instant | null;
  lastWorked: Instant | null;
  recordSince: Instant | null;
  daysWorked: number;
  sessions: number;
  saves: number;
  removed: number;
  typed: number;
  pasted: number;
  pastesSince: Instant | null;
  days: WorkDay[];
  months: CalendarMonth[];
  milestones: Milestone[];
  intact: boolean;
  brokenAt: number | null;
  recordId: string | null;
}

export const SITTING_GAP_MS = 1_800_000;
export const AT_ONCE_CHARS = 400;
export const MOVE_MIN_CHARS = 200;
export const MOVE_TOLERANCE = 0.05;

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

const CHANGE_KINDS: ReadonlySet<string> = new Set(["edit", "remove", "picture+", "picture-"]);
const PICTURE_KINDS: ReadonlySet<string> = new Set(["picture+", "picture-"]);

type SectionKey = keyof typeof interfaceText.ui.workRecord.pdf.sections;
type MilestoneKey = keyof typeof interfaceText.ui.workRecord.pdf.milestone;

const SECTIONS = interfaceText.ui.workRecord.pdf.sections;
/** The order of every `where` list: the order of the sections table's keys. */
const SECTION_ORDER: ReadonlyMap<SectionKey, number> = new Map(
  (Object.keys(SECTIONS) as SectionKey[]).map((key, i) => [key, i]),
);

// ---- The summary ------------------------------------------------------------------------------

function count(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? Math.max(0, value) : 0;
}

function lookUpKind(kinds: NoteKinds | undefined, id: string | undefined): string | undefined {
  if (!kinds || id === undefined) return undefined;
  if (kinds instanceof Map) return kinds.get(id);
  const table = kinds as Readonly<Record<string, string>>;
  return Object.prototype.hasOwnProperty.call(table, id) ? table[id] : undefined;
}

/** Local midnight of the instant's day. */
export function startOfDay(instant: Instant): Instant {
  const d = new Date(instant);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
}

/** True when the entry is an edit or removal of the book's writing (not of bookkeeping fields). */
export function isWriting(entry: Pick<WorkRecordEntry, "kind" | "path">): boolean {
  return changesText(entry.kind) && isWritingPath(entry.path);
}

/** True for the kinds of change to a text: an edit and a removal. */
function changesText(kind: string): boolean {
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

/**
 * The entries of one save that are text cut in one place and put in another: each large removal
 * paired with an addition elsewhere of nearly the same size. Neither half counts as added or cut.
 */
export function findMovePairs(entries: readonly WorkRecordEntry[]): Set<WorkRecordEntry> {
  const paired = new Set<WorkRecordEntry>();
  const candidates = entries.filter((e) => count(e.removed) >= MOVE_MIN_CHARS);
  if (candidates.length === 0) return paired;
  candidates.sort((a, b) => count(b.removed) - count(a.removed));
  for (const candidate of candidates) {
    const removed = count(candidate.removed);
    const partner = entries.find(
      (e) =>
        !paired.has(e) &&
        e !== candidate &&
        e.path !== candidate.path &&
        count(e.added) > 0 &&
        Math.abs(count(e.added) - removed) <= MOVE_TOLERANCE * removed,
    );
    if (partner) {
      paired.add(candidate);
      paired.add(partner);
    }
  }
  return paired;
}

/** The section text of an entry ("Story", "Cast notes", …), or null when it belongs to none. */
export function sectionLabel(entry: Pick<WorkRecordEntry, "kind" | "path">, kinds?: NoteKinds): string | null {
  const key = PICTURE_KINDS.has(entry.kind) ? "pictures" : pathSection(entry.path, kinds);
  return key === null ? null : SECTIONS[key];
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
const MILESTONE_TESTS: ReadonlyArray<[MilestoneKey, PathTest]> = [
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
interface PathFacts {
  writing: boolean;
  section: SectionKey | null;
  /** The milestones an edit adding text at the path reaches. */
  milestones: readonly MilestoneKey[];
}

/** The facts of each path, as asked: a history names the same few paths again and again. */
function pathFactsOf(kinds: NoteKinds | undefined): (path: string) => PathFacts {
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

interface TimedEntry {
  entry: WorkRecordEntry;
  when: Instant;
}

interface WorkSave {
  at: string;
  when: Instant;
  added: number;
  removed: number;
  pasted: number;
  where: SectionKey[];
}

/** A day being summed: its sections as keys until the summary is handed out. */
type DayBeingSummed = Omit<WorkDay, "where"> & { where: SectionKey[] };

/** Summarises a work record into the figures of the Record of Work. */
export function summarize(record: WorkRecord, kinds?: NoteKinds): WorkSummary {
  const timed = timedEntries(record?.entries);
  const begin = timed.find((t) => t.entry.kind === "begin");
  const pastesSince = timed.find((t) => t.entry.kind === "pastes")?.when ?? null;
  const changes = timed.filter((t) => CHANGE_KINDS.has(t.entry.kind));
  const factsOf = pathFactsOf(kinds);

  const saves = summarizeSaves(changes, factsOf);
  addPastes(saves, timed);
  const ordered = [...saves.values()].sort((a, b) => a.when - b.when); // stable: equal instants keep their order
  const { days, sessions } = summarizeDays(ordered, pastesSince);
  assignLevels(days);

  const started = begin?.when ?? ordered[0]?.when ?? null;
  const lastWorked = ordered.length > 0 ? (ordered[ordered.length - 1] as WorkSave).when : null;
  const reason = begin?.entry.reason;
  const recordSince = begin && typeof reason === "string" && reason !== "created" ? begin.when : null;

  return {
    started,
    lastWorked,
    recordSince,
    daysWorked: days.length,
    sessions,
    saves: ordered.length,
    removed: sum(days, (d) => d.removed),
    typed: sum(days, (d) => d.typed),
    pasted: sum(days, (d) => d.pasted),
    pastesSince,
    days: days.map((day) => ({ ...day, where: day.where.map((key) => SECTIONS[key]) })),
    months: calendarMonths(started, lastWorked),
    milestones: findMilestones(begin, changes, factsOf),
    intact: record?.check?.intact === true,
    brokenAt: typeof record?.check?.broken_at === "number" ? record.check.broken_at : null,
    recordId: shortRecordId(record?.head),
  };
}

/**
 * The entries that can be read, with their instants, in history order. Every record of one save
 * carries the same time text, and a save's records stand together: each text is read once, and a
 * record with the text of the one before takes its instant.
 */
function timedEntries(entries: unknown): TimedEntry[] {
  const instants = new Map<string, Instant | null>();
  const timed: TimedEntry[] = [];
  let lastAt: unknown = undefined;
  let lastWhen: Instant | null = null;
  for (const entry of Array.isArray(entries) ? (entries as unknown[]) : []) {
    if (!isEntry(entry)) continue;
    if (entry.at !== lastAt || timed.length === 0) {
      let when = instants.get(entry.at);
      if (when === undefined) {
        when = parseTimeText(entry.at);
        instants.set(entry.at, when);
      }
      lastAt = entry.at;
      lastWhen = when;
    }
    if (lastWhen !== null) timed.push({ entry, when: lastWhen });
  }
  return timed;
}

function isEntry(entry: unknown): entry is WorkRecordEntry {
  if (!entry || typeof entry !== "object") return false;
  const { kind, path } = entry as Partial<WorkRecordEntry>;
  return typeof kind === "string" && typeof path === "string";
}

/**
 * One save per time text of the change entries, in the order of their first entries: the
 * characters its writing and pictures added and removed outside moves, and its sections.
 */
function summarizeSaves(changes: readonly TimedEntry[], factsOf: (path: string) => PathFacts): Map<string, WorkSave> {
  const groups = new Map<string, TimedEntry[]>();
  let current: TimedEntry[] | undefined;
  for (const change of changes) {
    // Most changes join the group of the change before.
    if (current === undefined || change.entry.at !== (current[0] as TimedEntry).entry.at) {
      current = groups.get(change.entry.at);
      if (!current) groups.set(change.entry.at, (current = []));
    }
    current.push(change);
  }

  const saves = new Map<string, WorkSave>();
  for (const [at, group] of groups) {
    const entries = group.map((t) => t.entry);
    const moves = findMovePairs(entries);
    const save: WorkSave = { at, when: (group[0] as TimedEntry).when, added: 0, removed: 0, pasted: 0, where: [] };
    for (const entry of entries) {
      const picture = PICTURE_KINDS.has(entry.kind);
      const facts = factsOf(entry.path);
      if (!picture && !(changesText(entry.kind) && facts.writing)) continue;
      if (!moves.has(entry)) {
        save.added += count(entry.added);
        save.removed += count(entry.removed);
      }
      const section = picture ? "pictures" : facts.section;
      if (section !== null && !save.where.includes(section)) save.where.push(section);
    }
    saves.set(at, save);
  }
  return saves;
}

/** Adds each `paste` record's characters to the save of its time text; one without a save is ignored. */
function addPastes(saves: ReadonlyMap<string, WorkSave>, timed: readonly TimedEntry[]): void {
  for (const { entry } of timed) {
    if (entry.kind !== "paste") continue;
    const save = saves.get(entry.at);
    if (save) save.pasted += count(entry.characters);
  }
}

/**
 * The days worked, in calendar order, and the writing sessions, from the saves in time order:
 * sittings, characters typed, pasted and added at once, and the sections in the table's order.
 */
function summarizeDays(saves: readonly WorkSave[], pastesSince: Instant | null): { days: DayBeingSummed[]; sessions: number } {
  const dayByKey = new Map<string, DayBeingSummed>();
  let sessions = 0;
  let previous: Instant | null = null;
  for (const save of saves) {
    if (previous === null || save.when - previous > SITTING_GAP_MS) sessions += 1;
    previous = save.when;
    const inside = pastesSince !== null && save.when >= pastesSince;
    const key = dayKey(save.when);
    let day = dayByKey.get(key);
    const firstOfDay = day === undefined;
    if (!day) {
      day = {
        day: startOfDay(save.when),
        first: save.when,
        last: save.when,
        sittings: 0,
        saves: 0,
        added: 0,
        removed: 0,
        typed: 0,
        pasted: 0,
        atOnce: 0,
        counted: inside,
        where: [],
        level: 1,
      };
      dayByKey.set(key, day);
    }
    if (firstOfDay || save.when - day.last > SITTING_GAP_MS) day.sittings += 1;
    day.last = save.when;
    day.saves += 1;
    day.added += save.added;
    day.removed += save.removed;
    if (inside) {
      const pasted = Math.min(save.pasted, save.added);
      day.pasted += pasted;
      day.typed += save.added - pasted;
    } else {
      day.counted = false;
      if (save.added >= AT_ONCE_CHARS) day.atOnce += save.added;
      else day.typed += save.added;
    }
    for (const section of save.where) if (!day.where.includes(section)) day.where.push(section);
  }
  const days = [...dayByKey.values()];
  for (const day of days) day.where.sort((a, b) => (SECTION_ORDER.get(a) ?? 0) - (SECTION_ORDER.get(b) ?? 0));
  return { days, sessions };
}

function sum(days: readonly DayBeingSummed[], of: (day: DayBeingSummed) => number): number {
  return days.reduce((total, day) => total + of(day), 0);
}

function assignLevels(days: DayBeingSummed[]): void {
  const score = (d: DayBeingSummed) => d.added + d.removed + d.saves;
  const sorted = days.map(score).sort((a, b) => a - b);
  const n = sorted.length;
  const at = (f: number) => sorted[Math.min(n - 1, Math.floor(f * n))] as number;
  const [low, middle, high] = [at(0.25), at(0.5), at(0.75)];
  for (const day of days) {
    const s = score(day);
    day.level = s <= low ? 1 : s <= middle ? 2 : s <= high ? 3 : 4;
  }
}

function calendarMonths(started: Instant | null, lastWorked: Instant | null): CalendarMonth[] {
  if (started === null || lastWorked === null) return [];
  const from = new Date(started);
  const months: CalendarMonth[] = [];
  for (let k = 0; ; k++) {
    const first = new Date(from.getFullYear(), from.getMonth() + k, 1);
    if (first.getTime() > lastWorked) break;
    months.push({ year: first.getFullYear(), month: first.getMonth() });
  }
  return months;
}

function findMilestones(begin: TimedEntry | undefined, changes: readonly TimedEntry[], factsOf: (path: string) => PathFacts): Milestone[] {
  const texts = interfaceText.ui.workRecord.pdf.milestone;
  const milestones: Milestone[] = begin ? [{ label: texts.began, at: begin.when }] : [];
  const firsts = new Map<MilestoneKey, Instant>();
  for (const { entry, when } of changes) {
    if (firsts.size === MILESTONE_TESTS.length) break;
    if (entry.kind !== "edit" || count(entry.added) <= 0) continue;
    for (const key of factsOf(entry.path).milestones) {
      if (!firsts.has(key)) firsts.set(key, when);
    }
  }
  for (const [key] of MILESTONE_TESTS) {
    const at = firsts.get(key);
    if (at !== undefined) milestones.push({ label: texts[key], at });
  }
  return milestones.sort((a, b) => a.at - b.at);
}

/** The first 24 hex digits of the history head, upper case, in six groups of four. */
function shortRecordId(head: unknown): string | null {
  if (typeof head !== "string" || head === "") return null;
  return (head.slice(0, 24).toUpperCase().match(/.{1,4}/g) ?? []).join(" ");
}
