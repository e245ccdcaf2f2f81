import { expect, test } from "vitest";
import type { BookState } from "./document";
import { partTexts, stateTextOf } from "./saveRequest";

test.each([
  ["an empty state", {}],
  ["plain parts", { workingTitle: "Salt Road", cast: [{ id: "c1", name: "Ann" }], vowletScreenSeen: true }],
  [
    "awkward keys, texts and members JSON leaves out",
    {
      "10": "integer-like keys come first",
      workingTitle: 'Salt "Road"\n\ttab \\ back \u0001 ctl \u2028 sep ü 🌊',
      gone: undefined,
      notes: [{ id: "n1", body: "</script>", nested: { deep: [1, 2.5, -0, null, true, undefined] } }],
      'key "with" quotes': { a: [] },
      empty: {},
    },
  ],
])("the state text put together from %s is the one JSON.stringify gives", (_, value) => {
  const state = value as unknown as BookState;
  expect(stateTextOf(state, partTexts(state))).toBe(JSON.stringify(state));
});
