import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { newCastMember, newMoodPicture } from "./cards";
import { AUTOSAVE_DELAY_MS, BookController, type Notice } from "./controller";
import { defaultBook, type BookDocument } from "./document";
import { TYPING_PAUSE_MS } from "./heldEdits";
import type { SaveRequest } from "./bookCommands";

const PATH = "/home/w/Salt Road.vesperline";

interface Deferred {
  resolve(value?: unknown): void;
  reject(error: Error): void;
}

/**
 * A host double for the book commands: book_open answers with `stored`, book_create with the
 * given path (or `createdPath`), book_save with `saveAnswer` (null by default).
 */
function bookHost(options: { stored?: unknown; images?: Record<string, string>; createdPath?: string } = {}) {
  let saveAnswer: () => unknown = () => null;
  const pending: Deferred[] = [];
  const host: HostDouble = installHostDouble((command, args) => {
    switch (command) {
      case "book_open":
        return { state: JSON.stringify(options.stored ?? {}), images: options.images ?? {} };
      case "book_create":
        return options.createdPath ?? args.path;
      case "book_save":
        return saveAnswer();
      case "plugin:event|listen":
      case "plugin:window|destroy":
        return null;
      default:
        throw new Error(`Command ${command} not found`);
    }
  });
  return {
    host,
    saves: () => host.calls.filter((c) => c.command === "book_save").map((c) => c.args.request as SaveRequest),
    failSaves(text: string) {
      saveAnswer = () => {
        throw new Error(text);
      };
    },
    succeedSaves() {
      saveAnswer = () => null;
    },
    /** Holds every following save until the test releases it. */
    holdSaves() {
      saveAnswer = () =>
        new Promise((resolve, reject) => {
          pending.push({ resolve, reject });
        });
    },
    release() {
      pending.shift()?.resolve(null);
    },
  };
}

const made: BookController[] = [];

function makeController(initial: BookDocument = defaultBook()) {
  let doc = initial;
  const notices: (Notice | null)[] = [];
  const controller = new BookController(initial, {
    onPath: () => undefined,
    onNotice: (n) => notices.push(n),
    onDocument: (d) => {
      doc = d;
    },
    onNotebook: () => undefined,
  });
  made.push(controller);
  return {
    controller,
    notices,
    doc: () => doc,
    /** Edits the newest document in the notebook open now, as the pages do. */
    edit(change: (d: BookDocument) => BookDocument) {
      controller.edit(controller.notebook, change);
    },
  };
}

let fake: ReturnType<typeof bookHost>;

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  for (const controller of made.splice(0)) controller.dispose();
  fake?.host.remove();
  vi.useRealTimers();
});

async function openBook(stored: unknown = { workingTitle: "Salt Road" }, images: Record<string, string> = {}) {
  fake = bookHost({ stored, images });
  const c = makeController();
  const doc = await c.controller.openPath(PATH);
  expect(doc).not.toBeNull();
  return c;
}

