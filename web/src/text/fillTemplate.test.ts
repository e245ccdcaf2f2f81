import { describe, expect, test } from "vitest";
import { fillTemplate } from "./fillTemplate";
import { buildInterfaceText, interfaceText } from "./interfaceText";

describe("fillTemplate", () => {
  test.each([
    ["WIP · NO. {number}", { number: 7 }, "WIP · NO. 7"],
    ["{title} MIX", {}, "{title} MIX"],
    ["{n} and {n}", { n: 2 }, "2 and 2"],
    ["{count} words", { count: 0 }, "0 words"],
    ["[{title}]", { title: "" }, "[]"],
    ["{title}", { title: null }, "{title}"],
    ["{title}", { title: undefined }, "{title}"],
    ["{a}{b}", { a: "x", b: 1.5 }, "x1.5"],
    ["{ title } {} {{n}} {na-me} {é}", { title: "t", n: 1, "na-me": "z", "é": "e" }, "{ title } {} {1} {na-me} {é}"],
    ["{toString} {constructor}", {}, "{toString} {constructor}"],
    ["{a} {b}", { a: "{b}", b: "B" }, "{b} B"],
  ])("fills %j with %j", (template, values, expected) => {
    expect(fillTemplate(template, values)).toBe(expected);
  });
});

describe("interfaceText", () => {
  test("puts the platform's Option key into the two drag hints, and its command key into the note's keys", () => {
    const mac = buildInterfaceText("Option", "Command").ui.notes;
    const windows = buildInterfaceText("Alt", "Ctrl").ui.notes;
    expect(mac.dragBlock).toBe("Drag to move. Option-Shift-Up or Down moves it from the keyboard.");
    expect(windows.dragToggle).toMatch(/^Drag to reorder\. Alt-Shift-Up or Down on the name/);
    expect(mac.keysHint).toMatch(/ Command-Enter in a toggle's title opens or closes it\.$/);
    expect(windows.keysHint).toMatch(/ Ctrl-Enter in a toggle's title/);
  });

  test("lists the four notebook styles in swatch order", () => {
    expect(interfaceText.ui.start.styles.map((s) => `${s.id}:${s.name}`)).toEqual([
      "notebook:Black",
      "oxblood:Oxblood",
      "claret:Claret",
      "forest:Forest",
    ]);
  });
});
