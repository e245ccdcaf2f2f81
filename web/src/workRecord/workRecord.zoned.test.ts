// The summary's calendar arithmetic in the computer's local zone. This file runs once per zone of
// the web tests' configuration (UTC, America/New_York, Asia/Kolkata); `local` builds instants
// from local clock times, so most expectations hold in every zone, and the table at the top pins
// what differs between them.
import { describe, expect, test } from "vitest";
import {
  dayKey,
  groupDigits,
  longDate,
  parseTimeText,
  summarize,
  timeSpan,
  weekdayDate,
  words,
  type WorkRecord,
  type WorkRecordEntry,
} from "./workRecord";

const ZONE = process.env.TZ ?? "";

interface ZoneFacts {
  januaryOffset: number;
  julyOffset: number;
  /** dayKey and timeSpan of two saves 20 minutes apart across New York's spring-forward hour. */
  springForwardDay: string;
  springForwardSpan: string;
}

const ZONES: Record<string, ZoneFacts> = {
  UTC: { januaryOffset: 0, julyOffset: 0, springForwardDay: "2025-03-09", springForwardSpan: "6:50–7:10 am" },
  "America/New_York": {
    januaryOffset: 300,
    julyOffset: 240,
    springForwardDay: "2025-03-09",
    springForwardSpan: "1:50–3:10 am",
  },
  "Asia/Kolkata": {
    januaryOffset: -330,
    julyOffset: -330,
    springForwardDay: "2025-03-09",
    springForwardSpan: "12:20–12:40 pm",
  },
};

const zone = ZONES[ZONE] as ZoneFacts;

/** The time text of a local clock time (month 1 to 12). */
function local(y: number, mo: number, d: number, h = 12, mi = 0, s = 0, ms = 0): string {
  return new Date(y, mo - 1, d, h, mi, s, ms).toISOString();
}

function entry(kind: string, at: string, path = "", fields: Partial<WorkRecordEntry> = {}): WorkRecordEntry {
  return { at, kind, path, added: 0, removed: 0, characters: 0, reason: null, ...fields };
}
const edit = (at: string, path: string, added: number, removed = 0) => entry("edit", at, path, { added, removed });
const remove = (at: string, path: string, removed: number) => entry("remove", at, path, { removed });
const paste = (at: string, characters: number) => entry("paste", at, "", { characters });
const pastes = (at: string) => entry("pastes", at);
const begin = (at: string, reason = "created") => entry("begin", at, "", { reason });

function record(entries: WorkRecordEntry[], head: string | null = null, intact = true): WorkRecord {
  return { check: { entries: entries.length, intact, broken_at: intact ? null : 3 }, entries, head };
}

test("the zone of this run is in force", () => {
  expect(Object.keys(ZONES)).toContain(ZONE);
  expect(new Date(Date.UTC(2025, 0, 15, 12)).getTimezoneOffset()).toBe(zone.januaryOffset);
  expect(new Date(Date.UTC(2025, 6, 15, 12)).getTimezoneOffset()).toBe(zone.julyOffset);
});