describe("autosave", () => {
  test("edits 500 ms apart send nothing until 800 ms after the last one, then one save", async () => {
    const c = await openBook();
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    expect(fake.saves()).toHaveLength(0);

    for (let t = 0; t < 10_000; t += 500) {
      c.edit((d) => ({ ...d, author: `A${t}` }));
      await vi.advanceTimersByTimeAsync(500);
    }
    expect(fake.saves()).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS - 500 - 1);
    expect(fake.saves()).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(fake.saves()).toHaveLength(1);
    const request = fake.saves()[0]!;
    expect(Object.keys(request)).toEqual(["state", "add_images", "remove_images", "changes", "pasted", "at"]);
    expect(request.changes).toEqual(["author"]);
    expect(JSON.parse(request.state).author).toBe("A9500");
    expect(request.state).not.toContain('"images"');
    expect(request.at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);

    await vi.advanceTimersByTimeAsync(5_000);
    expect(fake.saves()).toHaveLength(1);
  });

  test("each save's arguments cross as the text JSON.stringify gives, and its state as the text JSON.stringify gives", async () => {
    const c = await openBook({ workingTitle: "Salt Road", notes: [{ id: "n", body: 'a "quote"\n' }] });
    for (const author of ["Ada \"A\"", "Bea\u2028"]) {
      c.edit((d) => ({ ...d, author }));
      await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    }
    const sent = fake.host.calls.filter((x) => x.command === "book_save");
    expect(sent).toHaveLength(2);
    for (const call of sent) {
      // The state crosses beside the other arguments, put together from its pieces.
      const { state, ...rest } = call.args.request as SaveRequest;
      expect(call.argsText).toBe(JSON.stringify({ ...call.args, request: rest }));
      expect(call.text).toBe(state);
    }
    const { images: _images, ...state } = c.doc();
    expect((sent[1]!.args.request as SaveRequest).state).toBe(JSON.stringify(state));
  });

  test("without an open notebook a change starts no timer and flush sends nothing", async () => {
    fake = bookHost();
    const c = makeController();
    c.edit((d) => ({ ...d, author: "Ada" }));
    await vi.advanceTimersByTimeAsync(5_000);
    expect(await c.controller.flush()).toBe(true);
    expect(fake.host.calls).toEqual([]);
  });

  test("right after opening, the first autosave only removes the pictures nothing references", async () => {
    const member = { ...newCastMember(), image: "kept" };
    const c = await openBook({ cast: [member] }, { kept: "data:image/webp;base64,AA==", stray: "data:image/webp;base64,BB==" });
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    expect(fake.saves()).toEqual([
      expect.objectContaining({ add_images: {}, remove_images: ["stray"], changes: [], pasted: 0 }),
    ]);
    await c.controller.flush();
    expect(fake.saves()).toHaveLength(1);
  });

  test("right after creating, the first autosave sends nothing", async () => {
    fake = bookHost();
    const c = makeController();
    expect(await c.controller.create(PATH, defaultBook(3))).toBe(true);
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS * 2);
    expect(fake.saves()).toEqual([]);
  });

  test("a replaced photo adds the new picture and removes the old; one added and dropped before saving is never sent", async () => {
    const member = { ...newCastMember(), image: "old" };
    const c = await openBook({ cast: [member] }, { old: "data:image/webp;base64,AA==" });
    c.edit((d) => ({ ...d, images: { ...d.images, brief: "data:b", fresh: "data:f" }, cast: [{ ...d.cast[0]!, image: "brief" }] }));
    c.edit((d) => ({ ...d, cast: [{ ...d.cast[0]!, image: "fresh" }] }));
    await c.controller.flush();
    expect(fake.saves()).toEqual([
      expect.objectContaining({ add_images: { fresh: "data:f" }, remove_images: ["old"], changes: ["cast"] }),
    ]);
    c.edit((d) => ({ ...d, mood: [newMoodPicture("fresh")] }));
    await c.controller.flush();
    expect(fake.saves()[1]).toEqual(expect.objectContaining({ add_images: {}, remove_images: [], changes: ["mood"] }));
  });

  test("a document the controller took cannot be changed in place; an edit that makes a new part saves that part alone", async () => {
    const c = await openBook({ workingTitle: "T", notes: [{ id: "n1", body: "one" }, { id: "n2", body: "two" }] });
    const taken = c.doc();
    expect(() => {
      taken.notes[0]!.body = "in place";
    }).toThrow(TypeError);
    expect(() => taken.cast.push(newCastMember())).toThrow(TypeError);
    c.edit((d) => ({ ...d, workingTitle: "T2" }));
    await c.controller.flush();
    c.edit((d) => ({ ...d, notes: [d.notes[0]!, { ...d.notes[1]!, body: "two!" }] }));
    await c.controller.flush();
    const [, save] = fake.host.calls.filter((call) => call.command === "book_save");
    expect(save!.sent).toEqual([',{"id":"n2","body":"two!"}']);
    expect(save!.text).toBe(JSON.stringify((({ images: _images, ...state }) => state)(c.doc())));
  });

  test("changes list the top-level parts that differ, in the document's order, and new keys", async () => {
    const c = await openBook({ workingTitle: "T", later: 1 });
    c.edit((d) => ({ ...d, later: 2, vowlet: "Simplify.", story: { ...d.story, sentence: "x" } }));
    await c.controller.flush();
    expect(fake.saves()[0]!.changes).toEqual(["vowlet", "story", "later"]);
  });
});

