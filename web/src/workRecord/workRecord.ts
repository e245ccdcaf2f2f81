// The work-record summary: turns the book's writing history, as `book_work_record` hands it out,
// into the figures of the Record of Work (days, sittings, sessions, words, milestones, calendar).
// Pure functions, no state. Calendar arithmetic is in the computer's local time zone. What a
// record's path says is in recordPaths, moved text in movePairs. The module also hands on the
// reply's types (recordReply), the date, time and word forms that the PDF layout uses
// (recordFormat) and the reading of time texts (timeText): the layout, Show Your Work and the
// tests reach them through this module.

import { interfaceText } from "../text";
import { findMovePairs } from "./movePairs";
import { count, type WorkRecord, type WorkRecordEntry } from "./recordReply";
import {
  changesText,
  MILESTONE_TESTS,
  pathFactsOf,
  type MilestoneKey,
  type NoteKinds,
  type PathFacts,
  type SectionKey,
} from "./recordPaths";
import { dayKey, type CalendarMonth } from "./recordFormat";
import { parseTimeText, type Instant } from "./timeText";

export * from "./movePairs";
export * from "./recordFormat";
export { isWriting, NOT_WRITING_FIELDS, type NoteKinds } from "./recordPaths";
export type { HistoryCheck, WorkRecord, WorkRecordEntry } from "./recordReply";
export * from "./timeText";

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

const CHANGE_KINDS: ReadonlySet<string> = new Set(["edit", "remove", "picture+", "picture-"]);
const PICTURE_KINDS: ReadonlySet<string> = new Set(["picture+", "picture-"]);

const SECTIONS = interfaceText.ui.workRecord.pdf.sections;
/** The order of every `where` list: the order of the sections table's keys. */
const SECTION_ORDER: ReadonlyMap<SectionKey, number> = new Map(
  (Object.keys(SECTIONS) as SectionKey[]).map((key, i) => [key, i]),
);

/** Local midnight of the instant's day. */
export function startOfDay(instant: Instant): Instant {
  const d = new Date(instant);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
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
