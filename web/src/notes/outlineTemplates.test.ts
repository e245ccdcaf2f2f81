import { act, renderHook } from "@testing-library/react";
import { createElement, type ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { OUTLINE_TEMPLATES_ASIDE_KEY, OUTLINE_TEMPLATES_KEY, OutlineTemplates, OutlineTemplatesContext, useOutlineTemplates } from "./outlineTemplates";

const stored = () => JSON.parse(localStorage.getItem(OUTLINE_TEMPLATES_KEY) ?? "null");

/** The store of the run under test; a new one is the next run's, which reads storage again. */
let outlineTemplates: OutlineTemplates;

beforeEach(() => {
  localStorage.clear();
  outlineTemplates = new OutlineTemplates();
});
afterEach(() => vi.restoreAllMocks());

describe("reading the stored list", () => {
  test.each([
    ["absent", null, []],
    ["not JSON", "{oops", []],
    ["an object", '{"id":"a","name":"A","html":""}', []],
    ["one good entry and one without html", '[{"id":"a","name":"A","html":"<p>x</p>","extra":1},{"id":"b","name":"B"}]', [{ id: "a", name: "A", html: "<p>x</p>", extra: 1 }]],
  ])("%s", (_, text, expected) => {
    if (text !== null) localStorage.setItem(OUTLINE_TEMPLATES_KEY, text);
    expect(outlineTemplates.list()).toEqual(expected);
  });

  test("storage is read once per run", () => {
    expect(outlineTemplates.list()).toEqual([]);
    localStorage.setItem(OUTLINE_TEMPLATES_KEY, '[{"id":"a","name":"A","html":""}]');
    expect(outlineTemplates.list()).toEqual([]);
  });
});

describe("saving and removing", () => {
  test("a new template is appended; an edited one keeps its id and its place", () => {
    const first = outlineTemplates.save({ name: "Plot", html: "<p>a</p>" }).template;
    const second = outlineTemplates.save({ name: "Arc", html: "" }).template;
    expect(first.id).toMatch(/^[0-9a-f-]{36}$/);
    const edited = outlineTemplates.save({ id: first.id, name: "Plot 2", html: "<p>b</p>" });
    expect(edited).toEqual({ template: { id: first.id, name: "Plot 2", html: "<p>b</p>" }, written: true });
    expect(stored()).toEqual([edited.template, second]);
    outlineTemplates.save({ id: "unknown", name: "New", html: "" });
    expect(stored().map((t: { name: string }) => t.name)).toEqual(["Plot 2", "Arc", "New"]);
    outlineTemplates.remove(second.id);
    expect(stored().map((t: { name: string }) => t.name)).toEqual(["Plot 2", "New"]);
  });

  test("stored entries that are not templates are kept, not shown", () => {
    localStorage.setItem(OUTLINE_TEMPLATES_KEY, '[{"id":"b","name":"B"},{"id":"a","name":"A","html":""}]');
    outlineTemplates.save({ name: "C", html: "" });
    expect(outlineTemplates.list().map((t) => t.name)).toEqual(["A", "C"]);
    expect(stored()).toContainEqual({ id: "b", name: "B" });
  });

  test("a failed write is reported and not called written; the template lasts for this run", () => {
    const messages: string[] = [];
    const stop = outlineTemplates.onTrouble((m) => messages.push(m));
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    });
    const result = outlineTemplates.save({ name: "Plot", html: "" });
    stop();
    expect(result.written).toBe(false);
    expect(outlineTemplates.list()).toEqual([result.template]);
    expect(messages).toEqual(["Couldn’t store “Plot”: The quota has been exceeded. You can use it until VESPERLINE quits, but not after."]);
  });

  describe("stored text that cannot be read", () => {
    const UNREADABLE = "Your saved templates couldn’t be read. They are kept aside as they were, and your templates are saved anew from now on.";
    let messages: string[] = [];
    let stop = () => {};
    beforeEach(() => {
      messages = [];
      stop = outlineTemplates.onTrouble((m) => messages.push(m));
    });
    afterEach(() => stop());

    test.each([
      ["not JSON", "{not json"],
      ["an object", '{"id":"a","name":"A","html":""}'],
    ])("%s is moved aside before the first save writes the list, and said once", (_, text) => {
      localStorage.setItem(OUTLINE_TEMPLATES_KEY, text);
      expect(outlineTemplates.save({ name: "Plot", html: "" }).written).toBe(true);
      expect(localStorage.getItem(OUTLINE_TEMPLATES_ASIDE_KEY)).toBe(text);
      expect(outlineTemplates.save({ name: "Arc", html: "" }).written).toBe(true);
      expect(stored().map((t: { name: string }) => t.name)).toEqual(["Plot", "Arc"]);
      expect(messages).toEqual([UNREADABLE]);
      outlineTemplates = new OutlineTemplates();
      expect(outlineTemplates.list().map((t) => t.name)).toEqual(["Plot", "Arc"]);
      expect(localStorage.getItem(OUTLINE_TEMPLATES_ASIDE_KEY)).toBe(text);
    });

    test("text already kept aside is never overwritten: the next free key takes it", () => {
      localStorage.setItem(OUTLINE_TEMPLATES_ASIDE_KEY, "first");
      localStorage.setItem(`${OUTLINE_TEMPLATES_ASIDE_KEY}.2`, "second");
      localStorage.setItem(OUTLINE_TEMPLATES_KEY, "third");
      outlineTemplates.save({ name: "Plot", html: "" });
      expect([1, 2, 3].map((n) => localStorage.getItem(n === 1 ? OUTLINE_TEMPLATES_ASIDE_KEY : `${OUTLINE_TEMPLATES_ASIDE_KEY}.${n}`))).toEqual([
        "first",
        "second",
        "third",
      ]);
    });

    test("when it cannot be moved aside it stays where it is, and the save says it was not stored", () => {
      localStorage.setItem(OUTLINE_TEMPLATES_KEY, "{not json");
      const setItem = Storage.prototype.setItem;
      vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, key: string, value: string) {
        if (key !== OUTLINE_TEMPLATES_KEY) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        setItem.call(this, key, value);
      });
      const result = outlineTemplates.save({ name: "Plot", html: "" });
      expect(result.written).toBe(false);
      expect(localStorage.getItem(OUTLINE_TEMPLATES_KEY)).toBe("{not json");
      expect(messages).toEqual(["Couldn’t store “Plot”: The quota has been exceeded. You can use it until VESPERLINE quits, but not after."]);
      expect(outlineTemplates.list()).toEqual([result.template]);
    });
  });

  test("subscribers render again after every change", () => {
    const wrapper = ({ children }: { children: ReactNode }) => createElement(OutlineTemplatesContext.Provider, { value: outlineTemplates }, children);
    const { result } = renderHook(() => useOutlineTemplates(), { wrapper });
    expect(result.current).toEqual([]);
    act(() => {
      outlineTemplates.save({ name: "Plot", html: "" });
    });
    expect(result.current.map((t) => t.name)).toEqual(["Plot"]);
    act(() => {
      outlineTemplates.remove(result.current[0]!.id);
    });
    expect(result.current).toEqual([]);
  });
});