describe("the autosave of keys a field holds back", () => {
  // Each row: when keys are typed into a field that holds them (ms from the first), and when an
  // edit made at once comes (or never). The save goes 800 ms after the last of them, with the
  // last text typed.
  test.each([
    ["one key", [0], null],
    ["keys 100 ms apart", [0, 100, 200, 300, 400], null],
    ["keys a typing pause apart", [0, TYPING_PAUSE_MS, 2 * TYPING_PAUSE_MS], null],
    ["keys, then an edit made at once before the field writes them", [0, 100], 250],
    ["an edit made at once, then keys", [200, 300], 0],
  ])("%s: the save goes 800 ms after the last change, with the text typed", async (_name, keys, direct) => {
    const c = await openBook();
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    const saved = fake.saves().length;
    const field = c.controller.session.held.report();
    const events = [
      ...keys.map((at, i) => ({ at, act: () => field.hold(() => c.edit((d) => ({ ...d, author: `typed ${i}` })), TYPING_PAUSE_MS) })),
      ...(direct === null ? [] : [{ at: direct, act: () => c.edit((d) => ({ ...d, vowlet: "Go." })) }]),
    ].sort((a, b) => a.at - b.at);
    let now = 0;
    for (const event of events) {
      await vi.advanceTimersByTimeAsync(event.at - now);
      now = event.at;
      event.act();
    }
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS - 1);
    expect(fake.saves()).toHaveLength(saved);
    await vi.advanceTimersByTimeAsync(1);
    expect(fake.saves()).toHaveLength(saved + 1);
    const state = JSON.parse(fake.saves().at(-1)!.state);
    expect(state.author).toBe(`typed ${keys.length - 1}`);
    if (direct !== null) expect(state.vowlet).toBe("Go.");
    await vi.advanceTimersByTimeAsync(5_000);
    expect(fake.saves()).toHaveLength(saved + 1);
  });

  test("a key typed while no notebook is open starts no save", async () => {
    fake = bookHost();
    const c = makeController();
    c.controller.session.held.report().hold(() => c.edit((d) => ({ ...d, author: "typed" })), TYPING_PAUSE_MS);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(fake.saves()).toHaveLength(0);
    expect(c.doc().author).toBe("typed");
  });
});

