import { describe, expect, test } from "vitest";
import type { Story } from "./document";
import { firstSentences, openStoryStep, platformSegmenter, replaceLeading, splitSentences, syncStory } from "./story";

const segmenters = [
  ["the platform's segmenter", platformSegmenter()],
  ["the fallback pattern", null],
] as const;

describe.each(segmenters)("splitSentences with %s", (_name, segmenter) => {
  test.each([
    ["", []],
    [" \n\u00a0 ", []],
    ["One sentence", ["One sentence"]],
    ["A girl finds a map. It leads home.", ["A girl finds a map. ", "It leads home."]],
    ["Why? Because!  Then on", ["Why? ", "Because!  ", "Then on"]],
    ["She said “Go.” He went.", ["She said “Go.” ", "He went."]],
  ])("%j", (text, sentences) => {
    expect(splitSentences(text, segmenter)).toEqual(sentences);
    expect(splitSentences(text, segmenter).join("")).toBe(sentences.length ? text : "");
  });
});

describe("splitSentences by the fallback pattern", () => {
  test.each([
    ["terminators that follow no sentence belong to none", "... Hi. ?! Bye", [" Hi. ", " Bye"]],
    ["an ellipsis ends a sentence", "Wait… What?! Fine.", ["Wait… ", "What?! ", "Fine."]],
    ["closing marks stay with their sentence", "(It ended.) Then 'no.' Done", ["(It ended.) ", "Then 'no.' ", "Done"]],
    ["text of terminators alone is one sentence", "?!…", ["?!…"]],
  ])("%s", (_name, text, sentences) => {
    expect(splitSentences(text, null)).toEqual(sentences);
  });
});

describe.each(segmenters)("firstSentences with %s", (_name, segmenter) => {
  test.each([
    ["One day she left. Then she came back. At last she stayed.", 1, "One day she left."],
    ["One day she left. Then she came back. At last she stayed.", 2, "One day she left. Then she came back."],
    ["  Only one.  ", 2, "Only one."],
    ["", 1, ""],
  ])("%j, %i", (text, n, expected) => {
    expect(firstSentences(text, n, segmenter)).toBe(expected);
  });
});

describe("replaceLeading", () => {
  test.each([
    ["a blank longer text stays as it is", "  ", "A.", 1, "B.", "  "],
    ["the old lead is replaced", "A girl finds a map. It leads home.", "A girl finds a map.", 1, "A boy finds a map.", "A boy finds a map. It leads home."],
    ["leading white space of the longer text goes", "  Old. Rest.", "Old.", 1, "New.", "New. Rest."],
    ["without the lead, its first n sentences are replaced", "The sky is grey. The town sleeps. He leaves.", "It rains. She waits.", 2, "It snows. She runs.", "It snows. She runs. He leaves."],
    ["a rest glued to the lead gets a space", "Old lead,and more", "Old lead", 1, "New lead", "New lead ,and more"],
    ["nothing after the lead: the new text, with the trailing space kept", "A map. ", "A map.", 1, " A chart. ", "A chart. "],
    ["nothing after the lead and no trailing space", "A map.", "A map.", 1, "A chart.", "A chart."],
    ["an empty old text takes the sentences after n", "One. Two. Three.", "", 1, "Uno.", "Uno. Two. Three."],
  ])("%s", (_name, longer, oldShorter, n, newShorter, expected) => {
    expect(replaceLeading(longer, oldShorter, n, newShorter, null)).toBe(expected);
  });
});

const story = (sentence: string, twoSentences: string, paragraph: string): Story => ({
  sentence,
  twoSentences,
  paragraph,
  firstLine: "kept",
});

describe.each(segmenters)("syncStory with %s", (_name, segmenter) => {
  test.each([
    [
      "a new sentence carries into the leads of both longer steps",
      story("A girl finds a map.", "A girl finds a map. It leads home.", "A girl finds a map. It leads home. She goes."),
      { sentence: "A boy finds a map." },
      story("A boy finds a map.", "A boy finds a map. It leads home.", "A boy finds a map. It leads home. She goes."),
    ],
    [
      "two sentences pasted over a paragraph that does not begin with them",
      story("It rains.", "It rains. She waits.", "The sky is grey. The town sleeps. He leaves."),
      { twoSentences: "It snows. She runs." },
      story("It snows.", "It snows. She runs.", "It snows. She runs. He leaves."),
    ],
    [
      "a new paragraph recomputes both shorter steps",
      story("x", "y", "z"),
      { paragraph: "One day she left. Then she came back. At last she stayed." },
      story("One day she left.", "One day she left. Then she came back.", "One day she left. Then she came back. At last she stayed."),
    ],
    [
      "filling the two-sentence step from the sentence keeps the sentence",
      story("A girl finds a map.", "", ""),
      { twoSentences: "A girl finds a map. " },
      story("A girl finds a map.", "A girl finds a map. ", ""),
    ],
    [
      "filling the paragraph from three sentences cuts the two-sentence step back to two",
      story("A.", "A. B. C.", ""),
      { paragraph: "A. B. C. " },
      story("A.", "A. B.", "A. B. C. "),
    ],
    ["typing leaves empty longer steps empty", story("A gi", "", ""), { sentence: "A gir" }, story("A gir", "", "")],
    ["clearing a step leaves the others", story("A.", "A. B.", "A. B. C."), { twoSentences: "  " }, story("A.", "  ", "A. B. C.")],
    ["a patch without a step is laid over", story("A.", "", ""), { firstLine: "new" }, { ...story("A.", "", ""), firstLine: "new" }],
  ])("%s", (_name, before, patch, after) => {
    expect(syncStory(before, patch, segmenter)).toEqual(after);
  });
});

test("syncStory changes neither its input nor the key order", () => {
  const before = story("A.", "A. B.", "");
  const copy = structuredClone(before);
  const after = syncStory(before, { sentence: "C." });
  expect(before).toEqual(copy);
  expect(Object.keys(after)).toEqual(["sentence", "twoSentences", "paragraph", "firstLine"]);
});

describe("openStoryStep", () => {
  test.each([
    [0, 0],
    [1, 1],
    [2, 2],
    [3, 0],
    [-1, 0],
    [1.5, 0],
    ["2", 0],
    [true, 0],
    [null, 0],
    [undefined, 0],
    [[1], 0],
    [Number.NaN, 0],
  ])("a stored step of %j opens step %i", (stored, step) => {
    expect(openStoryStep(stored)).toBe(step);
  });
});
