import { expect, test } from "vitest";
import { freezeDeep, isFrozenDeep } from "./immutable";

test("freezeDeep freezes everything a value holds, also below an object someone froze only on top", () => {
  const inner = { body: "one" };
  const shallow = Object.freeze({ inner, list: [inner, [1, { deep: true }]] });
  expect(isFrozenDeep(shallow)).toBe(false);
  const doc = { cast: [{ id: "c1", tags: ["a"] }], shallow, title: "Salt", none: null };
  expect(freezeDeep(doc)).toBe(doc);
  for (const value of [doc, doc.cast, doc.cast[0], doc.cast[0]!.tags, shallow, inner, shallow.list, shallow.list[1]]) {
    expect(Object.isFrozen(value)).toBe(true);
    expect(isFrozenDeep(value)).toBe(true);
  }
  expect(() => doc.cast[0]!.tags.push("b")).toThrow(TypeError);
});

test.each([["a text", "Salt"], ["a number", 3], ["null", null], ["undefined", undefined]])(
  "%s cannot change and counts as immutable",
  (_, value) => {
    expect(isFrozenDeep(value)).toBe(true);
  },
);

test("an object frozen only on top, or not at all, does not count as immutable", () => {
  expect(isFrozenDeep({ a: 1 })).toBe(false);
  expect(isFrozenDeep(Object.freeze({ a: { b: 1 } }))).toBe(false);
});