describe("formatting", () => {
  test("dates and clock times are the local ones, in US English", () => {
    const at = Date.parse(local(2025, 3, 5, 9, 5));
    expect(dayKey(at)).toBe("2025-03-05");
    expect(longDate(at)).toBe("Mar 5, 2025");
    expect(weekdayDate(at)).toBe("Wed, Mar 5");
    expect(longDate(Date.parse(local(2024, 9, 30)))).toBe("Sep 30, 2024");
    expect(dayKey(Date.parse(local(987, 12, 1)))).toBe("0987-12-01");
  });

  test.each([
    [[9, 5], [9, 5], "9:05 am"],
    [[9, 5], [11, 40], "9:05–11:40 am"],
    [[11, 50], [13, 10], "11:50 am–1:10 pm"],
    [[0, 5], [0, 45], "12:05–12:45 am"],
    [[12, 0], [23, 59], "12:00–11:59 pm"],
    [[0, 0], [12, 0], "12:00 am–12:00 pm"],
  ])("timeSpan of %j and %j is %s", ([h1, m1], [h2, m2], expected) => {
    expect(timeSpan(Date.parse(local(2025, 3, 5, h1, m1)), Date.parse(local(2025, 3, 5, h2, m2)))).toBe(expected);
  });

  test("one instant gives this zone's own day and clock", () => {
    const first = Date.parse("2025-03-09T06:50:00.000Z");
    const last = Date.parse("2025-03-09T07:10:00.000Z");
    expect(dayKey(first)).toBe(zone.springForwardDay);
    expect(timeSpan(first, last)).toBe(zone.springForwardSpan);
    expect(dayKey(Date.parse("2025-03-05T23:30:00.000Z"))).toBe(ZONE === "Asia/Kolkata" ? "2025-03-06" : "2025-03-05");
  });

  test.each([
    [0, "0"],
    [2, "0"],
    [3, "1"],
    [9, "2"],
    [594, "99"],
    [597, "100"],
    [1_234, "210"],
    [6_000, "1,000"],
    [6_000_000, "1,000,000"],
    [-50, "0"],
    [600, "100"],
    [609, "100"],
    [627, "110"],
  ])("words(%i) is %s", (characters, expected) => {
    expect(words(characters)).toBe(expected);
  });

  test.each([
    [1_234_567, "1,234,567"],
    [-1_234_567, "-1,234,567"],
    [-12, "-12"],
    [999, "999"],
  ])("groupDigits(%i) is %s, its sign kept", (n, expected) => {
    expect(groupDigits(n)).toBe(expected);
  });
});

describe("time texts", () => {
  test.each([
    "yesterday",
    "",
    "2025-03-05",
    "2025-03-05 10:00:00.000Z",
    "2025-02-30T10:00:00.000Z",
    "2025-13-01T10:00:00.000Z",
    "2025-03-05T24:00:00.000Z",
    "2025-03-05T10:00:00.000",
    "+002025-03-05T10:00:00.000Z",
    "Wed, 05 Mar 2025 10:00:00 GMT",
    "2025-00-05T10:00:00.000Z",
    "2025-03-00T10:00:00.000Z",
    "2025-03-05T10:60:00.000Z",
    "2025-03-05T10:00:60.000Z",
    "2025-03-05T10:00:00.000+24:00",
    "2025-03-05T10:00:00.000+05:60",
    "1900-02-29T10:00:00.000Z",
    1741168800000,
    null,
  ])("%j is not a time", (text) => {
    expect(parseTimeText(text)).toBeNull();
  });

  test.each([
    ["2025-03-05T10:00:00.123Z", Date.UTC(2025, 2, 5, 10, 0, 0, 123)],
    ["2024-02-29T23:59:59Z", Date.UTC(2024, 1, 29, 23, 59, 59)],
    ["2025-03-05T15:30:00.000+05:30", Date.UTC(2025, 2, 5, 10)],
    ["2025-03-05T04:30:00.000-05:30", Date.UTC(2025, 2, 5, 10)],
    ["2025-03-04T22:00:00-12:00", Date.UTC(2025, 2, 5, 10)],
    ["2025-03-05T10:00:00.000-00:00", Date.UTC(2025, 2, 5, 10)],
    ["0099-01-01T00:00:00.000Z", new Date("0099-01-01T00:00:00.000Z").getTime()],
    ["2000-02-29T12:00:00.000Z", Date.UTC(2000, 1, 29, 12)],
    ["2025-03-05T10:07Z", Date.UTC(2025, 2, 5, 10, 7)],
    ["2025-03-06T09:59:00+23:59", Date.UTC(2025, 2, 5, 10)],
  ])("%j is read exactly, its offset east of UTC or west of it", (text, instant) => {
    expect(parseTimeText(text)).toBe(instant);
  });

  test("records whose time cannot be read are left out, not a failure", () => {
    const s = summarize(
      record([
        edit("not a time", "story/sentence", 50),
        edit("2025-02-30T10:00:00.000Z", "story/sentence", 50),
        edit(local(2025, 3, 5, 10), "story/sentence", 60),
      ]),
    );
    expect(s.saves).toBe(1);
    expect(s.typed).toBe(60);
    expect(s.milestones.map((m) => m.at)).toEqual([Date.parse(local(2025, 3, 5, 10))]);
  });
});

