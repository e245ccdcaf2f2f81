import { describe, expect, test } from "vitest";
import { BUILT_IN_TEMPLATES, isEmptyHtml, templateHtml } from "./templates";

const toggle = (title: string, hint: string, open: boolean, children = "") =>
  `<details${open ? " open" : ""}><summary>${title}</summary><div data-type="detailsContent"><p data-hint="${hint}"></p>${children}</div></details>`;

describe("built-in outline templates", () => {
  test("names and counts in their order", () => {
    expect(BUILT_IN_TEMPLATES.map((t) => [t.name, t.count])).toEqual([
      ["Three acts", "3 acts"],
      ["Hero’s journey", "12 stages"],
      ["Seven points", "7 points"],
      ["Chapter by chapter", "Add as you go"],
    ]);
  });

  test("Three acts: three open toggles, each a hinted line and two closed toggles", () => {
    expect(BUILT_IN_TEMPLATES[0]!.html).toBe(
      toggle("Act one: the setup", "Who are we with, what’s normal for them, and what do they want?", true,
        toggle("The inciting incident", "What happens that they can’t ignore?", false) +
        toggle("End of act one: no going back", "What do they choose that pulls them into the story?", false)) +
      toggle("Act two: the trouble", "What do they try, and what gets in the way?", true,
        toggle("The midpoint", "What changes everything halfway through?", false) +
        toggle("End of act two: the lowest point", "When does it all seem lost?", false)) +
      toggle("Act three: the ending", "How does it all come to a head?", true,
        toggle("The climax", "What is the final confrontation?", false) +
        toggle("The resolution", "What is the new normal, and what did it cost?", false)),
    );
  });

  test("Hero's journey: three open acts holding five, four and three closed stages", () => {
    const html = BUILT_IN_TEMPLATES[1]!.html;
    const doc = new DOMParser().parseFromString(html, "text/html").body;
    const acts = [...doc.children];
    expect(acts.map((a) => [a.tagName, a.hasAttribute("open"), a.querySelector("summary")!.textContent])).toEqual([
      ["DETAILS", true, "Act one: departure"],
      ["DETAILS", true, "Act two: initiation"],
      ["DETAILS", true, "Act three: the return"],
    ]);
    const stages = acts.map((a) => [...a.querySelectorAll("details")]);
    expect(stages.map((s) => s.length)).toEqual([5, 4, 3]);
    expect(stages.flat().every((s) => !s.hasAttribute("open"))).toBe(true);
    expect(stages[2]![2]!.querySelector("p")!.getAttribute("data-hint")).toBe("What do they bring home, and how are they changed?");
  });

  test("Seven points: seven open toggles without children", () => {
    expect(BUILT_IN_TEMPLATES[2]!.html).toBe(
      [
        ["The hook", "Where do they start? Often the opposite of the end."],
        ["Plot turn 1", "What sets the story moving?"],
        ["Pinch 1", "Where does the trouble press in?"],
        ["The midpoint", "When do they stop reacting and start acting?"],
        ["Pinch 2", "What goes wrong?"],
        ["Plot turn 2", "What is the last piece they need?"],
        ["The resolution", "How does it end?"],
      ].map(([t, q]) => toggle(t!, q!, true)).join(""),
    );
  });

  test("Chapter by chapter: three chapters asking the same question", () => {
    const q = "What happens, and what changes?";
    expect(BUILT_IN_TEMPLATES[3]!.html).toBe(toggle("Chapter 1", q, true) + toggle("Chapter 2", q, true) + toggle("Chapter 3", q, true));
  });

  test("titles and questions are escaped", () => {
    expect(templateHtml([["A <b> & C", 'Say "why"?']], false)).toBe(toggle("A &lt;b&gt; &amp; C", "Say &quot;why&quot;?", false));
  });
});

test.each([
  ["", true],
  ["<p></p>", true],
  ['<p data-hint="Who?"></p><p> \u00a0</p>', true],
  [BUILT_IN_TEMPLATES[0]!.html, false],
  ["<p>&nbsp;</p>", false],
  ["<p>a</p>", false],
  ["1 < 2", false],
])("isEmptyHtml(%j) is %s", (html, empty) => {
  expect(isEmptyHtml(html)).toBe(empty);
});