describe("the save chain", () => {
  test("saves one at a time, each composed from the newest document when it starts", async () => {
    const c = await openBook();
    fake.holdSaves();
    c.edit((d) => ({ ...d, author: "first" }));
    const first = c.controller.flush();
    c.edit((d) => ({ ...d, author: "second", vowlet: "Simplify." }));
    const second = c.controller.flush();
    await vi.advanceTimersByTimeAsync(0);
    expect(fake.saves()).toHaveLength(1);
    expect(JSON.parse(fake.saves()[0]!.state).author).toBe("second");

    c.edit((d) => ({ ...d, author: "third" }));
    fake.release();
    expect(await first).toBe(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(fake.saves()).toHaveLength(2);
    expect(fake.saves()[1]!.changes).toEqual(["author"]);
    expect(JSON.parse(fake.saves()[1]!.state).author).toBe("third");
    fake.release();
    expect(await second).toBe(true);
  });

  test("an edit a page held back is in the save a flush sends: writing it hands it over at once", async () => {
    const c = await openBook();
    const release = c.controller.session.held.hold(() => {
      release();
      c.edit((d) => ({ ...d, author: "held back" }));
    });
    expect(await c.controller.flush()).toBe(true);
    expect(fake.saves()).toHaveLength(1);
    expect(JSON.parse(fake.saves()[0]!.state).author).toBe("held back");
  });

  test("two failures then a success: the third request carries every change and every pasted character", async () => {
    const c = await openBook();
    fake.failSaves("database is locked");
    c.edit((d) => ({ ...d, author: "Ada" }));
    addPasted(3);
    expect(await c.controller.flush()).toBe(false);
    expect(c.notices.at(-1)).toEqual({ text: "Couldn't save: database is locked", kind: "error" });

    c.edit((d) => ({ ...d, vowlet: "Simplify." }));
    addPasted(4);
    expect(await c.controller.flush()).toBe(false);

    fake.succeedSaves();
    c.edit((d) => ({ ...d, storyStep: 1 }));
    expect(await c.controller.flush()).toBe(true);
    const [failed1, failed2, third] = fake.saves();
    expect(failed1!.pasted).toBe(3);
    expect(failed2!.pasted).toBe(7);
    expect(third!.changes).toEqual(["author", "vowlet", "storyStep"]);
    expect(third!.pasted).toBe(7);
    expect(c.controller.pastes.pending()).toBe(0);
  });

  test.each([
    ["a later save", (c: ReturnType<typeof makeController>) => c.edit((d) => ({ ...d, vowlet: "Go." }))],
    ["undoing the unsaved edit", (c: ReturnType<typeof makeController>) => c.edit((d) => ({ ...d, author: "" }))],
  ])("the failed save's notice and error go once %s succeeds; another notice stays", async (_, next) => {
    const c = await openBook();
    fake.failSaves("disk full");
    c.edit((d) => ({ ...d, author: "Ada" }));
    await c.controller.flush();
    expect(c.controller.saveError).toBe("disk full");
    fake.succeedSaves();
    next(c);
    expect(await c.controller.flush()).toBe(true);
    expect(c.controller.notice).toBeNull();
    expect(c.controller.saveError).toBeNull();

    fake.failSaves("disk full");
    c.edit((d) => ({ ...d, author: "Ada L." }));
    await c.controller.flush();
    c.controller.say("Couldn't make the Record of Work: x", "error");
    fake.succeedSaves();
    await c.controller.flush();
    expect(c.controller.notice?.text).toBe("Couldn't make the Record of Work: x");
  });

  test("while the changes are not saved, every notice that comes says so under its own, and the failed save's notice comes back after it", async () => {
    const c = await openBook();
    fake.failSaves("database is locked");
    c.edit((d) => ({ ...d, author: "Ada" }));
    expect(await c.controller.flush()).toBe(false);
    const failed = { text: "Couldn't save: database is locked", kind: "error" };
    expect(c.controller.notice).toEqual(failed);

    // Show Your Work's notice takes the line; the failed save's stays under it.
    c.controller.say("Saved your Record of Work as /r.pdf. No program on this computer could open the PDF.", "error", "notebook");
    expect(c.controller.notice).toMatchObject({ kind: "error", standing: failed.text });
    c.controller.dismissNotice();
    expect(c.controller.notice).toEqual(failed);
    // An info notice goes by itself, and the failed save's shows again.
    c.controller.say("Saved", "info");
    expect(c.controller.notice).toEqual({ text: "Saved", kind: "info", standing: failed.text });
    await vi.advanceTimersByTimeAsync(1600);
    expect(c.controller.notice).toEqual(failed);
    // Dismissed by the user, it stays away; a later notice still carries it, and going leaves none.
    c.controller.dismissNotice();
    expect(c.controller.notice).toBeNull();
    c.controller.say("Couldn't open the playlist", "error");
    expect(c.controller.notice?.standing).toBe(failed.text);
    c.controller.dismissNotice();
    expect(c.controller.notice).toBeNull();

    // A second failure stands in place of the first; a save that goes through ends it.
    fake.failSaves("disk full");
    c.edit((d) => ({ ...d, author: "Ada L." }));
    await c.controller.flush();
    c.controller.say("Something else", "error");
    expect(c.controller.notice?.standing).toBe("Couldn't save: disk full");
    fake.succeedSaves();
    expect(await c.controller.flush()).toBe(true);
    expect(c.controller.notice).toEqual({ text: "Something else", kind: "error" });
    expect(c.notices.at(-1)).toEqual({ text: "Something else", kind: "error" });
    c.controller.dismissNotice();
    expect(c.controller.notice).toBeNull();
  });

  test("characters pasted while a save is on its way are reported with the following save", async () => {
    const c = await openBook();
    fake.holdSaves();
    addPasted(5);
    c.edit((d) => ({ ...d, author: "Ada" }));
    const first = c.controller.flush();
    await vi.advanceTimersByTimeAsync(0);
    addPasted(2);
    fake.release();
    await first;
    expect(c.controller.pastes.pending()).toBe(2);

    fake.succeedSaves();
    await c.controller.flush();
    expect(fake.saves()).toHaveLength(1);
    c.edit((d) => ({ ...d, author: "Ada L." }));
    await c.controller.flush();
    expect(fake.saves().map((r) => r.pasted)).toEqual([5, 2]);
  });
});

function addPasted(n: number) {
  const field = document.createElement("textarea");
  document.body.append(field);
  const event = new Event("paste", { bubbles: true, cancelable: true }) as ClipboardEvent;
  Object.defineProperty(event, "clipboardData", { value: { getData: () => "x".repeat(n) } });
  field.dispatchEvent(event);
  field.remove();
}

describe("what the page holds for one notebook", () => {
  const TYPED = "typed in the first notebook";
  const OTHER = "/home/w/Other.vesperline";

  // Each row: how the first notebook is left, and whether its last changes are saved into it first.
  test.each<[string, (c: ReturnType<typeof makeController>) => Promise<unknown>, boolean]>([
    ["another notebook is opened, the changes given up", (c) => c.controller.openPath(OTHER, { discardUnsaved: true }), false],
    ["another notebook is made, the changes given up", (c) => c.controller.create(OTHER, defaultBook(5), { discardUnsaved: true }), false],
    ["the notebook is closed, the changes given up", (c) => c.controller.close({ discardUnsaved: true }), false],
    ["another notebook is opened", (c) => c.controller.openPath(OTHER), true],
  ])("once %s, nothing typed or pasted in the first one reaches the next", async (_, leave, savedFirst) => {
    const c = await openBook();
    const first = c.controller.session;
    // A key held back by a field that writes into whichever notebook is open when it is written.
    first.held.report().hold(() => c.edit((d) => ({ ...d, vowlet: TYPED })), TYPING_PAUSE_MS);
    first.live.set("story sentence", TYPED);
    addPasted(4);
    await leave(c);
    expect(c.controller.session).not.toBe(first);
    expect(c.controller.session.live.get("story sentence")).toBeUndefined();

    await vi.advanceTimersByTimeAsync(10 * TYPING_PAUSE_MS + AUTOSAVE_DELAY_MS);
    c.edit((d) => ({ ...d, author: "next" }));
    await c.controller.flush();
    expect(c.doc().vowlet).not.toBe(TYPED);
    const saves = fake.host.calls
      .filter((call) => call.command === "book_save")
      .map((call) => ({ path: call.args.path, request: call.args.request as SaveRequest }));
    const intoFirst = saves.filter((save) => save.path === PATH);
    expect(intoFirst.map((save) => JSON.parse(save.request.state).vowlet)).toEqual(savedFirst ? [TYPED] : []);
    expect(intoFirst.map((save) => save.request.pasted)).toEqual(savedFirst ? [4] : []);
    for (const { request } of saves.filter((save) => save.path !== PATH)) {
      expect(JSON.parse(request.state).vowlet).not.toBe(TYPED);
      expect(request.pasted).toBe(0);
    }
  });
});

describe("the Save command", () => {
  test.each([
    ["nothing changed", false, "Saved"],
    ["an error notice is showing", true, "Couldn't save: disk full"],
  ])("with %s", async (_, failFirst, shown) => {
    const c = await openBook();
    if (failFirst) {
      fake.failSaves("disk full");
      c.edit((d) => ({ ...d, author: "Ada" }));
    }
    await c.controller.saveNow();
    expect(c.controller.notice?.text).toBe(shown);
  });

  test("shows Saved for 1,600 ms; an error stays", async () => {
    const c = await openBook();
    await c.controller.saveNow();
    await vi.advanceTimersByTimeAsync(1_599);
    expect(c.controller.notice).toEqual({ text: "Saved", kind: "info" });
    await vi.advanceTimersByTimeAsync(1);
    expect(c.controller.notice).toBeNull();
    c.controller.say("Couldn't save: x", "error");
    await vi.advanceTimersByTimeAsync(60_000);
    expect(c.controller.notice?.kind).toBe("error");
  });

  test("does nothing without an open notebook", async () => {
    fake = bookHost();
    const c = makeController();
    await c.controller.saveNow();
    expect(c.notices).toEqual([]);
    expect(fake.host.calls).toEqual([]);
  });
});

describe("create, open and close", () => {
  test.each<[string, (c: ReturnType<typeof makeController>) => Promise<unknown>]>([
    ["another notebook is opened", (c) => c.controller.openPath("/home/w/Other.vesperline")],
    ["another notebook is made", (c) => c.controller.create("/home/w/Made.vesperline", defaultBook(5))],
    ["the notebook is closed", (c) => c.controller.close()],
  ])("an edit made in a notebook changes nothing once %s", async (_, leave) => {
    const c = await openBook({ workingTitle: "First" });
    const madeIn = c.controller.notebook;
    await leave(c);
    expect(c.controller.notebook).not.toBe(madeIn);
    const shown = c.doc();
    const saves = fake.saves().length;
    c.controller.edit(madeIn, (d) => ({ ...d, workingTitle: "late" }));
    expect(c.controller.document).toBe(shown);
    expect(c.doc()).toBe(shown);
    await c.controller.flush();
    expect(fake.saves()).toHaveLength(saves);
  });

  test.each([
    [PATH, true],
    ["/home/w/Salt Road", false],
    ["/home/w/notes.vesperline.bak", false],
  ])("create asks to replace %s only when it names a notebook file: %j", async (path, replace) => {
    fake = bookHost();
    const c = makeController();
    await c.controller.create(path, defaultBook());
    const call = fake.host.calls.find((x) => x.command === "book_create")!;
    expect(call.args).toEqual({ path, state: expect.any(String), at: expect.any(String), replace });
    expect(JSON.parse(call.args.state as string)).not.toHaveProperty("images");
  });

  test("create adopts the final path the host returns", async () => {
    fake = bookHost({ createdPath: `${PATH}` });
    const c = makeController();
    const doc = defaultBook(2);
    expect(await c.controller.create("/home/w/Salt Road", doc)).toBe(true);
    expect(c.controller.path).toBe(PATH);
    expect(c.doc()).toBe(doc);
  });

  test("a failed create shows its notice and changes nothing", async () => {
    const c = await openBook();
    fake.host.answer((command) => {
      if (command === "book_create") throw new Error("permission denied (os error 13)");
      return null;
    });
    expect(await c.controller.create("/x.vesperline", defaultBook())).toBe(false);
    expect(c.controller.notice).toEqual({ text: "Couldn't make the book's file: permission denied (os error 13)", kind: "error" });
    expect(c.controller.path).toBe(PATH);
  });

  test.each([
    ["the host fails", () => Promise.reject(new Error("this isn't a VESPERLINE book")), "Couldn't open that book: this isn't a VESPERLINE book"],
    ["the state is not JSON", () => ({ state: "{nope", images: {} }), "Couldn't open that book: "],
  ])("when %s, opening shows the notice and the open notebook stays and keeps saving", async (_, answer, lead) => {
    const c = await openBook();
    const before = c.doc();
    fake.host.answer((command) => (command === "book_open" ? answer() : null));
    expect(await c.controller.openPath("/other.vesperline")).toBeNull();
    expect(c.controller.notice?.text.startsWith(lead)).toBe(true);
    expect(c.controller.path).toBe(PATH);
    expect(c.doc()).toBe(before);
    c.edit((d) => ({ ...d, author: "Ada" }));
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    expect(fake.host.calls.filter((x) => x.command === "book_save").map((x) => x.args.path)).toEqual([PATH]);
  });

  test.each([
    ["create", (c: BookController) => c.create("/new.vesperline", defaultBook(9)), false],
    ["open", (c: BookController) => c.openPath("/other.vesperline"), null],
    ["close", (c: BookController) => c.close(), false],
  ])("a failed save before %s keeps the open notebook and its edits", async (_, act, result) => {
    const c = await openBook();
    fake.failSaves("disk full");
    c.edit((d) => ({ ...d, author: "unsaved" }));
    const callsBefore = fake.host.calls.length;
    expect(await act(c.controller)).toBe(result);
    expect(fake.host.calls.slice(callsBefore).map((x) => x.command)).toEqual(["book_save"]);
    expect(c.controller.path).toBe(PATH);
    expect(c.controller.notice?.text).toBe("Couldn't save: disk full");

    fake.succeedSaves();
    await c.controller.flush();
    expect(JSON.parse(fake.saves().at(-1)!.state).author).toBe("unsaved");
  });

  test.each([
    ["close", (c: BookController) => c.close({ discardUnsaved: true }), true, null],
    ["open", (c: BookController) => c.openPath("/other.vesperline", { discardUnsaved: true }), expect.anything(), "/other.vesperline"],
  ])("%s that gives the unsaved changes up leaves without saving them again", async (_, act, result, path) => {
    const c = await openBook();
    fake.failSaves("disk full");
    c.edit((d) => ({ ...d, author: "unsaved" }));
    expect(await c.controller.flush()).toBe(false);
    const callsBefore = fake.host.calls.length;
    expect(await act(c.controller)).toEqual(result);
    expect(fake.host.calls.slice(callsBefore).map((x) => x.command)).not.toContain("book_save");
    expect(c.controller.path).toBe(path);
    expect(c.controller.notice).toBeNull();
  });

  test.each([["[1,2]"], ["null"], ['"text"']])("a stored state %s that is not an object does not open", async (state) => {
    const c = await openBook();
    fake.host.answer((command) => (command === "book_open" ? { state, images: {} } : null));
    expect(await c.controller.openPath("/other.vesperline")).toBeNull();
    expect(c.controller.notice?.text).toBe("Couldn't open that book: its stored book is not a JSON object");
    expect(c.controller.path).toBe(PATH);
  });

  test.each([
    ["closed", (c: ReturnType<typeof makeController>) => c.controller.close()],
    ["left for another", (c: ReturnType<typeof makeController>) => c.controller.openPath("/home/w/Other.vesperline")],
    ["left for a new one", (c: ReturnType<typeof makeController>) => c.controller.create("/home/w/New.vesperline", defaultBook())],
  ])("a notice about the notebook goes when the notebook is %s; others stay", async (_, leave) => {
    const text = "Saved your Record of Work as /r/a.pdf. It couldn’t be opened: Launcher failed";
    for (const [scope, stays] of [["notebook", false], [undefined, true]] as const) {
      const c = await openBook();
      c.controller.say(text, "error", scope);
      expect(c.controller.notice).toEqual(scope ? { text, kind: "error", scope } : { text, kind: "error" });
      await leave(c);
      expect(c.controller.notice?.text ?? null).toBe(stays ? text : null);
    }
  });

  test("close saves, then forgets the notebook", async () => {
    const c = await openBook();
    c.edit((d) => ({ ...d, author: "Ada" }));
    expect(await c.controller.close()).toBe(true);
    expect(fake.saves()).toHaveLength(1);
    expect(c.controller.path).toBeNull();
    c.edit((d) => ({ ...d, author: "after" }));
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS * 2);
    expect(fake.saves()).toHaveLength(1);
  });

  test("outside the native shell, create adopts the document without a path", async () => {
    const c = makeController();
    const doc = defaultBook(4);
    expect(await c.controller.create("", doc)).toBe(true);
    expect(c.doc()).toBe(doc);
    expect(c.controller.path).toBeNull();
  });
});