describe("summarize", () => {
  test("an empty history has nothing to show", () => {
    const s = summarize(record([]));
    expect(s).toMatchObject({ started: null, lastWorked: null, recordSince: null, saves: 0, sessions: 0, daysWorked: 0 });
    expect(s.days).toEqual([]);
    expect(s.months).toEqual([]);
    expect(s.milestones).toEqual([]);
    expect(s.recordId).toBeNull();
  });

  test("a history of only its begin record has its start and the first milestone", () => {
    const at = local(2025, 3, 5, 9);
    const s = summarize(record([begin(at)]));
    expect(s.started).toBe(Date.parse(at));
    expect(s.lastWorked).toBeNull();
    expect(s.recordSince).toBeNull();
    expect(s.months).toEqual([]);
    expect(s.milestones).toEqual([{ label: "Record began", at: Date.parse(at) }]);
  });

  test("a begin record with another reason says since when the record was kept", () => {
    const at = local(2025, 3, 5, 9);
    expect(summarize(record([begin(at, "added")])).recordSince).toBe(Date.parse(at));
  });

  test.each([
    ["exactly 30 minutes apart: one sitting, one session", 0, 1],
    ["30 minutes and a millisecond apart: two of each", 1, 2],
  ])("saves %s", (_, extraMs, expected) => {
    const s = summarize(
      record([edit(local(2025, 3, 5, 10), "story/sentence", 10), edit(local(2025, 3, 5, 10, 30, 0, extraMs), "story/sentence", 10)]),
    );
    expect(s.sessions).toBe(expected);
    expect(s.days).toHaveLength(1);
    expect(s.days[0]).toMatchObject({ sittings: expected, saves: 2, first: Date.parse(local(2025, 3, 5, 10)) });
  });

  test("a session past local midnight is one session but a sitting on each day", () => {
    const s = summarize(record([edit(local(2025, 3, 5, 23, 50), "cast/a/name", 5), edit(local(2025, 3, 6, 0, 10), "cast/a/name", 5)]));
    expect(s.sessions).toBe(1);
    expect(s.daysWorked).toBe(2);
    expect(s.days.map((d) => [dayKey(d.day), d.sittings, d.saves])).toEqual([
      ["2025-03-05", 1, 1],
      ["2025-03-06", 1, 1],
    ]);
    expect(s.days.map((d) => d.day)).toEqual([Date.parse(local(2025, 3, 5, 0)), Date.parse(local(2025, 3, 6, 0))]);
  });

  test("saves 20 minutes apart across a daylight-saving change stay one sitting of one day", () => {
    const s = summarize(record([edit("2025-03-09T06:50:00.000Z", "vowlet", 3), edit("2025-03-09T07:10:00.000Z", "vowlet", 3)]));
    expect(s.days).toHaveLength(1);
    expect(s.days[0]).toMatchObject({ sittings: 1, saves: 2 });
    expect(dayKey(s.days[0]!.day)).toBe(zone.springForwardDay);
    expect(new Date(s.days[0]!.day).getHours()).toBe(0);
  });

  test("days are in calendar order even when the history is not", () => {
    const s = summarize(record([edit(local(2025, 3, 7), "vowlet", 1), edit(local(2025, 3, 5), "vowlet", 1), edit(local(2025, 3, 6), "vowlet", 1)]));
    expect(s.days.map((d) => dayKey(d.day))).toEqual(["2025-03-05", "2025-03-06", "2025-03-07"]);
    expect(s.started).toBe(Date.parse(local(2025, 3, 5)));
    expect(s.lastWorked).toBe(Date.parse(local(2025, 3, 7)));
  });

  test("inside paste counting a save's pasted characters are at most what it added", () => {
    const since = local(2025, 3, 1);
    const at = local(2025, 3, 5);
    const s = summarize(record([pastes(since), edit(at, "story/paragraph", 450), paste(at, 500)]));
    expect(s.pastesSince).toBe(Date.parse(since));
    expect(s.days[0]).toMatchObject({ pasted: 450, typed: 0, atOnce: 0, counted: true });
    expect([s.pasted, s.typed]).toEqual([450, 0]);
  });

  test("outside paste counting 400 characters at once count as such, 399 as typed; a straddling day is not counted", () => {
    const since = local(2025, 3, 5, 12);
    const s = summarize(
      record([
        edit(local(2025, 3, 5, 9), "story/paragraph", 400),
        edit(local(2025, 3, 5, 10), "story/paragraph", 399),
        pastes(since),
        edit(local(2025, 3, 5, 13), "story/paragraph", 300),
        paste(local(2025, 3, 5, 13), 100),
        paste(local(2025, 3, 5, 14), 80),
      ]),
    );
    expect(s.days).toHaveLength(1);
    expect(s.days[0]).toMatchObject({ counted: false, atOnce: 400, typed: 399 + 200, pasted: 100, added: 1099 });
    expect(s.saves).toBe(3);
  });

  test.each([
    ["a cut and paste between fields is a move", 960, 0, 0],
    ["a 51-character difference is no move", 949, 949, 1000],
  ])("%s", (_, added, countedAdded, countedRemoved) => {
    const at = local(2025, 3, 5);
    const s = summarize(record([remove(at, "story/paragraph", 1000), edit(at, "notes/n1/body", added)]), { n1: "outline" });
    expect(s.days[0]).toMatchObject({ added: countedAdded, removed: countedRemoved });
    expect(s.days[0]!.where).toEqual(["Story", "Outline"]);
  });

  test("a removal of 199 characters or an edit on one path is never half of a move", () => {
    const at = local(2025, 3, 5);
    const small = summarize(record([remove(at, "story/paragraph", 199), edit(at, "vowlet", 199)]));
    expect(small.days[0]).toMatchObject({ added: 199, removed: 199 });
    const samePath = summarize(record([edit(at, "story/paragraph", 1000, 1000)]));
    expect(samePath.days[0]).toMatchObject({ added: 1000, removed: 1000 });
  });

  test("a save of bookkeeping fields only is a save with no characters and no section", () => {
    const at = local(2025, 3, 5);
    const s = summarize(
      record([
        edit(at, "notes/n1/open", 4),
        edit(at, "cast/c1/position", 1),
        edit(at, "notes/n1/updatedAt", 24, 24),
        edit(at, "notes/n1/title", 12),
      ]),
      { n1: "thoughts" },
    );
    expect(s.saves).toBe(1);
    expect(s.days[0]).toMatchObject({ added: 0, removed: 0, typed: 0, where: [] });
  });

  test("a save that only added a picture is in Pictures with no characters", () => {
    const s = summarize(record([entry("picture+", local(2025, 3, 5), "0b8c1a52-0000-4000-8000-000000000000")]));
    expect(s.days[0]).toMatchObject({ added: 0, removed: 0, saves: 1, where: ["Pictures"] });
  });

  test("a day's sections follow the table's order; unknown notes are Notes", () => {
    const at = local(2025, 3, 5);
    const s = summarize(
      record([
        edit(at, "notes/gone/body", 5),
        edit(at, "author", 5),
        edit(at, "playlist/label", 5),
        edit(at, "notes/q/body", 5),
        edit(at, "world/p/name", 5),
        edit(at, "notes/c/body", 5),
        edit(at, "selectedCastId", 5),
      ]),
      new Map([
        ["q", "open_questions"],
        ["c", "character"],
      ]),
    );
    expect(s.days[0]!.where).toEqual(["World", "Mood", "Title", "Open questions", "Cast notes", "Notes"]);
  });

  test("negative counts count as nothing; tallies and unknown kinds are ignored", () => {
    const at = local(2025, 3, 5);
    const s = summarize(record([edit(at, "vowlet", -5, -7), entry("tally", at, "2025-03-05", { characters: 900 }), entry("odd", at)]));
    expect(s.days[0]).toMatchObject({ added: 0, removed: 0, saves: 1 });
  });

  test("busy levels compare the days with each other", () => {
    const days = [1, 2, 3, 4].map((d) => edit(local(2025, 3, d), "vowlet", d - 1));
    expect(summarize(record(days)).days.map((d) => d.level)).toEqual([1, 1, 2, 3]);
    expect(summarize(record([edit(local(2025, 3, 1), "vowlet", 99)])).days[0]!.level).toBe(1);
  });

  test("milestones: the first edit that adds to each part, in time order", () => {
    const kinds = { o: "outline", j: "entry" };
    const s = summarize(
      record([
        begin(local(2025, 1, 10, 8)),
        edit(local(2025, 1, 10, 9), "cast/c1/name", 0),
        edit(local(2025, 1, 10, 9), "notes/n0/title", 4),
        edit(local(2025, 1, 11), "notes/j/body", 40),
        edit(local(2025, 1, 12), "cast/c1/name", 4),
        edit(local(2025, 1, 13), "mood/m1/image", 36),
        edit(local(2025, 1, 14), "story/sentence", 50),
        edit(local(2025, 1, 15), "story/sentence", 50),
        edit(local(2025, 1, 16), "notes/o/body", 8),
        edit(local(2025, 1, 16), "vowlet", 8),
        edit(local(2025, 1, 17), "world/p1/name", 8),
        edit(local(2025, 1, 18), "story/paragraph", 8),
      ]),
      kinds,
    );
    expect(s.milestones.map((m) => [m.label, dayKey(m.at)])).toEqual([
      ["Record began", "2025-01-10"],
      ["First journal entry", "2025-01-11"],
      ["First person in the cast", "2025-01-12"],
      ["First mood picture", "2025-01-13"],
      ["Story in a sentence", "2025-01-14"],
      ["Vowlet chosen", "2025-01-16"],
      ["Outline started", "2025-01-16"],
      ["First place in the world", "2025-01-17"],
      ["Story in a paragraph", "2025-01-18"],
    ]);
    expect(summarize(record([edit(local(2025, 1, 11), "notes/j/body", 40)])).milestones).toEqual([]);
  });

  test("the calendar covers every month from the start to the last day worked", () => {
    const s = summarize(record([begin(local(2024, 11, 30, 23, 30)), edit(local(2025, 2, 1, 0, 15), "vowlet", 2)]));
    expect(s.months).toEqual([
      { year: 2024, month: 10 },
      { year: 2024, month: 11 },
      { year: 2025, month: 0 },
      { year: 2025, month: 1 },
    ]);
  });

  test("a month whose last work is at local midnight on its first day is on the calendar", () => {
    const s = summarize(record([begin(local(2025, 1, 15)), edit(local(2025, 3, 1, 0, 0), "vowlet", 2)]));
    expect(s.months).toEqual([
      { year: 2025, month: 0 },
      { year: 2025, month: 1 },
      { year: 2025, month: 2 },
    ]);
  });

  test("the record's check and a short id of its head", () => {
    const head = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    const s = summarize(record([], head, false));
    expect(s.intact).toBe(false);
    expect(s.brokenAt).toBe(3);
    expect(s.recordId).toBe("0123 4567 89AB CDEF 0123 4567");
    expect(summarize(record([], "")).recordId).toBeNull();
  });

  test.each([
    ["intact", { entries: 2, intact: true, broken_at: null }, true, null],
    ["altered from entry 2", { entries: 2, intact: false, broken_at: 2 }, false, 2],
    ["checked with an intact that is not true", { entries: 2, intact: "yes", broken_at: null }, false, null],
    ["not checked at all", undefined, false, null],
  ])("a history %s", (_, check, intact, brokenAt) => {
    const entries = [begin(local(2025, 3, 5, 9)), edit(local(2025, 3, 5, 10), "story/sentence", 60)];
    const s = summarize({ entries, head: null, check } as unknown as WorkRecord);
    expect([s.intact, s.brokenAt]).toEqual([intact, brokenAt]);
  });

  test("the totals are the sums of the days: typed, pasted and cut", () => {
    const s = summarize(
      record([
        pastes(local(2025, 3, 1)),
        edit(local(2025, 3, 5, 10), "story/sentence", 120, 30),
        paste(local(2025, 3, 5, 10), 50),
        remove(local(2025, 3, 6, 10), "cast/c1/role", 45),
        edit(local(2025, 3, 6, 11), "vowlet", 12, 7),
      ]),
    );
    expect(s.days.map((d) => [d.typed, d.pasted, d.removed])).toEqual([
      [70, 50, 30],
      [12, 0, 52],
    ]);
    expect({ typed: s.typed, pasted: s.pasted, removed: s.removed }).toEqual({ typed: 82, pasted: 50, removed: 82 });
  });

  test("a paste without a save of the same time is ignored", () => {
    const s = summarize(record([pastes(local(2025, 3, 1)), edit(local(2025, 3, 5), "vowlet", 10), paste(local(2025, 3, 6), 10)]));
    expect(s.days[0]).toMatchObject({ typed: 10, pasted: 0 });
    expect(s.days).toHaveLength(1);
  });
});
