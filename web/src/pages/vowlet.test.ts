import { expect, test } from "vitest";
import { interfaceText } from "../text";
import { initialVowletPick, vowletChoice } from "./vowlet";

const presets = interfaceText.vowlet.presets;

test.each([
  ["nothing chosen yet", null, { preset: null, own: "" }],
  ["a preset", "We love hills.", { preset: 4, own: "" }],
  ["own words", "Write the thing", { preset: null, own: "Write the thing" }],
  ["a preset with other spacing is own words", " Simplify.", { preset: null, own: " Simplify." }],
])("the stored vowlet, %s, opens the screen with its pick", (_name, current, pick) => {
  expect(initialVowletPick(current)).toEqual(pick);
});

test.each([
  ["eight words can be set", "one two three four five six seven eight", 8, false, true],
  ["nine words cannot", "one two three four five six seven eight nine", 9, true, false],
  ["runs of white space between words count once", "  one \n\t two\u00a0 three  ", 3, false, true],
  ["blank words cannot be set", "   ", 0, false, false],
])("own words: %s", (_name, own, count, tooLong, canSet) => {
  const choice = vowletChoice({ preset: null, own });
  expect(choice).toMatchObject({ count, tooLong, canSet });
  if (canSet) expect(choice.phrase).toBe(own.trim());
});

test("a picked preset is the phrase and can be set whatever the field holds", () => {
  expect(vowletChoice({ preset: 1, own: "" })).toEqual({ count: 0, tooLong: false, phrase: presets[1], canSet: true });
  expect(vowletChoice({ preset: 1, own: "a b c d e f g h i" }).canSet).toBe(true);
});
